// Files by their path: a path's folder and bare name, and the reads of small files.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "EngineTestSupport.h"
#include "engine/Files.h"
#include "support/FifoWatchdog.h"

namespace {

TEST(PathFolderAndBareName, SplitAPathAndCutTheNameBetweenCharacters)
{
    const struct {
        std::string path, folder, name;
    } cases[] = {
        {"", "", ""},
        {"plain.raw", "", "plain.raw"},
        {"/data/maps/dem.raw", "/data/maps", "dem.raw"},
        {"/dem.raw", "/", "dem.raw"},
        {"relative/dem.raw", "relative", "dem.raw"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PathFolder(c.path), c.folder);
        EXPECT_EQ(BareName(c.path), c.name);
    }
    // A name of more than 255 bytes (a path given by hand) is cut before the character that
    // byte 255 falls inside, unless no cut is asked for.
    const std::string e = "\xC3\xA9";
    const std::string name = std::string(254, 'a') + e + ".raw";
    EXPECT_EQ(BareName("/d/" + name), std::string(254, 'a'));
    EXPECT_EQ(BareName("/d/" + name, 4), "aaaa");
    EXPECT_EQ(BareName("/d/" + name, std::string::npos), name);
}

std::string Bytes(std::size_t n)
{
    std::string bytes;
    for (std::size_t i = 0; i < n; ++i)
        bytes += static_cast<char>('a' + i % 26);
    return bytes;
}

std::string Written(const std::string &name, const std::string &bytes)
{
    return WriteRawFile(name, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

// The two rules the program reads with: the first bytes of anything a file or a block device
// holds (a palette), and regular files only, refused whole beyond the bound (a waypoint list).
constexpr SmallFileRule FirstBytes = {.bound = 10, .refuseLarger = false, .devicesToo = true};
constexpr SmallFileRule WholeOnly = {.bound = 10, .refuseLarger = true, .devicesToo = false};

TEST(ReadSmallFile, ReadsWhatTheFileHoldsUpToTheBoundAsTheRuleSays)
{
    const std::string shortFile = Written("small_short", Bytes(4));
    const std::string atBound = Written("small_bound", Bytes(10));
    const std::string longer = Written("small_long", Bytes(11));
    const struct {
        const char *what;
        std::string path;
        SmallFileRule rule;
        SmallFileRead result;
        std::string text;
    } cases[] = {
        {"a short file", shortFile, FirstBytes, SmallFileRead::Read, Bytes(4)},
        {"a short file, whole", shortFile, WholeOnly, SmallFileRead::Read, Bytes(4)},
        {"a file of the bound", atBound, FirstBytes, SmallFileRead::Read, Bytes(10)},
        {"a file of the bound, whole", atBound, WholeOnly, SmallFileRead::Read, Bytes(10)},
        {"a longer file: its first bytes", longer, FirstBytes, SmallFileRead::Read, Bytes(10)},
        {"a longer file, refused", longer, WholeOnly, SmallFileRead::TooLarge, "untouched"},
        {"an empty file", Written("small_empty", ""), WholeOnly, SmallFileRead::Read, ""},
        // A file whose size says 0 and that holds more (as one growing while it is read).
        {"more than its size said: first bytes",
         "/proc/self/status",
         {.bound = 6, .refuseLarger = false, .devicesToo = true},
         SmallFileRead::Read,
         "Name:\t"},
        {"more than its size said, refused", "/proc/self/status", WholeOnly,
         SmallFileRead::TooLarge, ""},
        {"a missing file", testing::TempDir() + "/small_missing", FirstBytes,
         SmallFileRead::CannotRead, "untouched"},
        {"a folder", testing::TempDir(), FirstBytes, SmallFileRead::CannotRead, "untouched"},
        {"a character device", "/dev/zero", FirstBytes, SmallFileRead::CannotRead, "untouched"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = "untouched";
        EXPECT_EQ(ReadSmallFile(c.path, c.rule, text), c.result);
        EXPECT_EQ(text, c.text);
    }
}

TEST(ReadSmallFile, AFifoIsRefusedAtOnce)
{
    const std::string fifo = testing::TempDir() + "/small_fifo";
    ::unlink(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const SmallFileRule &rule : {FirstBytes, WholeOnly}) {
        FifoWatchdog watchdog(fifo);
        std::string text;
        EXPECT_EQ(ReadSmallFile(fifo, rule, text), SmallFileRead::CannotRead);
        EXPECT_FALSE(watchdog.Freed()) << "the open waited for a writer";
    }
    ::unlink(fifo.c_str());
}

// A block device is read only when the rule takes devices. It needs one that may be opened (a
// loop device, for root).
TEST(ReadSmallFile, ABlockDeviceIsReadOnlyWhenTheRuleSaysSo)
{
    const char *device = "/dev/loop0";
    struct stat st {};
    const int fd = ::open(device, O_RDONLY | O_NONBLOCK);
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISBLK(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        GTEST_SKIP() << "no block device to open here";
    }
    ::close(fd);
    std::string text;
    EXPECT_EQ(ReadSmallFile(device, FirstBytes, text), SmallFileRead::Read);
    EXPECT_LE(text.size(), FirstBytes.bound);
    EXPECT_EQ(ReadSmallFile(device, WholeOnly, text), SmallFileRead::CannotRead);
}

// A small file under a large bound takes memory for what it holds, not for the bound.
TEST(ReadSmallFile, AllocatesForWhatTheFileHolds)
{
    const std::string path = Written("small_palette", Bytes(100));
    std::string text;
    const SmallFileRule large = {
        .bound = std::size_t{16} << 20, .refuseLarger = false, .devicesToo = true};
    ASSERT_EQ(ReadSmallFile(path, large, text), SmallFileRead::Read);
    EXPECT_EQ(text, Bytes(100));
    EXPECT_LT(text.capacity(), std::size_t{1} << 16);
}

}  // namespace
