// Opening a file by name, or else in the folders of a search-path environment
// variable.
#pragma once

#include <cstdio>
#include <string>

// Opens `path` for reading (`mode` "r" or "rb") when it names a regular file. It never waits:
// a FIFO without a writer or a device is refused at once, errno EINVAL, like a file that cannot
// be opened.
std::FILE *open_regular_file(const char *path, const char *mode);

// Tries `path` as given (a regular file only, as open_regular_file); failing that, each folder of the environment variable
// `variable` (separated by ':' or ' ') joined by '/' to the base name of `path` (the
// part after its last '/'). On success `path` holds the path that opened; after a
// failed folder search it holds the last path tried.
std::FILE *search_path_fopen(std::string &path, const char *variable, const char *mode);
