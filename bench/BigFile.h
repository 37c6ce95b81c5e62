#pragma once
// What the big-file benchmarks share: forgetting a file's cached pages before a cold run, and
// opening a generated file as the data file with its description (8- or 16-bit grey).

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "engine/Decoder.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"

// Asks the system to forget the file's cached pages, so that the next read comes from the disk.
inline void DropCachedPages(const char *path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// Opens the file and describes it as width x height samples of 8 or 16 bits, no header;
// false (with the reason on stderr) when it cannot be opened.
inline bool OpenDescribedFile(const char *path, long mode, long width, long height)
{
    if (OpenRawFile(path) != 0) {
        std::perror(path);
        return false;
    }
    ApplyPixelMode(mode == 16 ? PixGrey16 : PixGrey8);
    Width = static_cast<uint32_t>(width);
    Height = static_cast<uint32_t>(height);
    GetTotSize();
    return true;
}
