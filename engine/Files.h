#pragma once
// Files by their path: the folder and the bare name of a path, and the whole of a small file
// (a palette, a waypoint list) read into memory.

#include <cstddef>
#include <string>

#include "engine/Text.h"

// The folder of a path, where a file dialog starts: "" for a path of no folder, "" included.
std::string PathFolder(const std::string &path);

// The bare name of a path (its last part), cut to `limit` bytes between characters (CutText);
// std::string::npos for no cut.
std::string BareName(const std::string &path, std::size_t limit = TextLimit);

// What a read of a small file gave.
enum class SmallFileRead { Read, CannotRead, TooLarge };

// How a small file is read: at most `bound` bytes are kept. With refuseLarger a file holding more
// is TooLarge (and nothing is kept); otherwise its first `bound` bytes are. With devicesToo a
// block device is read like a regular file; every other kind of file (a FIFO, a socket, a
// terminal, a folder) is refused at once, never waited on.
struct SmallFileRule {
    std::size_t bound;
    bool refuseLarger;
    bool devicesToo;
};

// The file's bytes into `text`, as the rule says; CannotRead when it cannot be opened or read.
// Only what the file holds is allocated, never the bound ahead.
SmallFileRead ReadSmallFile(const std::string &path, const SmallFileRule &rule, std::string &text);
