// Writing through a temporary file: the temporary files that saves killed before they finished
// left beside their target are removed by the next save to the same place, and nothing else is.

#include "CodecsTestSupport.h"
#include "codecs/SafeFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

// A name of up to the 255 bytes a file name may take is saved: the temporary file's name, the
// name with ".tmp<pid>.<count>" after it, would pass that limit from 246 bytes on, so a long name
// is cut in it (never inside a character) and the file is saved all the same. The next save to
// the same place still finds what an ended save left under the cut name.
TEST(PendingFile, NamesOfUpTo255BytesAreSaved)
{
    const std::string e = "\xC3\xA9";  // an accented letter: two bytes in UTF-8
    // Each name, and what of it starts the temporary file's name.
    const struct {
        std::string name, kept;
    } cases[] = {
        {std::string(250, 'w'), std::string(230, 'w')},
        {std::string(251, 'w') + ".wpt", std::string(230, 'w')},
        {std::string(246, 'w'), std::string(230, 'w')},
        // The cut would fall between the letter's two bytes: the letter goes whole.
        {std::string(229, 'w') + e + std::string(24, 'w'), std::string(229, 'w')},
        {std::string(230, 'w'), std::string(230, 'w')},  // fits as it is
        {"list.wpt", "list.wpt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.size());
        ScratchDir dir;
        const std::string target = dir.path(c.name);
        const std::string ended = std::to_string(EndedPid());
        // What an ended save of this name left behind, under the name it gives its temporary.
        const std::string &left = c.kept;
        const std::string stale = left + ".tmp" + ended + ".3";
        Touch(dir.path(stale), 3600);

        PendingFile file = OpenPendingFile(target.c_str());
        ASSERT_NE(file.fp, nullptr) << std::strerror(errno);
        const std::string temporary = file.tmpPath;
        const std::string temporaryName = temporary.substr(temporary.rfind('/') + 1);
        EXPECT_LE(temporaryName.size(), 255u);
        EXPECT_EQ(temporaryName.rfind(left + ".tmp", 0), 0u) << temporaryName;
        std::fputs("Y,1,2,A\n", file.fp);
        ASSERT_EQ(CommitPendingFile(&file, target.c_str()), 0);

        const std::vector<std::string> entries = dir.entries();
        EXPECT_EQ(entries, std::vector<std::string>{c.name}) << "the stale file is removed too";
        FILE *f = std::fopen(target.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        char text[16] = "";
        EXPECT_NE(std::fgets(text, sizeof text, f), nullptr);
        std::fclose(f);
        EXPECT_STREQ(text, "Y,1,2,A\n");
    }
}

}  // namespace
