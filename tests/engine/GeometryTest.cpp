// The reading description: positions and positioned reads. (Its sizes: RawLayoutTest.cpp.)

#include "EngineTestSupport.h"
#include "support/FifoWatchdog.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class GeometryTest : public testing::Test {
protected:
    void SetUp() override { ResetGeometry(); }
    void TearDown() override { ResetGeometry(); }
};

// A 3 x 2 image of 8-bit samples behind a 2-byte header, rows aligned to 4 bytes with a fill
// byte 0xEE: sample (r, c) holds 10 x r + c + 1.
TEST_F(GeometryTest, MirroringPicksTheStoredSample)
{
    const std::string path =
        WriteRawFile("three_by_two.raw", {0xAA, 0xBB, 1, 2, 3, 0xEE, 11, 12, 13, 0xEE});
    ASSERT_EQ(OpenRawFile(path.c_str()), 0);
    EXPECT_EQ(FileSize, 10u);
    Width = 3;
    Height = 2;
    Skip = 2;
    Align32 = 1;
    ASSERT_EQ(GetTotSize(), 10u);

    const unsigned char expected[4][2][3] = {
        {{1, 2, 3}, {11, 12, 13}},  // as stored
        {{11, 12, 13}, {1, 2, 3}},  // flipped vertically
        {{3, 2, 1}, {13, 12, 11}},  // flipped horizontally
        {{13, 12, 11}, {3, 2, 1}},  // half turn
    };
    for (int effect = 0; effect < 4; ++effect) {
        Effect = effect;
        for (uint32_t r = 0; r < 2; ++r)
            for (uint32_t c = 0; c < 3; ++c) {
                unsigned char sample[SampleBufferSize];
                std::memset(sample, 0x55, sizeof sample);
                EXPECT_EQ(ReadSample(r, c, sample), 1);
                EXPECT_EQ(sample[0], expected[effect][r][c])
                    << "effect " << effect << " row " << r << " col " << c;
                EXPECT_EQ(sample[1], 0x55) << "a read fills one sample, no more";
            }
    }
}

TEST_F(GeometryTest, ReadsPastTheEndGiveZeroBytes)
{
    const std::string path = WriteRawFile("short.raw", {0x10, 0x20, 0x30, 0x40, 0x50});
    ASSERT_EQ(OpenRawFile(path.c_str()), 0);
    FilePixDepth = 16;
    Width = 3;
    Height = 1;
    GetTotSize();

    // The third 16-bit sample has its first byte in the file and its second past the end.
    unsigned char sample[SampleBufferSize];
    std::memset(sample, 0xAA, sizeof sample);
    EXPECT_EQ(ReadSample(0, 2, sample), 1);
    EXPECT_EQ(sample[0], 0x50);
    EXPECT_EQ(sample[1], 0x00);

    // A run of a row crossing the end: what lies in the file, then zeros.
    unsigned char run[8];
    std::memset(run, 0xAA, sizeof run);
    EXPECT_EQ(ReadAt64(2, run, 2, 4), 3);
    const unsigned char expectRun[8] = {0x30, 0x40, 0x50, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(run, expectRun, sizeof run), 0);

    // Wholly past the end: nothing delivered, all zero, and it is not a positioning failure.
    std::memset(run, 0xAA, sizeof run);
    EXPECT_EQ(ReadAt64(1000, run, 8, 1), 0);
    EXPECT_EQ(std::memcmp(run, "\0\0\0\0\0\0\0\0", 8), 0);
}

TEST_F(GeometryTest, AnImagePointIsReadOnlyInsideTheImage)
{
    const std::string path = WriteRawFile("points.raw", {1, 2, 3, 4, 5, 6});
    ASSERT_EQ(OpenRawFile(path.c_str()), 0);
    Width = 3;
    Height = 2;
    GetTotSize();
    Effect = EffectFlipHorizontal;
    unsigned char sample[SampleBufferSize];
    std::memset(sample, 0xAA, sizeof sample);
    EXPECT_EQ(ReadImageSample(0, 1, sample), 1);
    EXPECT_EQ(sample[0], 6) << "at the sample position, mirroring included";
    EXPECT_EQ(sample[1], 0);

    // Points beyond every edge, and beyond the 32-bit range, read nothing.
    const int64_t outside[][2] = {
        {3, 0}, {0, 2}, {-1, 0}, {0, -1}, {int64_t{1} << 32, 0}, {0, (int64_t{1} << 32) + 1}};
    for (const auto &p : outside) {
        std::memset(sample, 0xAA, sizeof sample);
        EXPECT_EQ(ReadImageSample(p[0], p[1], sample), -1) << p[0] << "," << p[1];
        EXPECT_EQ(std::memcmp(sample, "\0\0\0\0\0\0\0\0", 8), 0);
    }
    // Samples of no whole byte, or larger than the buffer, are not read either.
    for (int depth : {4, 128}) {
        FilePixDepth = depth;
        EXPECT_EQ(ReadImageSample(0, 0, sample), -1) << depth;
    }
}

