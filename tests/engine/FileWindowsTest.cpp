// Windows of the open raw file: the bytes they give against positioned reads as the windows move
// up and down the file, what they leave to the reads, when they are not used at all, and a step
// cut short by a page that left the file.

#include "EngineTestSupport.h"
#include "engine/FileWindows.h"

#include <csignal>
#include <cstring>
#include <unistd.h>

namespace {

class FileWindows : public testing::Test {
protected:
    void SetUp() override
    {
        ResetGeometry();
        WindowCounts = {};
    }
    void TearDown() override
    {
        EndFileWindows();
        ResetGeometry();
        ::unlink(Path().c_str());
    }
    static std::string Path()
    {
        return testing::TempDir() + "/windows_" + std::to_string(::getpid()) + ".raw";
    }
    // A file of n bytes, byte k a hash of k, opened as the raw file.
    static std::vector<unsigned char> Open(size_t n)
    {
        std::vector<unsigned char> b(n);
        for (size_t k = 0; k < n; ++k)
            b[k] = static_cast<unsigned char>((k * 2654435761u) >> 11);
        const std::string path = WriteRawFile("windows_" + std::to_string(::getpid()) + ".raw", b);
        EXPECT_EQ(OpenRawFile(path.c_str()), 0);
        return b;
    }
};

TEST_F(FileWindows, BytesAsTheFileHoldsThemUpAndDownTheFile)
{
    const size_t n = 2 * WindowBytes + 12345;
    const std::vector<unsigned char> file = Open(n);
    ASSERT_TRUE(BeginFileWindows());
    struct Request {
        uint64_t position;
        size_t count;
        uint64_t windows;  // mapped so far
    } requests[] = {
        {0, 100, 1},                        // the first window, from the start
        {WindowBytes - 50, 50, 1},          // its last bytes
        {WindowBytes - 50, 51, 2},          // one byte past it: a window from there on
        {WindowBytes + 4096, 1 << 20, 2},   // inside that one
        {7, 3, 3},                          // back down: a window ending there
        {1, 9, 3},                          // inside it
        {n - 10, 10, 4},                    // the file's last bytes
        {1000, WindowBytes + 1, 5},         // more than a window: mapped as asked
        {WindowBytes * 2 + 12000, 345, 6},  // up to the end of the file
        // Back down far from the start: a window that ends with the bytes asked, so that bytes
        // almost a window below them are inside it, and bytes just above them are not.
        {WindowBytes + 100000, 100, 7},
        {200000, 1000, 7},
        {WindowBytes + 100100, 10, 8},
    };
    for (const Request &r : requests) {
        SCOPED_TRACE(testing::Message() << r.count << " bytes at " << r.position);
        const unsigned char *p = FindInFileWindow(r.position, r.count);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(std::memcmp(p, file.data() + r.position, r.count), 0);
        EXPECT_EQ(WindowCounts.windows, r.windows);
    }
    // What lies past the file's size, or nothing at all, is left to the positioned reads.
    EXPECT_EQ(FindInFileWindow(n - 10, 11), nullptr);
    EXPECT_EQ(FindInFileWindow(n + 5, 1), nullptr);
    EXPECT_EQ(FindInFileWindow(0, 0), nullptr);
    EndFileWindows();
    EXPECT_EQ(FindInFileWindow(0, 1), nullptr) << "no window after the end";
}

TEST_F(FileWindows, NotUsedWhereEveryReadMustBeSeenOrNothingCanBeMapped)
{
    EXPECT_FALSE(BeginFileWindows()) << "no open file";
    Open(10000);
    RawPositionedRead = [](int fd, void *buffer, size_t count, int64_t offset) -> long long {
        return SystemPositionedRead(fd, buffer, count, offset);
    };
    EXPECT_FALSE(BeginFileWindows()) << "a replaced positioned read";
    RawPositionedRead = SystemPositionedRead;
    EXPECT_TRUE(BeginFileWindows());
    EndFileWindows();
    CloseRawFile();
    ASSERT_EQ(OpenRawFile(WriteRawFile("windows_empty.raw", {}).c_str()), 0);
    EXPECT_FALSE(BeginFileWindows()) << "an empty file";
    ::unlink((testing::TempDir() + "/windows_empty.raw").c_str());
}

struct Touch {
    const unsigned char *p;
    size_t at;
    unsigned sum;
};
void TouchByte(void *data)
{
    auto &t = *static_cast<Touch *>(data);
    t.sum += *static_cast<const volatile unsigned char *>(t.p + t.at);
}

TEST_F(FileWindows, AStepThatMeetsAPageNoLongerInTheFileEndsThere)
{
    const std::vector<unsigned char> file = Open(64 << 10);
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGBUS, nullptr, &before), 0);
    ASSERT_TRUE(BeginFileWindows());
    const unsigned char *p = FindInFileWindow(0, 64 << 10);
    ASSERT_NE(p, nullptr);
    Touch t{p, 40000, 0};
    EXPECT_TRUE(RunMappedStep(TouchByte, &t));
    EXPECT_EQ(t.sum, file[40000]);
    ASSERT_EQ(::truncate(Path().c_str(), 8192), 0);
    // Inside the pages kept the bytes are there still; past them the step is cut short.
    t.at = 100;
    EXPECT_TRUE(RunMappedStep(TouchByte, &t));
    EXPECT_EQ(t.sum, static_cast<unsigned>(file[40000] + file[100]));
    t.at = 40000;
    EXPECT_FALSE(RunMappedStep(TouchByte, &t));
    EXPECT_EQ(WindowCounts.faults, 1u);
    EXPECT_EQ(FindInFileWindow(0, 1), nullptr) << "the windows stopped";
    EndFileWindows();
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGBUS, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler) << "the handling found at the start restored";
    EXPECT_EQ(after.sa_flags & SA_SIGINFO, before.sa_flags & SA_SIGINFO);
}

}  // namespace
