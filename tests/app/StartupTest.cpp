// Start-up and shut-down of the whole program.

#include <array>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>

#include "AppTestSupport.h"
#include "ProgramProcess.h"
#include "app/Callbacks.h"
#include "app/Commands.h"
#include "app/FilterCommands.h"
#include "app/PictureCommands.h"
#include "app/HistogramWindow.h"
#include "app/Settings.h"
#include "app/StartupTimer.h"
#include "app/Tessaview.h"
#include "app/WaypointWindow.h"
#include "engine/Geometry.h"
#include "engine/Primes.h"
#include "filters/GraphicFilter.h"
#include "platform/Registry.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"
#include "support/ModeRights.h"
#include "view3d/OglView.h"

namespace {

int PanelVisible(int panel)
{
    return PanelAttr(panel, ATTR_VISIBLE);
}

std::string MenuItemName(int item)
{
    return MenuItemAttr<std::string>(item, ATTR_ITEM_NAME);
}

int MenuItemChecked(int item)
{
    return MenuItemAttr(item, ATTR_CHECKED);
}

class StartupTest : public AppTest {
protected:
    int Run(std::vector<std::string> args)
    {
        storage = std::move(args);
        argv.clear();
        argv.push_back(const_cast<char *>("tessaview"));
        for (std::string &a : storage)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        FileName.clear();
        PathName.clear();
        HistMode = 2;  // its start value: each start-up shows the next graph
        return TessaviewMain(static_cast<int>(argv.size()) - 1, argv.data());
    }
    std::vector<std::string> storage;
    std::vector<char *> argv;
};

TEST_F(StartupTest, WithoutArgumentTheFirstTickAsksForAFileAndTheSettingsAreWrittenAfterTheLoop)
{
    bool storeExistedDuringLoop = true;
    const unsigned long writesBefore = SettingsWriteCount();
    unsigned long writesDuringLoop = 0;
    CancelFileDialogAfter([&](const PopupRequest &r) {
        EXPECT_EQ(r.kind, PopupRequest::FileSelect);
        EXPECT_EQ(r.fileTypeList, "*.raw;*.bin");
        // Start-up state, seen from inside the event loop.
        EXPECT_EQ(PanelVisible(PnlCtrl), 1);
        for (int p : {PnlView, PnlHist, PnlOpt, PnlOgl, PnlMap, PnlPrf, PnlGrid, PnlWP, PnlProp})
            EXPECT_EQ(PanelVisible(p), 0) << "panel " << p;
        char title[256] = "";
        GetPanelAttribute(PnlHist, ATTR_TITLE, title);
        EXPECT_STREQ(title, "Thumbnail Histogram");
        // Of the three stacked histogram graphs only the thumbnail's is shown.
        for (const auto &[graph, visible] :
             {std::pair{HIST_THUMBNAIL, 1}, std::pair{HIST_UNFILTERED, 0},
              std::pair{HIST_FILTERED, 0}}) {
            int shown = -1;
            GetCtrlAttribute(PnlHist, graph, ATTR_VISIBLE, &shown);
            EXPECT_EQ(shown, visible) << "graph " << graph;
        }
        int timerOn = -1;
        GetCtrlAttribute(PnlCtrl, CTRL_STARTUP_TIMER, ATTR_ENABLED, &timerOn);
        EXPECT_EQ(timerOn, 0) << "the start-up timer acts once";
        storeExistedDuringLoop = std::filesystem::exists(SettingsFilePath());
        writesDuringLoop = SettingsWriteCount() - writesBefore;
    });
    EXPECT_EQ(Run({}), 0);
    ASSERT_EQ(ShownPopups().size(), 1u);
    EXPECT_TRUE(FileName.empty()) << "a cancelled dialog opens nothing";
    EXPECT_EQ(FileHandle, NoFile);
    EXPECT_FALSE(storeExistedDuringLoop) << "nothing is stored before the loop ends";
    EXPECT_EQ(writesDuringLoop, 0u);
    EXPECT_EQ(SettingsWriteCount() - writesBefore, 22u) << "each of the 22 values is written once";

    // All 22 values are there after the loop, with their start values.
    const RegKeyPath key(RegPath);
    std::uint32_t bits = 0;
    const std::pair<const char *, std::uint32_t> dwords[] = {
        {"StretchThreshold", 0x3F000000},
        {"StretchIgnore", 2},
        {"ZBox", 0x41200000},
        {"JpgComp", 75},
        {"PngComp", 6},
        {"PngGamma", 0x3EE8BAC7},
        {"PngResolution", 0x41E00000},
        {"PngInterlace", 0},
        {"PngAlpha32", 1},
        {"InterpolateColors", 0},
        {"AutoUpdate", 0},
        {"ScaleWidth", 40},
        {"BoxColor", 0xFF0000},
        {"ArrowColor", 0xFF0000},
        {"ArrowTextColor", 0xFFFF00},
        {"ArrowTextBackground", 0},
        {"MissingColor", 0x404040},
        {"GridColor", 0x00FF00},
        {"GridBcgColor", 0x808080},
    };
    for (const auto &[name, value] : dwords) {
        bits = 0xDEADBEEF;
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, key, name, &bits, 1), WT_REG_OK) << name;
        EXPECT_EQ(bits, value) << name;
    }
    for (const char *name : {"PathName", "TxtAuthor", "TxtDescription"}) {
        std::string text = "unchanged";
        EXPECT_EQ(WT_RegReadString(HKEY_CURRENT_USER, key, name, text, 256), WT_REG_OK) << name;
        EXPECT_EQ(text, "") << name;
    }
}