// A reader that records what it is asked for and can be told to fail.
struct FakeReader {
    static inline std::vector<int64_t> offsets;
    static inline std::vector<size_t> counts;
    static inline int failErrno = 0;      // errno of a failing call
    static inline int failFromCall = -1;  // calls from this index on fail
    static inline size_t chunk = 0;       // deliver at most this many bytes per call (0: all)
    static inline int eintrOnce = 0;
    static inline int scribble = 0;  // a failing call writes junk into the buffer first
    static void Reset()
    {
        offsets.clear();
        counts.clear();
        failErrno = 0;
        failFromCall = -1;
        chunk = 0;
        eintrOnce = 0;
        scribble = 0;
    }
    // Serves a virtual file in which the byte at offset o is (o & 0xFF) ^ 0x5A, unbounded.
    static long long Read(int, void *buffer, size_t count, int64_t offset)
    {
        const int call = static_cast<int>(offsets.size());
        offsets.push_back(offset);
        counts.push_back(count);
        if (eintrOnce) {
            eintrOnce = 0;
            errno = EINTR;
            return -1;
        }
        if (failFromCall >= 0 && call >= failFromCall) {
            if (scribble)
                std::memset(buffer, 0xEE, count);
            errno = failErrno;
            return -1;
        }
        size_t n = chunk ? std::min(chunk, count) : count;
        auto *out = static_cast<unsigned char *>(buffer);
        for (size_t i = 0; i < n; ++i)
            out[i] = static_cast<unsigned char>(((offset + static_cast<int64_t>(i)) & 0xFF) ^ 0x5A);
        return static_cast<long long>(n);
    }
};

class FaultReaderTest : public GeometryTest {
protected:
    void SetUp() override
    {
        GeometryTest::SetUp();
        FakeReader::Reset();
        RawPositionedRead = FakeReader::Read;
        FileHandle = 1000;  // never handed to the system: the fake reader serves every read
    }
    void TearDown() override
    {
        FileHandle = NoFile;
        GeometryTest::TearDown();
    }
};

TEST_F(FaultReaderTest, PositionsAbove4GiBReachTheReaderWhole)
{
    Width = 70000;
    Height = 70000;
    Skip = 512;
    FilePixDepth = 16;
    GetTotSize();
    ASSERT_EQ(FileRowBytes, 140000u);

    unsigned char sample[SampleBufferSize];
    EXPECT_EQ(ReadSample(65536, 5, sample), 2);
    const uint64_t expected = 512ull + 65536ull * 140000ull + 10ull;
    ASSERT_GT(expected, 0xFFFFFFFFull);
    ASSERT_EQ(FakeReader::offsets.size(), 1u);
    EXPECT_EQ(static_cast<uint64_t>(FakeReader::offsets[0]), expected);
    EXPECT_EQ(FakeReader::counts[0], 2u);

    // Mirrored: row 0 and column 0 are read from the far corner.
    Effect = EffectFlipVertical | EffectFlipHorizontal;
    EXPECT_EQ(ReadSample(0, 0, sample), 2);
    EXPECT_EQ(static_cast<uint64_t>(FakeReader::offsets[1]),
              512ull + 69999ull * 140000ull + 69999ull * 2ull);
}

TEST_F(FaultReaderTest, FailedPositioningLeavesTheBufferZero)
{
    const int errors[] = {ESPIPE, EINVAL, EIO};
    for (int e : errors) {
        FakeReader::Reset();
        FakeReader::failFromCall = 0;
        FakeReader::failErrno = e;
        unsigned char run[12];
        std::memset(run, 0xAA, sizeof run);
        EXPECT_EQ(ReadAt64(4096, run, 4, 3), -1) << "errno " << e;
        for (unsigned char b : run)
            EXPECT_EQ(b, 0) << "errno " << e;
    }
}

