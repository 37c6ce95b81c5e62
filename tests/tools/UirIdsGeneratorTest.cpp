// The generator of the ids header (tools/uir_ids.cmake), run as the build runs it on small
// resource files made here: what it names, what it leaves alone, what it refuses.

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <poll.h>
#include <regex>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs of blanks and line ends become one blank, none at either end.
std::string Simplified(const std::string &s)
{
    std::string out;
    bool blank = false;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Runs a program by its path with these arguments, no shell between, stdin and stdout on
// /dev/null, and gathers what it writes on stderr. Gives its exit code, or nothing if it
// did not end by itself within the limit (it is killed then) or could not be started.
std::optional<int> RunProgram(const std::vector<std::string> &args, std::chrono::milliseconds limit,
                              std::string &errors)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return std::nullopt;
    }
    if (pid == 0) {  // only async-signal-safe calls from here on
        const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (devNull < 0 || dup2(devNull, 0) < 0 || dup2(devNull, 1) < 0 || dup2(pipeFds[1], 2) < 0)
            _exit(127);
        execv(argv[0], argv.data());
        static const char message[] = "cannot start the program\n";
        [[maybe_unused]] const ssize_t written = write(2, message, sizeof message - 1);
        _exit(127);
    }
    close(pipeFds[1]);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool timedOut = false;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd wait{pipeFds[0], POLLIN, 0};
        const int ready = poll(&wait, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = true;
            break;
        }
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;  // the program closed its stderr: it has ended
        errors.append(buffer, std::size_t(got));
    }
    close(pipeFds[0]);
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return std::nullopt;
    if (timedOut || !WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

// The generator, run as the build runs it, on small files written here.
class UirIdsGenerator : public ::testing::Test {
protected:
    struct Run {
        int exitCode = -1;
        std::string errors;  // on one line
        bool wroteHeader = false;
        std::string header;
    };

    void SetUp() override
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tv-uir-ids-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
        dir_ = pattern;
    }
    void TearDown() override
    {
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }

    std::string Path(const char *name) const { return (dir_ / name).string(); }

    Run Generate(const std::string &uir)
    {
        {
            std::ofstream in(Path("In.uir"), std::ios::binary | std::ios::trunc);
            EXPECT_TRUE(in.is_open());
            in.write(uir.data(), std::streamsize(uir.size()));
        }
        Run r;
        std::string errors;
        const std::optional<int> code =
            RunProgram({TV_CMAKE_COMMAND, "-DUIR=" + Path("In.uir"), "-DOUT=" + Path("out/Ids.h"),
                        "-P", TV_UIR_IDS_SCRIPT},
                       std::chrono::seconds(60), errors);
        if (!code)
            return r;
        r.exitCode = *code;
        // CMake wraps its messages: runs of blanks and line ends become one blank.
        r.errors = Simplified(errors);
        std::ifstream out(Path("out/Ids.h"), std::ios::binary);
        r.wroteHeader = out.is_open();
        if (r.wroteHeader)
            r.header.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
        return r;
    }

    // The constants of a header, by name.
    static std::map<std::string, int> Constants(const std::string &header)
    {
        std::map<std::string, int> out;
        static const std::regex line("inline constexpr int ([A-Z0-9_]+) = (-?[0-9]+);");
        std::istringstream lines(header);
        for (std::string l; std::getline(lines, l);) {
            std::smatch m;
            if (std::regex_match(l, m, line)) {
                EXPECT_TRUE(out.emplace(m[1].str(), std::stoi(m[2].str())).second) << m[1].str();
            }
        }
        return out;
    }

    // Whole seconds since the epoch of the file clock, as a file's time is compared.
    static long long Seconds(std::filesystem::file_time_type t)
    {
        return std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
    }

    std::filesystem::path dir_;
};

TEST_F(UirIdsGenerator, NamesPanelsControlsAndEveryLevelOfTheMenuBar)
{
    const Run r = Generate(R"({"panels": [
      {"id": 7, "name": "PnlAbc", "controls": [
        {"id": 2, "name": "FIRST", "type": "command"},
        {"id": 100, "type": "text", "value": "a caption; not addressed"},
        {"id": 31, "name": "SECOND_ONE", "type": "numeric"}]},
      {"id": 12, "name": "PnlXY", "controls": [{"id": 5, "name": "OK", "type": "command"}],
       "menubar": {"menus": [
         {"id": 1, "text": "File", "items": [
           {"id": 2, "name": "OPEN", "text": "Open"},
           {"separator": true},
           {"id": 40, "name": "SUB", "text": "More", "items": [
             {"id": 41, "name": "DEEP", "text": "Deep"}, {"id": 42, "text": "Unnamed"}]}]},
         {"id": 9, "name": "TOOLS", "text": "Tools", "items": []}]}},
      {"id": 3, "controls": [{"id": 4, "type": "text"}]},
      {"id": 4, "name": "PnlTwoWords9X", "controls": [{"id": 6, "name": "OK", "type": "command"}]}
    ]})");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_TRUE(r.wroteHeader);
    const std::map<std::string, int> expected = {
        {"RES_PNL_ABC", 7},     {"RES_PNL_XY", 12}, {"RES_PNL_TWO_WORDS9_X", 4}, {"ABC_FIRST", 2},
        {"ABC_SECOND_ONE", 31}, {"XY_OK", 5},       {"TWO_WORDS9_X_OK", 6},      {"MENU_OPEN", 2},
        {"MENU_SUB", 40},       {"MENU_DEEP", 41},  {"MENU_TOOLS", 9},
    };
    EXPECT_EQ(Constants(r.header), expected);
    EXPECT_TRUE(r.header.starts_with("// Generated from ")) << r.header;
    const std::string first = r.header.substr(0, r.header.find('\n'));
    EXPECT_NE(first.find("In.uir"), std::string::npos) << first;
    EXPECT_NE(first.find("Do not edit"), std::string::npos) << first;
    EXPECT_NE(r.header.find("\n#pragma once\n"), std::string::npos);
}

