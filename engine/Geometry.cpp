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

namespace {

// The data file's description at its start values: ResetDataFile puts this back whole.
struct DataFileState {
    RawLayout layout;
    int imgPixDepth = 8;
    int isSigned = 0, useScaling = 0, fromFloat = 0;
};
DataFileState State;

}  // namespace

RawLayout &DataLayout = State.layout;
uint32_t &FileSize = State.layout.fileSize;
uint32_t &Skip = State.layout.skip;
uint32_t &Width = State.layout.width;
uint32_t &Height = State.layout.height;
int &FilePixDepth = State.layout.pixDepth;
int &Align32 = State.layout.align32;
int &Swapped = State.layout.swapped;
int &Effect = State.layout.effect;
uint32_t &FileRowBytes = State.layout.rowBytes;
int &ImgPixDepth = State.imgPixDepth;
int &Signed = State.isSigned;
int &UseScaling = State.useScaling;
int &FromFloat = State.fromFloat;

void ResetDataFile()
{
    CloseRawFile();
    State = DataFileState{};
}

uint32_t GetTotSize()
{
    return TotalSize(DataLayout);
}

uint64_t GetExactTotSize()
{
    return ExactTotalSize(DataLayout);
}

int64_t FooterBytes()
{
    return FooterBytes(DataLayout);
}

int DescriptionFitsFile()
{
    return FitsFile(DataLayout) ? 1 : 0;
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
    uint64_t size = 0;
    const int fd = OpenReadOnly(path, &size);
    if (fd < 0)
        return 1;
    CloseRawFile();
    FileHandle = fd;
    FileSize = SaturatedFileSize(size);
    return 0;
}

int TakeFileSize()
{
    struct stat st;
    if (FileHandle < 0 || ::fstat(FileHandle, &st) != 0)
        return 0;
    const uint32_t size =
        SaturatedFileSize(st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0u);
    if (size == FileSize)
        return 0;
    FileSize = size;
    return 1;
}

void CloseRawFile()
{
    if (FileHandle >= 0)
        ::close(FileHandle);
    FileHandle = NoFile;
}