TEST_F(FaultReaderTest, FailureAfterSomeBytesKeepsThemAndZeroesTheRest)
{
    FakeReader::chunk = 3;
    FakeReader::failFromCall = 1;
    FakeReader::failErrno = EIO;
    unsigned char run[8];
    std::memset(run, 0xAA, sizeof run);
    EXPECT_EQ(ReadAt64(16, run, 2, 4), 3);
    const unsigned char expected[8] = {16 ^ 0x5A, 17 ^ 0x5A, 18 ^ 0x5A, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(run, expected, sizeof run), 0);
}

TEST_F(FaultReaderTest, WhatAFailingCallLeftInTheBufferIsCleared)
{
    // Nothing delivered: all zero. Some delivered: they stay, the rest is zero.
    for (int from : {0, 1}) {
        FakeReader::Reset();
        FakeReader::chunk = 3;
        FakeReader::failFromCall = from;
        FakeReader::failErrno = EIO;
        FakeReader::scribble = 1;
        unsigned char run[8];
        std::memset(run, 0xAA, sizeof run);
        EXPECT_EQ(ReadAt64(16, run, 2, 4), from == 0 ? -1 : 3);
        for (size_t i = 0; i < sizeof run; ++i) {
            const unsigned char want =
                from == 1 && i < 3 ? static_cast<unsigned char>((16 + i) ^ 0x5A) : 0;
            EXPECT_EQ(run[i], want) << "failing from call " << from << ", byte " << i;
        }
    }
}

TEST_F(FaultReaderTest, PartialDeliveriesAndInterruptionsAreCompleted)
{
    FakeReader::chunk = 1;
    FakeReader::eintrOnce = 1;
    unsigned char run[6];
    EXPECT_EQ(ReadAt64(250, run, 3, 2), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(run[i], static_cast<unsigned char>(((250 + i) & 0xFF) ^ 0x5A));
    // One interrupted call, then one byte per call, each at the position it continues from.
    ASSERT_EQ(FakeReader::offsets.size(), 7u);
    EXPECT_EQ(FakeReader::offsets[0], 250);
    EXPECT_EQ(FakeReader::offsets[6], 255);
}

TEST_F(FaultReaderTest, NoFileOrUnreachableOffsetIsAPositioningFailure)
{
    unsigned char sample[SampleBufferSize];
    std::memset(sample, 0xAA, sizeof sample);
    EXPECT_EQ(SeekFile64(0x7FFFFFFFFFFFFFFFull), 0);
    EXPECT_EQ(SeekFile64(0x8000000000000000ull), 1);
    EXPECT_EQ(ReadAt64(0x8000000000000000ull, sample, 8, 1), -1);
    EXPECT_EQ(std::memcmp(sample, "\0\0\0\0\0\0\0\0", 8), 0);

    FileHandle = NoFile;
    EXPECT_EQ(SeekFile64(0), 1);
    std::memset(sample, 0xAA, sizeof sample);
    EXPECT_EQ(ReadAt64(0, sample, 1, 1), -1);
    EXPECT_EQ(sample[0], 0);
    EXPECT_TRUE(FakeReader::offsets.empty()) << "nothing may be read without a position";
}

// The real system read at a position above 4 GiB, on a sparse file.
TEST_F(GeometryTest, RealFileReadAbove4GiB)
{
    const std::string path = testing::TempDir() + "/sparse_5g.raw";
    int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_RDWR, 0600);
    ASSERT_GE(fd, 0);
    const off_t far = static_cast<off_t>(0x100000000ll + 1000);
    const unsigned char marker[2] = {0x34, 0x12};
    const bool made = ::pwrite(fd, marker, 2, far) == 2;
    ::close(fd);
    if (!made) {
        ::unlink(path.c_str());
        GTEST_SKIP() << "this file system cannot hold a sparse file of 4 GiB";
    }
    ASSERT_EQ(OpenRawFile(path.c_str()), 0);
    EXPECT_EQ(FileSize, 0xFFFFFFFFu) << "the size saturates at 4 GiB - 1";
    unsigned char sample[SampleBufferSize];
    EXPECT_EQ(ReadAt64(static_cast<uint64_t>(far), sample, 2, 1), 2);
    EXPECT_EQ(sample[0], 0x34);
    EXPECT_EQ(sample[1], 0x12);
    EXPECT_EQ(ReadAt64(static_cast<uint64_t>(far) + 1, sample, 2, 1), 1);
    EXPECT_EQ(sample[0], 0x12);
    EXPECT_EQ(sample[1], 0x00);
    CloseRawFile();
    ::unlink(path.c_str());
}

