// Writing a file so that a failure leaves any existing file of that name as it was:
// the data goes to a temporary file in the same folder, which replaces the target
// only when everything was written.
#pragma once
#include <cstdio>

struct PendingFile {
    FILE *fp;       // open for binary writing, or null
    char *tmpPath;  // malloc'd name of the temporary file, or null
};

// Creates the temporary file beside `path` ("<path>.tmp<pid>.<count>", the name of `path` cut
// first when it is too long for the whole to fit the 255 bytes of a file name), after removing
// the stale ones of earlier saves to the same place (RemoveStalePendingFiles). On failure returns
// {null, null}.
PendingFile OpenPendingFile(const char *path);

// Removes the temporary files that saves to `path` left when they were killed before they
// finished: files of the name "<path>.tmp<pid>.<count>" whose process is no longer running,
// regular files of this user, untouched for a minute. Any other file stays, and so does the
// file of a process that runs (this one included) or that may not be signalled.
void RemoveStalePendingFiles(const char *path);

// Closes the temporary file and renames it over `path`. Returns 0 on success; on any
// failure (a write error showing at close, the rename) removes the temporary file and
// returns 1. Releases the name in both cases.
int CommitPendingFile(PendingFile *file, const char *path);

// Closes and removes the temporary file and releases its name.
void AbandonPendingFile(PendingFile *file);