TEST_F(UirIdsGenerator, LeavesAnUnchangedHeaderAlone)
{
    // Rewriting an equal header would recompile every file that includes it.
    const std::string uir =
        R"({"panels": [{"id": 1, "name": "PnlA", "controls": [{"id": 2, "name": "B"}]}]})";
    ASSERT_EQ(Generate(uir).exitCode, 0);
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::days(3);
    std::error_code ec;
    std::filesystem::last_write_time(Path("out/Ids.h"), old, ec);
    ASSERT_FALSE(ec) << ec.message();

    Run again = Generate(uir);
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_EQ(Seconds(std::filesystem::last_write_time(Path("out/Ids.h"))), Seconds(old));

    Run renumbered = Generate(
        R"({"panels": [{"id": 1, "name": "PnlA", "controls": [{"id": 3, "name": "B"}]}]})");
    ASSERT_EQ(renumbered.exitCode, 0) << renumbered.errors;
    EXPECT_EQ(Constants(renumbered.header).at("A_B"), 3);
}

struct BadFile {
    const char *what;
    const char *uir;
    const char *message;  // part of the error the generator must give
};

TEST_F(UirIdsGenerator, RefusesFilesWhoseNamesCannotBecomeConstants)
{
    const std::vector<BadFile> cases = {
        {"a control name twice in one panel",
         R"({"panels": [{"id": 1, "name": "PnlA", "controls": [{"id": 2, "name": "X"}, {"id": 3, "name": "X"}]}]})",
         "control name X is used twice"},
        {"a menu name twice in one menu bar, one of them in a submenu",
         R"({"panels": [{"id": 1, "name": "PnlA", "menubar": {"menus": [
             {"id": 1, "text": "File", "items": [{"id": 2, "name": "OPEN"},
               {"id": 3, "text": "Sub", "items": [{"id": 4, "name": "OPEN"}]}]}]}}]})",
         "name OPEN is used twice"},
        {"a lower-case name",
         R"({"panels": [{"id": 1, "name": "PnlA", "controls": [{"id": 2, "name": "zoom"}]}]})",
         "\"zoom\" is not an upper-case identifier"},
        {"a name that starts with a digit",
         R"({"panels": [{"id": 1, "name": "PnlA", "menubar": {"menus": [{"id": 16, "name": "3D", "items": []}]}}]})",
         "\"3D\" is not an upper-case identifier"},
        {"a name with a double underscore",
         R"({"panels": [{"id": 1, "name": "PnlA", "controls": [{"id": 2, "name": "A__B"}]}]})",
         "\"A__B\" is not an upper-case identifier"},
        {"a name that is not a text",
         R"({"panels": [{"id": 1, "name": "PnlA", "controls": [{"id": 2, "name": 5}]}]})",
         "is not an upper-case identifier"},
        {"a panel name without Pnl", R"({"panels": [{"id": 1, "name": "Ctrl", "controls": []}]})",
         "panel name \"Ctrl\" is not Pnl followed by"},
        {"a named control without an id",
         R"({"panels": [{"id": 1, "name": "PnlA", "controls": [{"name": "X"}]}]})",
         "control X has no integer \"id\""},
        {"a named item whose id is not an integer",
         R"({"panels": [{"id": 1, "name": "PnlA", "menubar": {"menus": [{"id": 2.5, "name": "M", "items": []}]}}]})",
         "has no integer \"id\""},
        {"a named control in an unnamed panel",
         R"({"panels": [{"id": 1, "controls": [{"id": 2, "name": "X"}]}]})",
         "its panel has no name"},
        {"two panels whose prefixes make the same constant",
         R"({"panels": [{"id": 1, "name": "PnlAbCd", "controls": [{"id": 2, "name": "X"}]},
                        {"id": 2, "name": "PnlAb", "controls": [{"id": 3, "name": "CD_X"}]}]})",
         "both make the constant AB_CD_X"},
        {"a control constant that is a panel constant",
         R"({"panels": [{"id": 1, "name": "PnlCtrl"},
                        {"id": 2, "name": "PnlRes", "controls": [{"id": 3, "name": "PNL_CTRL"}]}]})",
         "both make the constant RES_PNL_CTRL"},
        {"a control constant that is a menu constant",
         R"({"panels": [{"id": 1, "name": "PnlMenu", "controls": [{"id": 3, "name": "OPEN"}],
                         "menubar": {"menus": [{"id": 1, "text": "File", "items": [{"id": 2, "name": "OPEN"}]}]}}]})",
         "both make the constant MENU_OPEN"},
        {"two panels of one name",
         R"({"panels": [{"id": 1, "name": "PnlA"}, {"id": 2, "name": "PnlA"}]})",
         "both make the constant RES_PNL_A"},
        {"not a resource file", R"({"windows": []})", "not a resource file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        std::filesystem::remove(Path("out/Ids.h"), ec);
        const Run r = Generate(c.uir);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find("In.uir"), std::string::npos)
            << r.errors;  // the message names the file
        EXPECT_FALSE(r.wroteHeader);
    }
}

}  // namespace
