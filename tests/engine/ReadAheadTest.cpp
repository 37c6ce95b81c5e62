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

TEST_F(ReadAheadTest, NoFileNoThread)
{
    ReadAhead ahead(-1);
    ahead.Post(0, 1u << 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(ahead.BytesRead(), 0u);
}

}  // namespace
