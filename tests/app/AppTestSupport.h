#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/UiTesting.h"
#include "platform/testing/TestResponder.h"
#include "platform/UserInterface.h"
#include "geo/Grid.h"
#include "geo/Waypoints.h"
#include "support/ControlValues.h"
#include "support/ProgramPanels.h"

// While it lives, the working folder is a folder of its own holding the file `name` with `text`:
// a resource file of that name is taken from there, as the program looks for one by its name
// first, before the resource folders.
class ResourceFileStandIn {
public:
    ResourceFileStandIn(const std::string &name, const std::string &text)
        : previous_(std::filesystem::current_path())
    {
        char tmpl[] = "/tmp/tv-uir-XXXXXX";
        if (!mkdtemp(tmpl))
            throw std::runtime_error("no folder for the resource file");
        dir_ = tmpl;
        std::ofstream(dir_ / name, std::ios::binary) << text;
        std::filesystem::current_path(dir_);
    }
    ~ResourceFileStandIn()
    {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }
    ResourceFileStandIn(const ResourceFileStandIn &) = delete;
    ResourceFileStandIn &operator=(const ResourceFileStandIn &) = delete;

private:
    std::filesystem::path previous_, dir_;
};

// A settings folder of the test's own, removed afterwards, and popups that must be scripted
// (platform/testing/TestResponder.h): a popup the test did not expect fails it, is cancelled
// and ends the event loop that the program runs.
class AppTest : public testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/tv-app-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        configHome = tmpl;
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
        ScriptPopups([](const std::string &failure) {
            ADD_FAILURE() << "popup: " << failure;
            QuitUserInterface(0);
        });
    }
    void TearDown() override
    {
        StopScriptingPopups();
        std::filesystem::remove_all(configHome);
    }

    // Answers the next popup, which must be the open command's file dialog, as cancelled, after
    // `look` has seen the program from inside the event loop; the answer then ends that loop.
    static void CancelFileDialogAfter(std::function<void(const PopupRequest &)> look)
    {
        PopupAnswer answer;
        answer.kind = PopupRequest::FileSelect;
        answer.result = VAL_NO_FILE_SELECTED;
        answer.whileShown = [look](const PopupRequest &r) {
            look(r);
            QuitUserInterface(0);
        };
        QueuePopupAnswer(answer);
    }

    std::string configHome;
};

// All ten panels of the program loaded with its callbacks and its menu bar, every window hidden
// but the control window, as at start-up; the open file's description back at its start values
// and no file open; no projection and an empty waypoint list (ResetGrid, ResetWaypoints).
// ReadsSeen (support/ProgramPanels.h) is 0 at the start of each test and the system's read is
// put back after it. Panels are discarded afterwards.
class ProgramPanelsTest : public AppTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes a file of the bytes into the test's folder and returns its path.
    std::string WriteFile(const std::string &name, const std::string &bytes);
    std::string WriteFile(const std::string &name, std::size_t size, char fill = 0);
    // Writes the bytes as a file of the name, opens it with the open command and describes it
    // in the properties dialog as pixels of `mode`, `width` wide, no header, no row alignment;
    // the dialog stays open. Returns the file's path.
    std::string OpenInDialog(const std::string &name, const std::string &bytes, int mode,
                             uint32_t width);
    // OpenInDialog, then OK pressed.
    std::string OpenDescribed(const std::string &name, const std::string &bytes, int mode,
                              uint32_t width);
    // The view as at start: AutoUpdate off, 1:1, centred on the origin, no thumbnail or view
    // buffer.
    static void ResetView();
};

// The pixels of a 32-bit bitmap as 0x00RRGGBB words, row-major, its size and depth given back;
// the bitmap is discarded. Empty for another depth.
std::vector<uint32_t> BitmapWords(int bitmap, int *width = nullptr, int *height = nullptr,
                                  int *depth = nullptr);

// The geometry controls of a dialog that describes a raw file: its pixel-size ring, its row
// alignment, header, width and height numerics and its OK button.
struct GeometryControls {
    int panel, depth, align32, skip, width, height, ok;
};
// In the dialog, shown by `show` when it is down: `width` pixels of the depth `before`, which
// gives `rowsBefore` rows; then the depth `after`, which keeps them; then the same width
// confirmed again, with Return and, in a second round, with Tab. Each confirmation must give
// `rowsAfter` rows, which OK then takes without a warning.
void ExpectTheSameWidthConfirmedAgain(const GeometryControls &c, void (*show)(), uint32_t width,
                                      int before, uint32_t rowsBefore, int after,
                                      uint32_t rowsAfter);

// Puts the description of the open file, its units and arrow, the pixel-mode switches and the
// possible-size counts back to their start values, and closes the file.
void ResetFileDescription();
// Closes the mapping file and puts its description, its colours, its size list's counts and
// the mapped picture back to their start values.
void ResetMappingState();
