#pragma once
// The reading description of the open raw file, the size it implies, and the one way every
// reader gets bytes out of a file by position (the raw file and the mapping file alike).
//
// Reading convention (thumbnail, view, pointer readout, line profile): one positioned read per
// sample, or per run of samples of one row. Every byte of the buffer that the read does not
// deliver is zero: when the file cannot be positioned the buffer is all zero and nothing is read;
// bytes past the end of the file are zero. The zeros are then decoded like stored bytes and
// nothing is reported to the user.
//
// The file is read with pread(2) on a file descriptor: no stdio buffer is refilled (and no seek is
// made) for every single-sample read.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/RawLayout.h"

// The open raw file: a read-only file descriptor, or NoFile while no file is open.
constexpr int NoFile = -1;
extern int FileHandle;
// The bare name (no folder) of the open data file, at most 255 bytes (the name of the last
// file the open command tried, "" at start). It names the per-file settings.
extern std::string FileName;
// The full path of the last file the open command opened or tried ("" at start; a program
// setting, at most 259 bytes stored); the next open dialog starts in its folder.
extern std::string PathName;

// The open raw file's layout (engine/RawLayout.h); the names below are its parts, so that
// every reader keeps its own name for them.
extern RawLayout &DataLayout;
extern uint32_t &FileSize;      // bytes, as taken from the file system (saturated, see OpenRawFile)
extern uint32_t &Skip;          // header bytes before the first stored row
extern uint32_t &Width;         // pixels per row; 0 means no image
extern uint32_t &Height;        // rows
extern int &FilePixDepth;       // bits per stored sample: 8, 16, 24, 32 or 64
extern int &Align32;            // each stored row is padded to a multiple of 4 bytes
extern int &Swapped;            // stored samples are byte-reversed (never set for 8-bit samples)
extern int &Effect;             // mirroring bits, see below
extern uint32_t &FileRowBytes;  // bytes per stored row; written only by GetTotSize
// What the data file alone has, next to its layout.
extern int &ImgPixDepth;  // bits per display pixel: 8, 24 or 32
extern int &Signed;       // integer samples are two's complement
extern int &UseScaling;   // grey samples are mapped from ScaleMin..ScaleMax onto 0..255
extern int &FromFloat;    // 32-bit samples are IEEE singles

// Closes the raw file and puts its description (the layout and the four values after it) back
// at their start values.
void ResetDataFile();

constexpr int EffectFlipVertical = 1;    // row r is read from row Height-1-r
constexpr int EffectFlipHorizontal = 2;  // column c is read from column Width-1-c

// The largest stored sample, in bytes.
constexpr size_t SampleBufferSize = 8;

// TotalSize of DataLayout: recomputes FileRowBytes and returns Skip + FileRowBytes x Height,
// unsigned 32-bit and wrapping.
uint32_t GetTotSize();

// ExactTotalSize of DataLayout: the same total without any wrap (FileRowBytes recomputed first,
// exactly as GetTotSize does). This is what a description must be checked against before it is
// allowed to read the file, and what the footer is computed from.
uint64_t GetExactTotSize();

// FooterBytes of DataLayout: FileSize minus GetExactTotSize().
int64_t FooterBytes();

// FitsFile of DataLayout: 1 when the description (by its exact total) lies within the file, 0
// when it would read past its end.
int DescriptionFitsFile();

// File position of image row r and column c (0 <= r < Height, 0 <= c < Width), with the mirroring
// of Effect applied; formed in 64 bits, so positions above 4 GiB are reached without loss.
uint64_t SamplePosition(uint32_t row, uint32_t column);

// Checks that the file open on descriptor fd can be positioned at a 64-bit offset from its
// start: 0 when it can, 1 when fd is no open file (negative) or the offset lies beyond the
// largest offset the system can address. It makes no system call: the read itself is
// positioned. The one-argument form checks the open raw file (FileHandle).
int SeekFile64(int fd, uint64_t position);
int SeekFile64(uint64_t position);

// Reads count items of itemSize bytes from the 64-bit position of the file open on descriptor
// fd into buffer, by the reading convention above. Returns the number of bytes delivered
// (0 .. itemSize x count), or -1 when the file could not be positioned (the buffer is then all
// zero) or itemSize x count does not fit a size_t (the buffer is then left alone). A read
// error after some bytes have arrived ends the read like the end of the file does. Every file
// the program reads by position (the raw file, the mapping file) is read through it. The
// four-argument form reads the open raw file (FileHandle).
long long ReadAt64(int fd, uint64_t position, void *buffer, size_t itemSize, size_t count);
long long ReadAt64(uint64_t position, void *buffer, size_t itemSize, size_t count);

// One sample of FilePixDepth/8 bytes at the position of image row r, column c into an 8-byte buffer.
long long ReadSample(uint32_t row, uint32_t column, void *sample);

// The stored sample at image column x, row y, wherever the point may lie (a point taken from the
// view, a profile point): ReadSample's read when the point lies inside the image and the depth is
// a stored one, otherwise nothing is read, the buffer is all zero and the result is -1. The bytes
// are as stored (Swapped not applied). Every reader of single samples at image points (the
// pointer readout, the line profile) goes through it.
long long ReadImageSample(int64_t x, int64_t y, unsigned char sample[SampleBufferSize]);

// The positioned read itself, replaceable by tests to inject failures: reads up to count bytes at
// offset, like pread(2) (bytes read, 0 at the end of the file, -1 with errno on failure).
// Interrupted calls (EINTR) are retried by ReadAt64.
using PositionedRead = long long (*)(int fd, void *buffer, size_t count, int64_t offset);
extern PositionedRead RawPositionedRead;
long long SystemPositionedRead(int fd, void *buffer, size_t count, int64_t offset);

// The file system's size of a file, saturated to the 32-bit FileSize: a file of 4 GiB or more
// reports 4,294,967,295 bytes, so a description of its first 4 GiB - 1 bytes can be read.
uint32_t SaturatedFileSize(uint64_t size);

// Opens path read-only for positioned reads and returns its descriptor, with the file's size in
// *size (when given); -1 on failure. The open never waits: only a regular file or a block device
// is taken, since the reads are positioned; a pipe (a FIFO without a writer would block the open
// forever), a socket, a terminal or a folder fails at once. The raw file and the mapping file
// are both opened through it.
int OpenReadOnly(const char *path, uint64_t *size);

// Opens path read-only into FileHandle and sets FileSize; 0 on success, 1 on failure. The new
// file is opened first and the previously open one closed only once it is: a failure leaves
// the open file, FileHandle and FileSize as they were. The open never waits: only a regular
// file or a block device is taken (see OpenReadOnly).
int OpenRawFile(const char *path);
// Takes the open file's size again from the file system into FileSize (a file may have grown
// or been cut since it was opened): 1 when it changed, 0 when it did not or no file is open.
int TakeFileSize();
// Closes FileHandle (if open); FileHandle becomes NoFile.
void CloseRawFile();
