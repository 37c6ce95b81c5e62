// What the graph-properties dialog is built from: tab sheets of child panels, the font box
// and callbacks chained in front of a control's own.

#include "PlatformTestSupport.h"

#include "platform/testing/TestResponder.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <vector>

namespace {

class DialogTest : public LoadedPanelTest {
protected:
    DialogTest() : LoadedPanelTest(6) {}
    // A reference bound to the base's panel member, so it reads whatever handle the base holds
    // there and not a copy taken when the fixture was built.
    const int &dialog = panel;
};

TEST_F(DialogTest, ACanvasBecomesTabSheetsOfChildPanels)
{
    // Converting canvas 2 is expected to give back the tab control's id, which here is the
    // canvas's own id 2; every later EasyTab call addresses the sheets through it.
    const int tabs = EasyTab_ConvertFromCanvas(dialog, 2);
    ASSERT_EQ(tabs, 2);
    int general = 0, cursors = 0;
    ASSERT_EQ(
        EasyTab_LoadPanels(dialog, tabs, 1, TestUir().c_str(), {{7, &general}, {8, &cursors}}), 0);
    ASSERT_GT(general, 0);
    ASSERT_GT(cursors, 0);
    int parent = 0;
    GetPanelAttribute(general, ATTR_PANEL_PARENT, &parent);
    EXPECT_EQ(parent, dialog);
    auto *widget = static_cast<QTabWidget *>(CtrlWidgetForTesting(dialog, tabs));
    ASSERT_NE(widget, nullptr);
    ASSERT_EQ(widget->count(), 2);
    EXPECT_EQ(widget->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(widget->tabText(1), QStringLiteral("Cursors"));
    // The tab control holds the largest sheet.
    int w = 0, h = 0;
    GetCtrlAttribute(dialog, tabs, ATTR_WIDTH, &w);
    GetCtrlAttribute(dialog, tabs, ATTR_HEIGHT, &h);
    // Checked as lower bounds, so any room the tab strip takes on top of the sheets does not fail
    // the test.
    EXPECT_GE(w, 260);
    EXPECT_GE(h, 160);
    int style = 0;
    GetCtrlAttribute(dialog, tabs, ATTR_CTRL_STYLE, &style);
    EXPECT_EQ(style, CTRL_TAB);
    // Switching sheets.
    int active = 0;
    EasyTab_GetAttribute(dialog, tabs, ATTR_EASY_TAB_ACTIVE_PANEL, &active);
    // With no sheet chosen yet, the first one loaded is expected to be the active sheet.
    EXPECT_EQ(active, general);
    ASSERT_EQ(EasyTab_SetAttribute(dialog, tabs, ATTR_EASY_TAB_ACTIVE_PANEL, cursors), 0);
    EasyTab_GetAttribute(dialog, tabs, ATTR_EASY_TAB_ACTIVE_PANEL, &active);
    EXPECT_EQ(active, cursors);
    EXPECT_EQ(widget->currentIndex(), 1);
    // The dialog is not one of its own sheets, so naming it as the active sheet is refused with
    // UIEBadPanelHandle.
    EXPECT_EQ(EasyTab_SetAttribute(dialog, tabs, ATTR_EASY_TAB_ACTIVE_PANEL, dialog),
              UIEBadPanelHandle);
    // The active sheet is the only attribute, for setting and reading alike.
    EXPECT_EQ(EasyTab_SetAttribute(dialog, tabs, ATTR_WIDTH, general), UIEInvalidAttribute);
    EXPECT_EQ(EasyTab_GetAttribute(dialog, tabs, ATTR_WIDTH, &active), UIEInvalidAttribute);
    // Checked again to show that the refused calls left the selection on the second sheet.
    EXPECT_EQ(widget->currentIndex(), 1);
    // The sheets' controls work as on any panel: values in code, clicks from the user.
    ASSERT_EQ(SetCtrlVal(general, 2, 480), 0);
    int height = 0;
    GetCtrlVal(general, 2, &height);
    EXPECT_EQ(height, 480);
    DisplayPanel(dialog);
    SetActivePanel(dialog);
    // The simulated click only reaches a shown widget, so the dialog is displayed and the test
    // waits for its window to be exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget->window()));
    auto *button = static_cast<QPushButton *>(CtrlWidgetForTesting(cursors, 2));
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    const auto commits = Rec().Of('c', EVENT_COMMIT);
    ASSERT_EQ(commits.size(), 1u);
    // The commit names the sheet, not the dialog, so a callback on a sheet's control sees the
    // child panel's handle.
    EXPECT_EQ(commits[0].panel, cursors);
    EXPECT_EQ(commits[0].control, 2);
    // Only a child panel of the dialog can be a sheet, and only a canvas becomes tabs.
    const int stray = LoadPanel(0, TestUir().c_str(), 7);
    // A top-level panel is no child of the dialog, so it is refused as a sheet, then discarded so
    // it does not outlive the test.
    EXPECT_EQ(EasyTab_AddPanels(dialog, tabs, 1, {stray}), UIEBadPanelHandle);
    DiscardPanel(stray);
    // Control 3 is no canvas, and tabs has already been converted, so both are refused as the
    // wrong type.
    EXPECT_EQ(EasyTab_ConvertFromCanvas(dialog, 3), UIEWrongType);
    EXPECT_EQ(EasyTab_ConvertFromCanvas(dialog, tabs), UIEWrongType);
}

TEST_F(DialogTest, TheFontBoxEditsTheStyleInPlace)
{
    FontChoice chosen;
    chosen.bold = 1;
    chosen.italic = 1;
    chosen.underline = 0;
    chosen.strikeOut = 1;
    chosen.color = 0x123456;
    chosen.pointSize = 60;  // beyond the box's range
    QueueFontChoice(1, chosen);
    // Every output starts at a value unlike the queued choice, so each one can be seen to change;
    // size 12 and underline 1 are also what the popup should show.
    int bold = 0, underline = 1, strike = 0, italic = 0, color = VAL_BLACK, size = 12;
    ASSERT_EQ(FontSelectPopup("Select Tab Font", "Sample Text", 0, nullptr, &bold, &underline,
                              &strike, &italic, nullptr, &color, &size, 2, 48, 1, 1),
              1);
    EXPECT_EQ(bold, 1);
    EXPECT_EQ(underline, 0);
    EXPECT_EQ(strike, 1);
    EXPECT_EQ(italic, 1);
    EXPECT_EQ(color, 0x123456);
    // The queued 60 is above the maximum of 48 passed in, so the size returned is held to 48.
    EXPECT_EQ(size, 48);
    ASSERT_EQ(ShownPopups().size(), 1u);
    const PopupRequest &asked = ShownPopups()[0];
    EXPECT_EQ(asked.kind, PopupRequest::Font);
    EXPECT_EQ(asked.title, "Select Tab Font");
    EXPECT_EQ(asked.message, "Sample Text");
    EXPECT_EQ(asked.minPointSize, 2);
    EXPECT_EQ(asked.maxPointSize, 48);
    EXPECT_TRUE(asked.defaultFontButton);
    EXPECT_FALSE(asked.editTypeface);  // no typeface passed: none offered
    EXPECT_EQ(asked.pointSize, 12);    // the style shown is the one passed in
    EXPECT_EQ(asked.underline, 1);
    // Cancel leaves everything as it was.
    QueueFontChoice(0, chosen);
    bold = 0;
    size = 9;
    EXPECT_EQ(FontSelectPopup("Select Tab Font", "Sample Text", 0, nullptr, &bold, nullptr, nullptr,
                              nullptr, nullptr, nullptr, &size, 2, 48, 1, 1),
              0);
    EXPECT_EQ(bold, 0);
    EXPECT_EQ(size, 9);
    // A typeface, when passed, comes back too.
    chosen.typeface = "DejaVu Serif";
    QueueFontChoice(1, chosen);
    std::string face = "DejaVu Sans";
    EXPECT_EQ(FontSelectPopup("Font", "Abc", 0, &face, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, 2, 48, 0, 0),
              1);
    EXPECT_EQ(face, "DejaVu Serif");
    // A minimum of 10 above a maximum of 5 is refused with UIEBadAttributeValue.
    EXPECT_EQ(FontSelectPopup("Font", "Abc", 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, 10, 5, 0, 0),
              UIEBadAttributeValue);
    // Three answers were queued and three popups shown, so none may be left over.
    EXPECT_EQ(UnusedPopupAnswers(), 0);
}

// State shared by the two test callbacks: calls logs one "who:data:event" entry per call in order,
// and swallow is what Ours returns for a commit.
struct Chained {
    std::vector<std::string> calls;
    int swallow = 0;
};
// Global because the callbacks are plain function pointers and cannot capture a test's locals.
Chained g_chain;

// Returns swallow only for EVENT_COMMIT, so every other event goes on down the chain; data must
// point at a NUL-terminated string.
int Ours(int, int, int event, void *data, int, int)
{
    g_chain.calls.push_back(std::string("ours:") + static_cast<const char *>(data) + ":"
                            + std::to_string(event));
    return event == EVENT_COMMIT ? g_chain.swallow : 0;
}
int Theirs(int, int, int event, void *data, int, int)
{
    g_chain.calls.push_back(std::string("theirs:") + static_cast<const char *>(data) + ":"
                            + std::to_string(event));
    return 0;
}

TEST_F(DialogTest, ChainedCallbacksRunFirstAndMaySwallow)
{
    // Static so the pointers handed over as callback data stay valid as long as the callbacks
    // might read them.
    static char mine[] = "state", other[] = "second", original[] = "button";
    // Reset so calls and swallow left by an earlier run do not leak in.
    g_chain = Chained{};
    ASSERT_EQ(InstallCtrlCallback(dialog, 3, Theirs, original), 0);
    ASSERT_EQ(ChainCtrlCallback(dialog, 3, Ours, mine, "Modifying the Graph"), 0);
    // A second chain under a name already in use is refused, and the data stored under that name
    // stays mine.
    EXPECT_EQ(ChainCtrlCallback(dialog, 3, Ours, other, "Modifying the Graph"),
              UIEBadAttributeValue);
    void *data = nullptr;
    ASSERT_EQ(GetChainedCallbackData(dialog, 3, "Modifying the Graph", &data), 0);
    EXPECT_EQ(data, mine);
    DisplayPanel(dialog);
    SetActivePanel(dialog);
    auto *button = static_cast<QWidget *>(CtrlWidgetForTesting(dialog, 3));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(button->window()));
    QTest::mouseClick(button, Qt::LeftButton);
    // One click gives a left click, then a commit; for each of them the chained callback runs
    // before the button's own.
    EXPECT_EQ(g_chain.calls, (std::vector<std::string>{"ours:state:3", "theirs:button:3",
                                                       "ours:state:1", "theirs:button:1"}));
    // Swallowed: the original does not see the commit.
    g_chain.calls.clear();
    g_chain.swallow = 1;
    QTest::mouseClick(button, Qt::LeftButton);
    // With swallow set, Ours returns 1 for the commit alone, so only the original's commit entry
    // is missing.
    EXPECT_EQ(g_chain.calls,
              (std::vector<std::string>{"ours:state:3", "theirs:button:3", "ours:state:1"}));
    // The last one chained runs first.
    g_chain.calls.clear();
    g_chain.swallow = 0;
    // Chained under another name, the second callback is accepted and runs ahead of the first.
    ASSERT_EQ(ChainCtrlCallback(dialog, 3, Ours, other, "Another"), 0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(g_chain.calls,
              (std::vector<std::string>{"ours:second:3", "ours:state:3", "theirs:button:3",
                                        "ours:second:1", "ours:state:1", "theirs:button:1"}));
    // Unchained, only the original is left.
    g_chain.calls.clear();
    ASSERT_EQ(UnchainCtrlCallback(dialog, 3, "Modifying the Graph"), 0);
    ASSERT_EQ(UnchainCtrlCallback(dialog, 3, "Another"), 0);
    // That name is already gone, so a second removal is refused.
    EXPECT_EQ(UnchainCtrlCallback(dialog, 3, "Another"), UIEBadAttributeValue);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(g_chain.calls, (std::vector<std::string>{"theirs:button:3", "theirs:button:1"}));
}

}  // namespace
