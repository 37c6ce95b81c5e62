// Writing through a temporary file: the temporary files that saves killed before they finished
// left beside their target are removed by the next save to the same place, and nothing else is.

#include "CodecsTestSupport.h"
#include "codecs/SafeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using codectest::ScratchDir;

// The id of a process that has ended (a child that was waited for).
long EndedPid()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

void Touch(const std::string &path, long ageSeconds)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fputs("part of a list", f);
    std::fclose(f);
    const timeval then{std::time(nullptr) - ageSeconds, 0};
    const timeval times[2] = {then, then};
    ASSERT_EQ(utimes(path.c_str(), times), 0);
}

bool Has(const std::vector<std::string> &names, const std::string &name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(PendingFile, TheNextSaveToAPlaceRemovesOnlyTheTemporaryFilesLeftByEndedSaves)
{
    ScratchDir dir;
    const std::string target = dir.path("list.wpt");
    const std::string ended = std::to_string(EndedPid());
    const std::string live = std::to_string(getppid());
    const std::string mine = std::to_string(getpid());
    const struct {
        std::string name;
        long age;
        bool removed;
    } cases[] = {
        {"list.wpt.tmp" + ended + ".0", 120, true},
        {"list.wpt.tmp" + ended + ".17", 3600, true},
        {"list.wpt.tmp" + ended + ".1", 5, false},      // too fresh to be sure
        {"list.wpt.tmp" + live + ".0", 3600, false},    // its process runs
        {"list.wpt.tmp" + mine + ".9", 3600, false},    // ours
        {"list.wpt.tmp1.0", 3600, false},               // init, which always runs
        {"other.wpt.tmp" + ended + ".0", 3600, false},  // another place
        {"list.wpt.tmp" + ended, 3600, false},
        {"list.wpt.tmp" + ended + ".0.bak", 3600, false},
        {"list.wpt.tmp" + ended + ".x", 3600, false},
        {"list.wpt.tmp-" + ended + ".0", 3600, false},
        {"list.wpt", 3600, false},
    };
    for (const auto &c : cases)
        Touch(dir.path(c.name), c.age);
    // A link and a folder of the pattern stay too.
    const std::string link = "list.wpt.tmp" + ended + ".5";
    ASSERT_EQ(symlink("list.wpt", dir.path(link).c_str()), 0);
    const std::string folder = "list.wpt.tmp" + ended + ".6";
    ASSERT_EQ(mkdir(dir.path(folder).c_str(), 0700), 0);

    PendingFile file = OpenPendingFile(target.c_str());
    ASSERT_NE(file.fp, nullptr);
    std::fputs("Y,1,2,A\n", file.fp);
    ASSERT_EQ(CommitPendingFile(&file, target.c_str()), 0);

    const std::vector<std::string> left = dir.entries();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Has(left, c.name), !c.removed);
    }
    EXPECT_TRUE(Has(left, link));
    EXPECT_TRUE(Has(left, folder));
}

}  // namespace
