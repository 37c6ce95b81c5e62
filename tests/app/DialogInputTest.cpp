// The program's dialogs answered with a person's keys and clicks, not by the popup script: a
// save typed into the dialog of each window that saves writes its file, and the properties
// dialog's "Warning !" box closes with its button and with Return and gives the dialog back.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/Commands.h"
#include "codecs/Png.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "engine/Geometry.h"
#include "platform/testing/DialogInput.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

namespace fs = std::filesystem;

class DialogInputTest : public ProgramPanelsTest {
protected:
    void SetUp() override
    {
        ProgramPanelsTest::SetUp();
        // The popup script is stopped before the input answerer is installed, so the dialogs in
        // these tests reach the handler below instead of a scripted reply.
        StopScriptingPopups();
        AnswerDialogsByInput(
            [this](const ShownDialog &d) {
                // Each dialog is recorded before it is answered, so a test can count the dialogs
                // even while no answer is set.
                shown.push_back(d);
                if (answer)
                    answer(d);
            },
            [](const std::string &failure) { ADD_FAILURE() << failure; });
    }
    void TearDown() override
    {
        // The answerer's lambda holds `this`, so it is removed before the fixture is torn down.
        StopAnsweringDialogs();
        AutoUpdate = 0;
        ProgramPanelsTest::TearDown();
    }

    // Opens a file of `size` bytes through the open command, which shows the properties
    // dialog, and describes it there as 8-bit grey of width x height, as typed by a person.
    void OpenAndDescribe(const std::string &name, const std::string &bytes, uint32_t width,
                         uint32_t height)
    {
        // The path is kept in a field because ArgvFile is left pointing into that string after the
        // open, so the string must outlive this call.
        path = WriteFile(name, bytes);
        ArgvFile = path.c_str();
        cbm_Open(0, 0, nullptr, 0);
        ASSERT_NE(FileHandle, NoFile);
        ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 1);
        // Depth 8, no alignment and no header skip make each row exactly width bytes, so a file of
        // width x height bytes fits exactly: 64 x 48 needs 3072 bytes.
        ASSERT_EQ(OperateCtrl(PnlProp, PROP_PIX_DEPTH, 8), 0);
        ASSERT_EQ(OperateCtrl(PnlProp, PROP_ALIGN32, 0), 0);
        ASSERT_EQ(OperateCtrl(PnlProp, PROP_SKIP, 0), 0);
        ASSERT_EQ(OperateCtrl(PnlProp, PROP_WIDTH, width), 0);
        ASSERT_EQ(OperateCtrl(PnlProp, PROP_HEIGHT, height), 0);
    }

    // Set by each case before the action that opens a dialog; while it is empty, dialogs are only
    // recorded.
    std::function<void(const ShownDialog &)> answer;
    std::vector<ShownDialog> shown;
    std::string path;
};

// A PNG file's size, or 0 x 0 when it does not read as one.
struct PictureSize {
    int width = 0, height = 0;
};
// The reader loads the whole bitmap only to learn its size; the pixel buffer is released with
// std::free, and a nonzero result from the reader gives 0 x 0.
PictureSize ReadPng(const std::string &file)
{
    PictureSize size;
    unsigned char *bits = nullptr;
    int rowBytes = 0, depth = 0;
    if (Png_ReadBitmapFromFile(nullptr, &bits, &rowBytes, &depth, &size.width, &size.height,
                               file.c_str())
        != 0)
        return {};
    std::free(bits);
    return size;
}

