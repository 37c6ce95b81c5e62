// The reading description of the raw file, its sizes, and the positioned reads of its samples.
#include "engine/Geometry.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

int FileHandle = NoFile;
std::string FileName;
std::string PathName;
uint32_t FileSize = 0;
uint32_t Skip = 0;
uint32_t Width = 0;
uint32_t Height = 0;
int FilePixDepth = 8;
int ImgPixDepth = 8;
int Align32 = 0;
int Swapped = 0;
int Signed = 0;
int UseScaling = 0;
int FromFloat = 0;
int Effect = 0;
uint32_t FileRowBytes = 0;

uint32_t WrappedRowBytes(uint32_t width, int pixDepth, int align32)
{
    // Unsigned 32-bit throughout: the product wraps before the division, on purpose.
    uint32_t rowBytes = (width * static_cast<uint32_t>(pixDepth)) / 8u;
    if (align32)
        rowBytes = (rowBytes + 3u) & ~3u;
    return rowBytes;
}

uint32_t GetTotSize()
{
    FileRowBytes = WrappedRowBytes(Width, FilePixDepth, Align32);
    return Skip + FileRowBytes * Height;
}

uint64_t ExactTotalSize(uint32_t width, uint32_t height, uint32_t skip, int pixDepth, int align32)
{
    // The row size itself without its wrap: a width whose row passes 4 GiB must not look
    // like an empty row to the check.
    uint64_t rowBytes = (static_cast<uint64_t>(width) * static_cast<uint32_t>(pixDepth)) / 8u;
    if (align32)
        rowBytes = (rowBytes + 3u) & ~static_cast<uint64_t>(3u);
    // Row bytes (below 2^36) x height (below 2^32) + skip may pass 2^64: formed in 128 bits
    // and held at the largest 64-bit value, which no file size reaches.
    const unsigned __int128 total = static_cast<unsigned __int128>(rowBytes) * height + skip;
    return total > std::numeric_limits<uint64_t>::max() ? std::numeric_limits<uint64_t>::max()
                                                        : static_cast<uint64_t>(total);
}

uint64_t GetExactTotSize()
{
    GetTotSize();
    return ExactTotalSize(Width, Height, Skip, FilePixDepth, Align32);
}

int64_t FooterBytes(uint64_t fileSize, uint64_t total)
{
    if (total <= fileSize)
        return static_cast<int64_t>(fileSize - total);
    // Past the end of the file: held at the most negative value when the shortfall does not
    // fit 64 bits.
    const uint64_t shortfall = total - fileSize;
    if (shortfall > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
        return std::numeric_limits<int64_t>::min();
    return -static_cast<int64_t>(shortfall);
}

int64_t FooterBytes()
{
    return FooterBytes(FileSize, GetExactTotSize());
}

int DescriptionFitsFile()
{
    return GetExactTotSize() <= FileSize ? 1 : 0;
}

uint64_t SamplePosition(uint32_t row, uint32_t column)
{
    if (Effect & EffectFlipVertical)
        row = Height - 1u - row;
    if (Effect & EffectFlipHorizontal)
        column = Width - 1u - column;
    return static_cast<uint64_t>(Skip) + static_cast<uint64_t>(row) * FileRowBytes
           + (static_cast<uint64_t>(column) * static_cast<uint32_t>(FilePixDepth)) / 8u;
}

int SeekFile64(int fd, uint64_t position)
{
    if (fd < 0)
        return 1;
    if (position > static_cast<uint64_t>(std::numeric_limits<off_t>::max()))
        return 1;
    return 0;
}

int SeekFile64(uint64_t position)
{
    return SeekFile64(FileHandle, position);
}

long long SystemPositionedRead(int fd, void *buffer, size_t count, int64_t offset)
{
    return static_cast<long long>(::pread(fd, buffer, count, static_cast<off_t>(offset)));
}

PositionedRead RawPositionedRead = SystemPositionedRead;

long long ReadAt64(int fd, uint64_t position, void *buffer, size_t itemSize, size_t count)
{
    if (count != 0 && itemSize > std::numeric_limits<size_t>::max() / count)
        return -1;
    const size_t total = itemSize * count;
    auto *out = static_cast<unsigned char *>(buffer);
    if (SeekFile64(fd, position) != 0) {
        std::memset(out, 0, total);
        return -1;
    }
    // A run may end past the largest offset: read only what lies below it.
    const uint64_t room = static_cast<uint64_t>(std::numeric_limits<off_t>::max()) - position;
    const size_t wanted = room < total ? static_cast<size_t>(room) : total;

    // Only the bytes that do not arrive are zeroed, after the reads: a buffer is not written
    // twice, and whatever a failing call may have left in it is cleared as well.
    size_t done = 0;
    while (done < wanted) {
        long long got =
            RawPositionedRead(fd, out + done, wanted - done, static_cast<int64_t>(position + done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (done == 0) {
                // Nothing arrived: the file could not be positioned there.
                std::memset(out, 0, total);
                return -1;
            }
            break;
        }
        if (got == 0)
            break;  // end of file: the rest is zero
        done += static_cast<size_t>(got);
    }
    std::memset(out + done, 0, total - done);
    return static_cast<long long>(done);
}

long long ReadAt64(uint64_t position, void *buffer, size_t itemSize, size_t count)
{
    return ReadAt64(FileHandle, position, buffer, itemSize, count);
}

long long ReadSample(uint32_t row, uint32_t column, void *sample)
{
    return ReadAt64(SamplePosition(row, column), sample, static_cast<size_t>(FilePixDepth / 8), 1);
}

long long ReadImageSample(int64_t x, int64_t y, unsigned char sample[SampleBufferSize])
{
    std::memset(sample, 0, SampleBufferSize);
    const int bytes = FilePixDepth / 8;
    if (bytes <= 0 || static_cast<size_t>(bytes) > SampleBufferSize)
        return -1;
    if (x < 0 || y < 0 || x >= static_cast<int64_t>(Width) || y >= static_cast<int64_t>(Height))
        return -1;
    return ReadSample(static_cast<uint32_t>(y), static_cast<uint32_t>(x), sample);
}

uint32_t SaturatedFileSize(uint64_t size)
{
    return size > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}

int OpenReadOnly(const char *path, uint64_t *size)
{
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer, and is then refused.
    int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISBLK(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
        ::close(fd);
        return -1;
    }
    if (size)
        *size = st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0u;
    return fd;
}

int OpenRawFile(const char *path)
{
    CloseRawFile();
    FileSize = 0;
    uint64_t size = 0;
    const int fd = OpenReadOnly(path, &size);
    if (fd < 0)
        return 1;
    FileHandle = fd;
    FileSize = SaturatedFileSize(size);
    return 0;
}

void CloseRawFile()
{
    if (FileHandle >= 0)
        ::close(FileHandle);
    FileHandle = NoFile;
}