TEST_F(StartupTest, FilterSubmenusListTheTablesWithTheirFirstItemChecked)
{
    CancelFileDialogAfter([&](const PopupRequest &) {
        struct Row {
            int first;
            const char *name;
        };
        const Row rows[] = {
            {Filter1x1FirstItem, Filters1x1[0]->Name},
            {Filter1CFirstItem, Filters1C[0]->Name},
            {Filter3x3FirstItem, Filters3x3[0]->Name},
            {Filter5x5FirstItem, Filters5x5[0]->Name},
        };
        for (const Row &r : rows) {
            EXPECT_GT(r.first, 0);
            EXPECT_EQ(MenuItemName(r.first), r.name);
            EXPECT_EQ(MenuItemChecked(r.first), 1);
        }
        EXPECT_EQ(MenuItemName(Filter1x1FirstItem), "No 1x1 filter");
        // The second item of a submenu follows the first and is not checked.
        EXPECT_EQ(MenuItemName(Filter5x5FirstItem + 1), Filters5x5[1]->Name);
        EXPECT_EQ(MenuItemChecked(Filter5x5FirstItem + 1), 0);
    });
    EXPECT_EQ(Run({}), 0);
}

TEST_F(StartupTest, AFileNamedOnTheCommandLineIsTakenAtTheFirstTickWithoutADialog)
{
    // No popup is expected: the fixture fails the test on any. While the properties dialog is
    // up no other panel's timer ticks, so a timer of the test's own, ticking before the start-up
    // timer, wraps that timer's callback: the wrapper ends the loop once the tick has run.
    const std::string data = configHome + "/some file.raw";
    std::ofstream(data, std::ios::binary) << std::string(100, '\x7F');
    const std::string uir = configHome + "/Poll.uir";
    std::ofstream(uir) << R"({"panels": [{"id": 1, "name": "PnlPoll", "title": "Poll", "width": 20,
        "height": 20, "controls": [{"id": 2, "type": "timer", "interval": 0.02, "enabled": true,
        "callback": "cb_WrapStartupTimer"}]}]})";
    static int dialogShownAfterTick;
    dialogShownAfterTick = -1;
    RegisterCtrlCallback(
        "cb_WrapStartupTimer", [](int panel, int control, int event, void *, int, int) {
            if (event != EVENT_TIMER_TICK)
                return 0;
            SetCtrlAttribute(panel, control, ATTR_ENABLED, 0);
            InstallCtrlCallback(
                PnlCtrl, CTRL_STARTUP_TIMER,
                [](int p, int c, int e, void *d, int d1, int d2) {
                    const int r = cb_Argv(p, c, e, d, d1, d2);
                    if (e == EVENT_TIMER_TICK) {
                        GetPanelAttribute(PnlProp, ATTR_VISIBLE, &dialogShownAfterTick);
                        QuitUserInterface(0);
                    }
                    return r;
                },
                nullptr);
            return 0;
        });
    const int poll = LoadPanel(0, uir.c_str(), 1);
    ASSERT_GT(poll, 0);
    EXPECT_EQ(Run({data}), 0);
    DiscardPanel(poll);
    EXPECT_EQ(PathName, data);
    EXPECT_EQ(FileName, "some file.raw");
    EXPECT_EQ(FileSize, 100u);
    EXPECT_EQ(dialogShownAfterTick, 1) << "the properties dialog follows the open";
    EXPECT_EQ(ArgvFile, nullptr) << "the open command consumes the path";
    EXPECT_TRUE(ShownPopups().empty());
}

