// Reading ahead on a thread of its own: the stretches posted are read, no further than the
// file's end, and nothing without a file.

#include "EngineTestSupport.h"
#include "engine/ReadAhead.h"

#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

class ReadAheadTest : public testing::Test {
protected:
    void TearDown() override
    {
        if (fd >= 0)
            ::close(fd);
        ::unlink(path.c_str());
    }
    void Open(size_t bytes)
    {
        path = WriteRawFile("ahead_" + std::to_string(::getpid()) + ".raw",
                            std::vector<unsigned char>(bytes, 7));
        fd = ::open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
    }
    // Waits (a few seconds at most) until the thread has read want bytes.
    static uint64_t WaitFor(ReadAhead &ahead, uint64_t want)
    {
        for (int k = 0; k < 500 && ahead.BytesRead() < want; ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ahead.BytesRead();
    }
    std::string path;
    int fd = -1;
};

TEST_F(ReadAheadTest, ReadsWhatIsPostedUpToTheEndOfTheFile)
{
    const size_t n = (3u << 20) + 12345;  // more than a piece, not a whole number of them
    Open(n);
    ReadAhead ahead(fd);
    EXPECT_EQ(ahead.BytesRead(), 0u) << "nothing read before anything is posted";
    ahead.Post(100, (2u << 20) + 100);
    EXPECT_EQ(WaitFor(ahead, 2u << 20), 2u << 20);
    ahead.Post(n - 1000, n + (5u << 20));  // runs past the end
    ahead.Post(5000, 5000);                // empty
    EXPECT_EQ(WaitFor(ahead, (2u << 20) + 1000), (2u << 20) + 1000);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ahead.BytesRead(), (2u << 20) + 1000) << "nothing read past the end";
}

// A stretch ends where it was asked to, inside a piece and well before the file's end, whatever
// its size: no byte beyond it is read.
TEST_F(ReadAheadTest, EachStretchIsReadUpToItsOwnEndAndNoFurther)
{
    Open(8u << 20);
    ReadAhead ahead(fd);
    const struct {
        uint64_t from, to;
    } stretches[] = {
        {0, 1000},                             // inside the first piece
        {4096, (1u << 20) + (1u << 19)},       // a piece and a half
        {(3u << 20) + 7, (3u << 20) + 7 + 1},  // one byte
        {5u << 20, 6u << 20},                  // a whole piece
    };
    uint64_t total = 0;
    for (const auto &s : stretches) {
        SCOPED_TRACE(testing::Message() << s.from << " .. " << s.to);
        ahead.Post(s.from, s.to);
        total += s.to - s.from;
        EXPECT_EQ(WaitFor(ahead, total), total);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(ahead.BytesRead(), total) << "nothing read past the stretch's end";
    }
}

// Stretches are read in the order posted: those that wait while one is read are taken oldest
// first.
TEST_F(ReadAheadTest, StretchesAreReadInTheOrderPosted)
{
    Open(48u << 20);
    ReadAhead ahead(fd);
    // The first stretch keeps the thread busy while the others are posted behind it.
    const std::vector<std::pair<uint64_t, uint64_t>> posted = {
        {0, 40u << 20}, {100, 200}, {300, 400}, {500, 600}, {700, 800}};
    for (const auto &[from, to] : posted)
        ahead.Post(from, to);
    EXPECT_EQ(WaitFor(ahead, (40u << 20) + 400), (40u << 20) + 400);
    EXPECT_EQ(ahead.StretchesBegun(), posted);
}

TEST_F(ReadAheadTest, NoFileNoThread)
{
    ReadAhead ahead(-1);
    ahead.Post(0, 1u << 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ahead.BytesRead(), 0u);
}

}  // namespace
