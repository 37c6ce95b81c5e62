#pragma once
// Windows of the open raw file mapped into memory, for a reader that takes most of the bytes of
// long stretches of the file (the mean path of the view): its kernels read the bytes where the
// page cache holds them, instead of having them copied out into a buffer first. A window is a
// stretch of about WindowBytes placed in the reader's direction of travel, unmapped when the
// next one is mapped, so the memory the mapping shows as resident stays that of one window.
//
// The bytes are those a positioned read gives (engine/Geometry.h), for the part of the file
// that lay within its size when the windows began; whatever lies beyond it, or cannot be
// mapped, is left to the positioned reads (nullptr from FindInFileWindow). When the file
// shrinks while mapped, touching a vanished page raises SIGBUS: a step run through
// RunMappedStep then ends at once and reports it, the windows stop, and the caller does the step
// again by reading (which gives the zeros past the new end).

#include <cstddef>
#include <cstdint>

// Bytes of one window (a request larger than that is mapped whole).
constexpr size_t WindowBytes = size_t{16} << 20;

// What the windows did since the counts were last cleared: file bytes handed out of windows,
// windows mapped, and steps ended by a vanished page. For tests and benchmarks.
struct FileWindowCounts {
    uint64_t bytes = 0;
    uint64_t windows = 0;
    uint64_t faults = 0;
};
extern FileWindowCounts WindowCounts;

// Starts the windows on the open raw file (FileHandle) and guards them: true when they are in
// use, which needs a regular file read with the system's own positioned read (RawPositionedRead
// unchanged: reads replaced by tests are never bypassed). Nothing is mapped yet.
bool BeginFileWindows();

// The count bytes at position, where they lie inside the file's size at the start and a window
// holds them or can be mapped to hold them; nullptr otherwise (the caller reads them). The
// pointer stays valid until the next call or the end of the windows.
const unsigned char *FindInFileWindow(uint64_t position, size_t count);

// Runs step(data) and returns true; returns false when it touched a page of a window that is no
// longer part of the file (the step ended there, the windows are stopped). The step must not
// own anything that needs a destructor or a release (it may be cut short anywhere it reads
// from a window), and must not run a step of its own.
bool RunMappedStep(void (*step)(void *data), void *data);

// Unmaps the window and restores the signal handling found at the start.
void EndFileWindows();