TEST_F(StartupTest, StoredSettingsAreReadAtStartAndShownInTheOptionsDialog)
{
    const RegKeyPath key(RegPath);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "JpgComp", 90, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, key, "ZBox", 0x42480000u, 1);  // 50.0 as float bits
    WT_RegWriteString(HKEY_CURRENT_USER, key, "TxtAuthor", "Ada");
    CancelFileDialogAfter([&](const PopupRequest &) {
        EXPECT_EQ(JpgComp, 90);
        EXPECT_FLOAT_EQ(ZBox, 50.0f);
        EXPECT_EQ(TxtAuthor, "Ada");
        int shownJpg = 0;
        double shownZBox = 0;
        char author[256] = "";
        GetCtrlVal(PnlOpt, OPT_JPG_COMP, &shownJpg);
        GetCtrlVal(PnlOpt, OPT_ZBOX, &shownZBox);
        GetCtrlVal(PnlOpt, OPT_TXT_AUTHOR, author);
        EXPECT_EQ(shownJpg, 90);
        EXPECT_DOUBLE_EQ(shownZBox, 50.0);
        EXPECT_STREQ(author, "Ada");
        JpgComp = 33;  // as the options dialog's OK would
    });
    EXPECT_EQ(Run({}), 0);
    int stored = 0;
    WT_RegReadULong(HKEY_CURRENT_USER, key, "JpgComp", &stored, 1);
    EXPECT_EQ(stored, 33);
    JpgComp = 75;
    ZBox = 10.0f;
    TxtAuthor.clear();
}

// The program itself, started from a folder without its resource file, or with one of 3 GiB (a
// sparse file: a hole, never written), which is not read: the same message either way.
TEST_F(StartupTest, AMissingOrOversizedResourceFileIsReportedAndNothingIsStored)
{
    namespace fs = std::filesystem;
    for (const bool oversized : {false, true}) {
        SCOPED_TRACE(oversized ? "3 GiB" : "missing");
        const fs::path dir = fs::path(configHome) / "bin";
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(TV_TESSAVIEW_EXE, dir / "tessaview");
        if (oversized) {
            std::ofstream(dir / "Tessaview.uir") << "{\"panels\": []}";
            fs::resize_file(dir / "Tessaview.uir", 3ULL << 30);
        }
        const std::string command =
            "cd '" + dir.string() + "' && QT_QPA_PLATFORM=offscreen TESSAVIEW_RESOURCES='"
            + dir.string() + "' XDG_CONFIG_HOME='" + configHome + "' ./tessaview 2>&1";
        FILE *pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        std::array<char, 512> chunk;
        while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe))
            output.append(chunk.data(), n);
        int status = pclose(pipe);
        ASSERT_TRUE(WIFEXITED(status)) << output;
        EXPECT_EQ(WEXITSTATUS(status), 255) << output;  // main's -1
        EXPECT_NE(output.find("Error: File Tessaview.uir missing !"), std::string::npos) << output;
        EXPECT_FALSE(fs::exists(SettingsFilePath())) << "no setting is read or written";
    }
}

