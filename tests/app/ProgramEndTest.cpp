// Every way the program is ended from outside: a signal while a dialog or box is up, a second
// signal while the waypoint question is up, Ctrl+C in its terminal, a signal it was started with
// ignored, and its display going away. The real program where a real process end is needed; the
// program's own loop in this process, with its real dialogs, where the dialogs are looked at.

#include <csignal>
#include <cstring>
#include <unistd.h>
#include <sys/wait.h>

#include "AppTestSupport.h"
#include "ProgramProcess.h"
#include "app/PictureCommands.h"
#include "app/Settings.h"
#include "app/Tessaview.h"
#include "app/WaypointWindow.h"
#include "engine/Geometry.h"
#include "platform/Registry.h"
#include "platform/testing/DialogInput.h"
#include "platform/testing/OwnXServer.h"

namespace {

class ProgramEndTest : public AppTest {
protected:
    static std::uint32_t StoredJpgComp()
    {
        std::uint32_t value = 0;
        if (WT_RegReadULong(HKEY_CURRENT_USER, RegKeyPath(RegPath), "JpgComp", &value, 1)
            != WT_REG_OK)
            return 0;
        return value;
    }
    static std::string StoredPathName()
    {
        std::string path;
        if (WT_RegReadString(HKEY_CURRENT_USER, RegKeyPath(RegPath), "PathName", path, 1024)
            != WT_REG_OK)
            return "(not stored)";
        return path;
    }
    std::string WriteData(const std::string &name)
    {
        const std::string path = configHome + "/" + name;
        std::ofstream(path, std::ios::binary) << std::string(4096, '\x40');
        return path;
    }
    static bool EndedNormally(const ProgramProcess &program)
    {
        return WIFEXITED(program.status()) && WEXITSTATUS(program.status()) == 0;
    }
};

bool Shows(const std::string &display, const std::string &title)
{
    const std::vector<std::string> titles = MappedWindowTitles(display);
    return std::find(titles.begin(), titles.end(), title) != titles.end();
}

// The real program on an X server, where its dialogs are real and wait for a person: the start-up
// file dialog, or the box that says the file named on the command line cannot be read, is up when
// the signal comes (or Ctrl+C is typed in the terminal it was started from). The dialog is closed
// as its Cancel or its only button would, and the program ends as a quit does and stores its
// settings, without anyone answering.
TEST_F(ProgramEndTest, ASignalClosesTheDialogOrBoxThatIsUpAndTheProgramEndsAndStores)
{
    const OwnXServer server;
    ASSERT_FALSE(server.display().empty()) << server.reason();
    struct Row {
        const char *what;
        bool missingFile;  // the box, else the file dialog
        int signo;         // 0: Ctrl+C typed in the terminal
        const char *window;
    };
    const Row rows[] = {
        {"SIGTERM at the file dialog", false, SIGTERM, "Select the image file to view"},
        {"SIGHUP at the file dialog", false, SIGHUP, "Select the image file to view"},
        {"Ctrl+C at the file dialog", false, 0, "Select the image file to view"},
        {"SIGTERM at the box", true, SIGTERM, "Error"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        std::filesystem::remove(SettingsFilePath());
        ProgramProcess::Options options;
        options.configHome = configHome;
        options.display = server.display();
        options.inTerminal = row.signo == 0;
        if (row.missingFile)
            options.args = {configHome + "/no such file.raw"};
        ProgramProcess program(options);
        ASSERT_TRUE(program.WaitFor([&] { return Shows(server.display(), row.window); }))
            << "never shown: " << row.window << "\n"
            << program.Output();
        if (row.signo)
            kill(program.pid(), row.signo);
        else
            ASSERT_TRUE(program.TypeInTerminal("\x03"));
        ASSERT_TRUE(program.WaitForEnd(15000)) << "the program waited on its dialog\n"
                                               << program.Output();
        EXPECT_TRUE(EndedNormally(program)) << program.status() << "\n" << program.Output();
        EXPECT_EQ(StoredJpgComp(), 75u) << "the settings are stored";
        // No file was ever open: a failed open keeps the path the program had, none.
        EXPECT_EQ(StoredPathName(), "");
    }
}

// This process runs the program's loop with its real dialogs, a waypoint added and an option
// changed while the start-up file dialog is up; then the signal comes. The file dialog closes,
// and the waypoint question is asked once, in a box of its own. Answered, or cut short by a
// further signal, the program ends and stores its settings; the waypoints are saved only when a
// person says so, which here no one does.
TEST_F(ProgramEndTest, ASignalAtADialogLeadsToTheWaypointQuestionOnceAndASecondSignalEndsIt)
{
    struct Row {
        const char *what;
        int signo;
        int second;  // the signal sent while the question is up; 0: "No" is clicked
    };
    const Row rows[] = {
        {"SIGTERM, then No", SIGTERM, 0},
        {"SIGTERM, then SIGTERM", SIGTERM, SIGTERM},
        {"SIGHUP, then SIGTERM", SIGHUP, SIGTERM},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        ResetWaypoints();
        std::filesystem::remove(SettingsFilePath());
        // Waits with the loop running for the dialog to go, up to 10 seconds.
        const auto closes = [](const ShownDialog &d) {
            for (int i = 0; i < 1000 && DialogIsOpen(d); ++i) {
                ProcessSystemEvents();
                usleep(10'000);
            }
            return !DialogIsOpen(d);
        };
        bool fileDialogClosed = false;
        bool questionClosed = false;
        std::vector<std::string> shown;
        AnswerDialogsByInput(
            [&](const ShownDialog &d) {
                shown.push_back(d.title);
                if (d.kind == ShownDialog::FileSelect && shown.size() == 1) {
                    SetWaypoint(12, 34);
                    JpgComp = 33;  // as the options dialog's OK would
                    kill(getpid(), row.signo);
                    fileDialogClosed = closes(d);
                } else if (d.kind == ShownDialog::Confirm && row.second) {
                    kill(getpid(), row.second);
                    questionClosed = closes(d);
                } else if (d.kind == ShownDialog::Confirm) {
                    EXPECT_EQ(ClickDialogButton(d, "No"), 0);
                    questionClosed = !DialogIsOpen(d);
                }
            },
            [](const std::string &failure) { ADD_FAILURE() << failure; });
        char *argv[] = {const_cast<char *>("tessaview"), nullptr};
        PathName.clear();
        EXPECT_EQ(TessaviewMain(1, argv), 0);
        StopAnsweringDialogs();
        EXPECT_TRUE(fileDialogClosed) << "the signal was held back by the file dialog";
        EXPECT_EQ(shown, (std::vector<std::string>{"Select the image file to view",
                                                   "Save current waypoints ?"}))
            << "the file dialog, then the question once, and nothing else";
        EXPECT_TRUE(questionClosed);
        EXPECT_EQ(StoredJpgComp(), 33u) << "the settings are stored on the way out";
        JpgComp = 75;
        ResetWaypoints();
    }
}

// Started with the signal ignored (nohup; a background job of a script has SIGINT ignored), the
// program keeps it ignored: the signal does not end it, and SIGTERM still does.
TEST_F(ProgramEndTest, ASignalIgnoredAtStartStaysIgnored)
{
    for (const int signo : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signo));
        const std::string data = WriteData("ignored " + std::to_string(signo) + ".raw");
        ProgramProcess::Options options;
        options.configHome = configHome;
        options.args = {data};
        options.ignoredSignals = {signo};
        ProgramProcess program(options);
        ASSERT_TRUE(program.WaitFor([&] { return program.HoldsOpen(data); })) << program.Output();
        EXPECT_TRUE(program.Ignores(signo)) << "the program took the signal over";
        kill(program.pid(), signo);
        usleep(500'000);
        EXPECT_TRUE(program.Running()) << "ended by the ignored signal\n" << program.Output();
        kill(program.pid(), SIGTERM);
        ASSERT_TRUE(program.WaitForEnd()) << program.Output();
        EXPECT_TRUE(EndedNormally(program)) << program.status() << "\n" << program.Output();
        EXPECT_EQ(StoredPathName(), data);
    }
}

// The X server ends under the running program: Qt's connection to it breaks and its library
// ends the process. The settings are stored all the same, whether the program was in its main
// loop (a file open, which changed "PathName") or in the loop of its start-up file dialog.
TEST_F(ProgramEndTest, TheSettingsAreStoredWhenTheDisplayGoesAway)
{
    for (const bool withFile : {true, false}) {
        SCOPED_TRACE(withFile ? "a file open" : "the file dialog up");
        std::filesystem::remove(SettingsFilePath());
        OwnXServer server;
        ASSERT_FALSE(server.display().empty()) << server.reason();
        const std::string data = WriteData("display.raw");
        ProgramProcess::Options options;
        options.configHome = configHome;
        options.display = server.display();
        if (withFile)
            options.args = {data};
        ProgramProcess program(options);
        ASSERT_TRUE(program.WaitFor([&] {
            return withFile ? program.HoldsOpen(data)
                            : Shows(server.display(), "Select the image file to view");
        })) << program.Output();
        server.Kill();
        ASSERT_TRUE(program.WaitForEnd()) << program.Output();
        const std::string said = program.Output();
        ASSERT_TRUE(WIFEXITED(program.status())) << "ended by a signal\n" << said;
        EXPECT_EQ(StoredJpgComp(), 75u) << said;
        EXPECT_EQ(StoredPathName(), withFile ? data : "") << said;
        EXPECT_EQ(said.find("waypoints"), std::string::npos) << "no waypoint was changed\n" << said;
    }
}

// What is done at that end besides: the settings are stored, and unsaved waypoints, which cannot
// be offered for saving without a display, are said to be lost.
TEST_F(ProgramEndTest, AtTheEndWithoutDisplayUnsavedWaypointsAreSaidToBeLost)
{
    for (const bool unsaved : {true, false}) {
        SCOPED_TRACE(unsaved ? "a waypoint unsaved" : "no waypoint changed");
        ResetWaypoints();
        std::filesystem::remove(SettingsFilePath());
        if (unsaved)
            WaypointsChanged = 1;
        JpgComp = 44;
        testing::internal::CaptureStderr();
        StoreSettingsWithoutDisplay();
        const std::string said = testing::internal::GetCapturedStderr();
        JpgComp = 75;
        EXPECT_EQ(StoredJpgComp(), 44u);
        EXPECT_EQ(said.find("unsaved waypoints were not saved") != std::string::npos, unsaved)
            << said;
        ResetWaypoints();
    }
}

}  // namespace