TEST_F(DialogInputTest, ASaveTypedIntoTheDialogOfEachWindowWritesItsFile)
{
    // One byte per pixel of a 64 x 48 grey picture; i * 7 wraps at 256 when cast, so the picture
    // is not uniform.
    std::string bytes(64 * 48, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    OpenAndDescribe("gradient.raw", bytes, 64, 48);
    // The file holds exactly 64 x 48 bytes, so OK takes the description without a warning.
    ASSERT_EQ(MouseClickCtrl(PnlProp, PROP_OK), 0);
    ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0) << "OK took the description";
    ASSERT_EQ(MouseClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
    ASSERT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), 1) << "Redraw built the view";
    ASSERT_GT(ViewWidth, 0u);

    struct Case {
        const char *window;
        int panel, control;  // where Ctrl+S is pressed
        const char *title;   // of the save dialog
        int pictureWidth, pictureHeight;
    } cases[] = {
        {"view window", PnlView, VIEW_CANVAS, "Save View As...", static_cast<int>(ViewWidth),
         static_cast<int>(ViewHeight)},
        {"control window", PnlCtrl, CTRL_THUMBNAIL, "Save Thumbnail as...",
         CtrlAttr(PnlCtrl, CTRL_THUMBNAIL, ATTR_WIDTH),
         CtrlAttr(PnlCtrl, CTRL_THUMBNAIL, ATTR_HEIGHT)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.window);
        for (const bool withButton : {false, true}) {
            SCOPED_TRACE(withButton ? "the Save button" : "Return");
            // Each window and each way of confirming gets its own file, b- for the button and k-
            // for Return, so a file written by one case cannot pass another's check.
            const std::string target =
                (fs::path(configHome) / (std::string(withButton ? "b-" : "k-") + c.window + ".png"))
                    .string();
            shown.clear();
            // The answer captures target and withButton by reference; both outlive the PressKey
            // call during which the answer runs.
            answer = [&](const ShownDialog &d) {
                TypeIntoDialog(d, target);
                if (withButton)
                    EXPECT_EQ(ClickDialogButton(d, "Save"), 0);
                else
                    PressDialogKey(d, DialogKey::Return);
            };
            // The menu-key modifier with 's' on the given control opens that window's save dialog,
            // and the answer runs inside this call.
            ASSERT_EQ(PressKey(c.panel, c.control, VAL_MENUKEY_MODIFIER | 's'), 0);
            ASSERT_EQ(shown.size(), 1u) << "one dialog, and no error after it";
            EXPECT_EQ(shown[0].kind, ShownDialog::FileSelect);
            EXPECT_EQ(shown[0].title, c.title);
            ASSERT_TRUE(fs::exists(target));
            // The PNG must have the window's picture size: the view's size for the view window,
            // the thumbnail control's size for the control window.
            const PictureSize size = ReadPng(target);
            EXPECT_EQ(size.width, c.pictureWidth);
            EXPECT_EQ(size.height, c.pictureHeight);
        }
        // Cancel and Esc leave without writing anything.
        for (const bool withButton : {false, true}) {
            shown.clear();
            answer = [&](const ShownDialog &d) {
                // A path is typed before leaving, so a file at that path would mean the typed name
                // was used even though the dialog was cancelled.
                TypeIntoDialog(d, (fs::path(configHome) / "never.png").string());
                if (withButton)
                    EXPECT_EQ(ClickDialogButton(d, "Cancel"), 0);
                else
                    PressDialogKey(d, DialogKey::Escape);
            };
            ASSERT_EQ(PressKey(c.panel, c.control, VAL_MENUKEY_MODIFIER | 's'), 0);
            EXPECT_EQ(shown.size(), 1u);
            EXPECT_FALSE(fs::exists(fs::path(configHome) / "never.png"));
        }
    }
}

TEST_F(DialogInputTest, TheWarningBoxClosesWithItsButtonAndWithReturnAndGivesTheDialogBack)
{
    struct Case {
        const char *what;
        std::function<void(const ShownDialog &)> close;
    } cases[] = {
        {"OK", [](const ShownDialog &d) { EXPECT_EQ(ClickDialogButton(d, "OK"), 0); }},
        {"Return", [](const ShownDialog &d) { PressDialogKey(d, DialogKey::Return); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // One byte described as 2 x 1 needs two bytes, so OK must raise the read-past-the-end
        // warning.
        OpenAndDescribe("one.raw", std::string(1, '\x2A'), 2, 1);
        shown.clear();
        bool closed = false;
        // closed is read inside the handler, right after the button or key, so it shows whether
        // that alone shut the box.
        answer = [&](const ShownDialog &d) {
            c.close(d);
            closed = !DialogIsOpen(d);
        };
        ASSERT_EQ(MouseClickCtrl(PnlProp, PROP_OK), 0);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, ShownDialog::Message);
        EXPECT_EQ(shown[0].title, "Warning !");
        EXPECT_EQ(shown[0].text,
                  "The width and height that you've set will try to read past the end of the "
                  "file !");
        EXPECT_TRUE(closed);
        // The warning does not accept the description, so the properties dialog stays shown.
        ASSERT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 1) << "the dialog stays";
        // The dialog takes typing and clicks again: a width that fits, then OK.
        shown.clear();
        // With no answer set, any further dialog would still be recorded and leave shown
        // non-empty.
        answer = nullptr;
        // A width of 1 with height 1 needs a single byte, which the file has.
        ASSERT_EQ(OperateCtrl(PnlProp, PROP_WIDTH, 1), 0);
        EXPECT_EQ(Width, 1u);
        ASSERT_EQ(MouseClickCtrl(PnlProp, PROP_OK), 0);
        EXPECT_TRUE(shown.empty()) << "no second warning";
        EXPECT_EQ(PanelAttr(PnlProp, ATTR_VISIBLE), 0) << "OK closed the dialog";
    }
}

}  // namespace