// SIGTERM and SIGHUP end the program through its own quit path, as the end of the desktop session
// does: the waypoint question is asked while the windows are there and the loop runs, and main
// then stores the settings. Here the signal goes to this process, inside whose loop the program
// runs, with a waypoint added and an option changed since start.
TEST_F(StartupTest, ASignalAsksTheWaypointQuestionAndStoresTheSettingsOnTheWayOut)
{
    for (const int signo : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signo));
        ScriptPopups([](const std::string &failure) { ADD_FAILURE() << "popup: " << failure; });
        ResetWaypoints();
        const std::string list = configHome + "/kept " + std::to_string(signo) + ".wpt";
        PopupAnswer open;
        open.kind = PopupRequest::FileSelect;
        open.result = VAL_NO_FILE_SELECTED;
        open.whileShown = [signo](const PopupRequest &) {
            SetWaypoint(12, 34);
            JpgComp = 33;  // as the options dialog's OK would
            kill(getpid(), signo);
        };
        QueuePopupAnswer(open);
        bool asked = false;
        PopupAnswer save;
        save.kind = PopupRequest::Confirm;
        save.result = 1;
        save.whileShown = [&asked](const PopupRequest &r) {
            asked = r.title == "Save current waypoints ?";
            EXPECT_EQ(UserInterfaceLoopDepth(), 1) << "asked from inside the loop";
            EXPECT_EQ(PanelVisible(PnlCtrl), 1) << "the windows are still there";
            EXPECT_EQ(PanelVisible(PnlWP), 1);
        };
        QueuePopupAnswer(save);
        QueueFileSelection(VAL_NEW_FILE_SELECTED, list);

        EXPECT_EQ(Run({}), 0);
        EXPECT_TRUE(asked);
        EXPECT_EQ(UnusedPopupAnswers(), 0);
        std::ifstream saved(list);
        std::stringstream text;
        text << saved.rdbuf();
        EXPECT_NE(text.str().find("12"), std::string::npos) << "the waypoint: " << text.str();
        int stored = 0;
        EXPECT_EQ(WT_RegReadULong(HKEY_CURRENT_USER, RegKeyPath(RegPath), "JpgComp", &stored, 1),
                  WT_REG_OK);
        EXPECT_EQ(stored, 33);
        JpgComp = 75;
        ResetWaypoints();
    }
}

// The real program on the offscreen platform, started on `data` with the test's config folder;
// `prepare` runs in its process before it starts.
ProgramProcess::Options Program(const std::string &config, const std::string &data,
                                std::function<bool()> prepare = {})
{
    ProgramProcess::Options options;
    options.configHome = config;
    options.args = {data};
    options.prepare = std::move(prepare);
    return options;
}

// Sends `signo` and returns the wait status once it ended; after 30 s it is killed and the test
// fails.
int EndWith(ProgramProcess &program, int signo)
{
    if (program.Running())
        kill(program.pid(), signo);
    EXPECT_TRUE(program.WaitForEnd()) << "the program did not end";
    return program.status();
}

std::string SampleData(const std::string &config, const std::string &name)
{
    const std::string data = config + "/" + name + ".raw";
    std::ofstream(data, std::ios::binary) << std::string(4096, '\x40');
    return data;
}

// The real program, sent SIGTERM or SIGHUP after it opened the file named on its command line
// (which changes the "PathName" setting): it ends as a quit does, with exit code 0, and the
// store holds the setting afterwards.
TEST_F(StartupTest, TheProgramSentASignalEndsNormallyAndStoresItsSettings)
{
    for (const int signo : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signo));
        const std::string data = SampleData(configHome, "signal " + std::to_string(signo));
        ProgramProcess program(Program(configHome, data));
        EXPECT_TRUE(program.WaitFor([&] { return program.HoldsOpen(data); }))
            << "the program did not open the file";
        const int status = EndWith(program, signo);
        const std::string said = program.Output();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << said;
        EXPECT_EQ(WEXITSTATUS(status), 0) << said;
        std::string path;
        EXPECT_EQ(WT_RegReadString(HKEY_CURRENT_USER, RegKeyPath(RegPath), "PathName", path, 260),
                  WT_REG_OK);
        EXPECT_EQ(path, data);
    }
}

