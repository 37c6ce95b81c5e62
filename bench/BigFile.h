#pragma once
// What the big-file benchmarks share: forgetting a file's cached pages before a cold run, the
// reading description given on the command line, and the program itself started on the
// offscreen platform with its panels, so that a build runs as it runs for the user (progress
// dialog, bitmap, histograms) and its picture is saved as the picture commands save it.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

// Writes the file's dirty pages out and asks the system to forget its cached pages, so that
// the next read comes from the disk. Returns the pages still cached afterwards (0 when the
// drop worked), or -1 when the file could not be examined.
long long DropCachedPages(const char *path);
// The same before a cold run: false, with the count of the pages that stay on stderr, when the
// drop did not work.
bool DropCachedPagesForColdRun(const char *path);

// The reading description of a benchmark file, as the properties dialog would set it.
struct BenchDescription {
    long mode = 16;  // 8 or 16 (grey)
    long width = 0, height = 0;
    long header = 0;  // bytes before the first row
    int swapped = 0, sign = 0, scaled = 0;
};

// Takes one option of the description (--mode, --width, --height, --header, --swapped,
// --signed, --scaled, each with its value) at argv[i]; advances i past its value. Returns
// false when argv[i] is not one of them or has no value.
bool TakeDescriptionOption(int argc, char **argv, int &i, BenchDescription &d);
bool ValidDescription(const BenchDescription &d);

// Starts the platform offscreen and loads the program's panels with inert callbacks in
// place of the windows' own (so that no handler builds a second time behind the benchmark's
// back). False, with the reason on stderr, when the platform or a panel does not come up.
bool StartOffscreenProgram(const char *argv0);

// Opens the file as the data file and applies the description, as the open command and the
// properties dialog's OK leave it; false (with the reason on stderr) when it cannot be opened.
bool OpenDescribedFile(const char *path, const BenchDescription &d);

// Saves the picture of a control as the picture commands do (PNG with the program's default
// parameters); false, with the reason on stderr, when it could not be written.
bool SavePicture(int panel, int control, const std::string &path);

// The seconds from start to now.
double Since(std::chrono::steady_clock::time_point start);

// The sum of n bytes, a checksum of a picture's pixels.
unsigned long long ByteSum(const unsigned char *bytes, size_t n);

// Peak resident memory of the process so far, KiB.
long PeakKiB();