TEST_F(GeometryTest, OpeningAndFileSizes)
{
    EXPECT_EQ(SaturatedFileSize(0), 0u);
    EXPECT_EQ(SaturatedFileSize(4294967295ull), 4294967295u);
    EXPECT_EQ(SaturatedFileSize(4294967296ull), 4294967295u);
    EXPECT_EQ(SaturatedFileSize(1ull << 40), 4294967295u);

    EXPECT_EQ(OpenRawFile((testing::TempDir() + "/no_such_file.raw").c_str()), 1);
    EXPECT_EQ(FileHandle, NoFile);
    EXPECT_EQ(OpenRawFile(testing::TempDir().c_str()), 1) << "a folder is not a raw file";
    EXPECT_EQ(FileHandle, NoFile);

    const std::string path = WriteRawFile("seven.raw", {1, 2, 3, 4, 5, 6, 7});
    ASSERT_EQ(OpenRawFile(path.c_str()), 0);
    EXPECT_GE(FileHandle, 0);
    EXPECT_EQ(FileSize, 7u);
    const int flags = fcntl(FileHandle, F_GETFL);
    EXPECT_EQ(flags & O_NONBLOCK, 0) << "the reads of a regular file may wait for the disk";
    CloseRawFile();
    EXPECT_EQ(FileHandle, NoFile);
}

// The open file is let go only once the next one is open: a path that cannot be opened leaves
// it open, at its size; the size is taken again from the file system on demand.
TEST_F(GeometryTest, AFailedOpenKeepsTheOpenFileAndItsSizeCanBeTakenAgain)
{
    const std::string path = WriteRawFile("kept.raw", {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_EQ(OpenRawFile(path.c_str()), 0);
    const int handle = FileHandle;
    for (const std::string &bad :
         {testing::TempDir() + "/no_such_file.raw", testing::TempDir(), std::string("/dev/null")}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(OpenRawFile(bad.c_str()), 1);
        EXPECT_EQ(FileHandle, handle);
        EXPECT_EQ(FileSize, 8u);
    }
    unsigned char sample[SampleBufferSize];
    EXPECT_EQ(ReadAt64(7, sample, 1, 1), 1) << "the kept file still reads";
    EXPECT_EQ(sample[0], 8);

    EXPECT_EQ(TakeFileSize(), 0) << "unchanged";
    ASSERT_EQ(::truncate(path.c_str(), 3), 0);
    EXPECT_EQ(TakeFileSize(), 1);
    EXPECT_EQ(FileSize, 3u);
    ASSERT_EQ(::truncate(path.c_str(), 20), 0);
    EXPECT_EQ(TakeFileSize(), 1);
    EXPECT_EQ(FileSize, 20u);
    CloseRawFile();
    EXPECT_EQ(TakeFileSize(), 0) << "no file open";
    EXPECT_EQ(FileSize, 20u);
}

// A FIFO has no positions to read at, and one without a writer would hold an ordinary open
// forever: it is refused at once, with or without a writer, and so is a character device. An
// open that waits would be freed by the watchdog's writer after a while, and then fail here
// instead of hanging the test.
TEST_F(GeometryTest, PipesAndDevicesWithoutPositionsFailAtOnce)
{
    const std::string fifo = testing::TempDir() + "/pipe.raw";
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << strerror(errno);
    std::optional<FifoWatchdog> watchdog(std::in_place, fifo);
    const int withoutWriter = OpenRawFile(fifo.c_str());
    const int handleAfter = FileHandle;
    CloseRawFile();
    // A writer already there: the open would not wait, but the pipe still has no positions.
    const int writer = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    const int withWriter = OpenRawFile(fifo.c_str());
    CloseRawFile();
    const bool freed = watchdog->Freed();
    watchdog.reset();
    if (writer >= 0)
        close(writer);
    unlink(fifo.c_str());

    EXPECT_FALSE(freed) << "the open waited for a writer";
    EXPECT_EQ(withoutWriter, 1);
    EXPECT_EQ(handleAfter, NoFile);
    ASSERT_GE(writer, 0);
    EXPECT_EQ(withWriter, 1);
    EXPECT_EQ(OpenRawFile("/dev/null"), 1) << "a character device";
    EXPECT_EQ(FileHandle, NoFile);
}

}  // namespace