// A FIFO in the settings file's place, or a link to one, is refused at once as a store that
// cannot be read: the program starts on its defaults (and opens the file it was given), says
// why on its error stream, ends on SIGTERM as a quit does, and leaves the FIFO as it was with
// nothing written beside it.
TEST_F(StartupTest, AFifoForTheSettingsFileIsRefusedAndTheProgramStartsAndEnds)
{
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "a link to a FIFO" : "a FIFO");
        const std::filesystem::path dir = configHome + "/Tessaview";
        const std::filesystem::path pipe =
            linked ? std::filesystem::path(configHome) / "pipe" : dir / "settings";
        std::filesystem::remove_all(dir);
        std::filesystem::remove(pipe);
        std::filesystem::create_directories(dir);
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        if (linked) {
            ASSERT_EQ(symlink("../pipe", (dir / "settings").c_str()), 0);
        }
        const std::string data = SampleData(configHome, "fifo");
        ProgramProcess program(Program(configHome, data));
        EXPECT_TRUE(program.WaitFor([&] { return program.HoldsOpen(data); }))
            << "the start-up did not come to open the file";
        const int status = EndWith(program, SIGTERM);
        const std::string said = program.Output();
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << said;
        EXPECT_EQ(WEXITSTATUS(status), 0) << said;
        EXPECT_NE(said.find((dir / "settings").string()
                            + " cannot be read (it is not a regular "
                              "file)"),
                  std::string::npos)
            << said;
        EXPECT_TRUE(std::filesystem::is_fifo(pipe));
        std::vector<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"settings"}) << "nothing written beside it";
    }
}

// A store in a folder that cannot be written: the program reads it, runs, and at its end (here
// on SIGTERM) says on its error stream that the settings could not be stored there, and that the
// file is left as it was. Started by root, the program is first made to meet modes as an
// ordinary user does.
TEST_F(StartupTest, AStoreInAReadOnlyFolderSaysAtTheEndThatTheSettingsWereNotStored)
{
    const std::string dir = configHome + "/Tessaview";
    ASSERT_EQ(WT_RegWriteULong(HKEY_CURRENT_USER, RegKeyPath(RegPath), "JpgComp", 80, 1),
              WT_REG_OK);
    std::ifstream in(SettingsFilePath());
    std::stringstream before;
    before << in.rdbuf();
    const auto readOnly = [dir] { return chmod(dir.c_str(), 0500) == 0 && DropModeRights(true); };
    const std::string data = SampleData(configHome, "read-only");
    ProgramProcess program(Program(configHome, data, readOnly));
    const bool opened = program.WaitFor([&] { return program.HoldsOpen(data); });
    const int status = EndWith(program, SIGTERM);
    chmod(dir.c_str(), 0700);
    const std::string said = program.Output();
    if (WIFEXITED(status) && WEXITSTATUS(status) == 126)
        GTEST_SKIP() << "root's rights over file modes could not be taken from the program here";
    EXPECT_TRUE(opened);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << said;
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    std::size_t lines = 0;
    for (std::size_t at = said.find("could not be stored"); at != std::string::npos;
         at = said.find("could not be stored", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << said;
    EXPECT_NE(said.find("could not be stored in " + SettingsFilePath()), std::string::npos) << said;
    EXPECT_NE(said.find("the file there is left as it was"), std::string::npos) << said;
    std::ifstream again(SettingsFilePath());
    std::stringstream after;
    after << again.rdbuf();
    EXPECT_EQ(after.str(), before.str());
}

}  // namespace
