// The Filters menu chosen with the mouse: the check marks, the current records, the filters
// reaching the view at its next build and only then, the histogram stretch showing its window,
// the custom items opening their dialogs; on a small real file, with the real builders.

#include <string>
#include <utility>
#include <vector>

#include "AppTestSupport.h"
#include "app/Commands.h"
#include "app/FilterCommands.h"
#include "app/FilterPopups.h"
#include "display/Buffers.h"
#include "display/Histograms.h"
#include "display/Thumbnail.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "engine/Geometry.h"
#include "filters/GraphicFilter.h"
#include "platform/testing/MenuInput.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/CustomFilterIds.h"
#include "resources/TessaviewIds.h"

namespace {

void ResetFilterChoices()
{
    CurFilter1x1 = nullptr;
    CurFilter1C = nullptr;
    CurFilter3x3 = nullptr;
    CurFilter5x5 = nullptr;
    Filter1x1Item = Filter1CItem = Filter3x3Item = Filter5x5Item = 0;
    HistVisible = 0;
}

// One submenu: its first item and table.
struct Submenu {
    const char *name;
    int *first;
    int count;
    void *const *records;
    void *const *current;
    const void *custom;
};
const Submenu Submenus[] = {
    {"1x1", &Filter1x1FirstItem, NbFilters1x1, reinterpret_cast<void *const *>(Filters1x1),
     reinterpret_cast<void *const *>(&CurFilter1x1), &FilterCustom1x1},
    {"Channel", &Filter1CFirstItem, NbFilters1C, reinterpret_cast<void *const *>(Filters1C),
     reinterpret_cast<void *const *>(&CurFilter1C), &FilterCustom1C},
    {"3x3", &Filter3x3FirstItem, NbFilters3x3, reinterpret_cast<void *const *>(Filters3x3),
     reinterpret_cast<void *const *>(&CurFilter3x3), &FilterCustom3x3},
    {"5x5", &Filter5x5FirstItem, NbFilters5x5, reinterpret_cast<void *const *>(Filters5x5),
     reinterpret_cast<void *const *>(&CurFilter5x5), &FilterCustom5x5},
};

// A 20 x 5 RGB file, black but for pixel (2, 2), (130, 65, 26), opened, described and shown at
// 1:1. (An image narrower than 20 pixels would narrow the control window, and its menu bar.)
class FilterCommandsTest : public ProgramPanelsTest {
protected:
    void SetUp() override
    {
        ProgramPanelsTest::SetUp();
        ResetFilterChoices();
        ResetView();
        CreateFilterMenus();
        std::string bytes(300, '\0');
        bytes[126] = static_cast<char>(130);
        bytes[127] = 65;
        bytes[128] = 26;
        path = OpenInDialog("centre.raw", bytes, 24, 20);
        ASSERT_EQ(Height, 5u);
        ASSERT_EQ(ClickCtrl(PnlProp, PROP_OK), 0);
        ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
        ASSERT_EQ(ViewWidth, 20u);
        ASSERT_EQ(ViewHeight, 5u);
        ASSERT_EQ(Pixel(2, 2), 0x82411A) << "the view before any filter";
        RawPositionedRead = CountReads;
        ReadsSeen = 0;
    }
    void TearDown() override
    {
        ResetFilterChoices();
        AutoUpdate = 0;
        ProgramPanelsTest::TearDown();
    }

    // The item of the submenu's record i, checked against the record's name.
    static int Item(const Submenu &s, int i)
    {
        const int id = *s.first + i;
        char name[64] = "";
        GetMenuBarAttribute(Menu, id, ATTR_ITEM_NAME, name);
        const char *expected = *reinterpret_cast<const char *const *>(s.records[i]);
        EXPECT_STREQ(name, expected) << "item " << i;
        return id;
    }
    static int Pixel(int x, int y) { return CanvasPixel(PnlView, VIEW_CANVAS, x, y); }
    std::string path;
};

TEST_F(FilterCommandsTest, TheCheckMovesAndTheRecordBecomesCurrentWithoutARebuild)
{
    AutoUpdate = 1;  // a choice rebuilds nothing, even so
    for (const Submenu &s : Submenus) {
        SCOPED_TRACE(s.name);
        const int first = *s.first;
        const int second = Item(s, 1), third = Item(s, 2);
        EXPECT_EQ(MenuItemAttr(first, ATTR_CHECKED), 1) << "the first item is checked at start";
        EXPECT_EQ(*s.current, nullptr);

        ASSERT_EQ(ClickMenuItem(Menu, second), 0);
        EXPECT_EQ(*s.current, s.records[1]);
        EXPECT_EQ(MenuItemAttr(first, ATTR_CHECKED), 0);
        EXPECT_EQ(MenuItemAttr(second, ATTR_CHECKED), 1);

        ASSERT_EQ(ClickMenuItem(Menu, third), 0);
        EXPECT_EQ(*s.current, s.records[2]);
        EXPECT_EQ(MenuItemAttr(second, ATTR_CHECKED), 0);
        EXPECT_EQ(MenuItemAttr(third, ATTR_CHECKED), 1);

        ASSERT_EQ(ClickMenuItem(Menu, first), 0);
        EXPECT_EQ(*s.current, s.records[0]);
        EXPECT_EQ(MenuItemAttr(third, ATTR_CHECKED), 0);
        EXPECT_EQ(MenuItemAttr(first, ATTR_CHECKED), 1);
        for (int i = 1; i < s.count; i++)
            EXPECT_EQ(MenuItemAttr(*s.first + i, ATTR_CHECKED), 0) << "one check per submenu";
    }
    EXPECT_EQ(ReadsSeen, 0);
    EXPECT_EQ(NeedViewUpdate, 0);
    EXPECT_EQ(Pixel(2, 2), 0x82411A) << "the view as it was";
}

// Each submenu's filter shows at the next build, which filters the kept pixels without reading
// the file; its first item takes the filter off again.
TEST_F(FilterCommandsTest, AChosenFilterShowsAtTheNextBuild)
{
    struct Case {
        const Submenu &submenu;
        int item;
        int centre, beside, corner;  // pixels (2, 2), (1, 2) and (0, 0)
    } cases[] = {
        {Submenus[0], 1, 0x7DBEE5, 0xFFFFFF, 0xFFFFFF},   // Negative
        {Submenus[1], 2, 0x411A82, 0x000000, 0x000000},   // GBR -> RGB
        {Submenus[2], 1, 0x32190A, 0x0A0502, 0x000000},   // Smoothen: 5 x centre / 13 and 1 / 13
        {Submenus[3], 14, 0x050201, 0x000000, 0x000000},  // Blur: no full 5 x 5 around (1, 2)
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.submenu.name);
        ASSERT_EQ(ClickMenuItem(Menu, Item(c.submenu, c.item)), 0);
        EXPECT_EQ(Pixel(2, 2), 0x82411A) << "not before the next build";
        ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
        EXPECT_EQ(Pixel(2, 2), c.centre);
        EXPECT_EQ(Pixel(1, 2), c.beside);
        EXPECT_EQ(Pixel(0, 0), c.corner);
        ASSERT_EQ(ClickMenuItem(Menu, *c.submenu.first), 0);
        ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
        EXPECT_EQ(Pixel(2, 2), 0x82411A) << "the first item is no filter";
        EXPECT_EQ(Pixel(0, 0), 0x000000);
    }
    EXPECT_EQ(ReadsSeen, 0) << "the filters work on the pixels already read";
}

// The stretch needs the view's histograms: chosen while their window is hidden, it shows the
// window, which rebuilds both pictures with the histograms counted and the stretch's bars set;
// chosen again while the window is shown, it rebuilds nothing.
TEST_F(FilterCommandsTest, TheHistogramStretchShowsAHiddenHistogramWindow)
{
    const int stretch = Item(Submenus[0], 6);
    ASSERT_EQ(PanelAttr(PnlHist, ATTR_VISIBLE), 0);
    ASSERT_EQ(ClickMenuItem(Menu, stretch), 0);
    EXPECT_EQ(CurFilter1x1, &FilterHistStretch);
    EXPECT_EQ(HistVisible, 1);
    EXPECT_EQ(PanelAttr(PnlHist, ATTR_VISIBLE), 1);
    EXPECT_EQ(MenuItemAttr(MENU_HISTOGRAMS, ATTR_CHECKED), 1);
    EXPECT_GT(ReadsSeen, 0) << "the thumbnail and the view were read again";
    EXPECT_EQ(NeedViewUpdate, 0);
    EXPECT_EQ(ViewHistograms.grey[0], 99u) << "the view's histograms were counted";
    EXPECT_EQ(CtrlAttr(PnlHist, HIST_UNFILTERED, ATTR_NUM_CURSORS), 2);

    ReadsSeen = 0;
    ASSERT_EQ(ClickMenuItem(Menu, Item(Submenus[0], 1)), 0);
    ASSERT_EQ(ClickMenuItem(Menu, stretch), 0);
    EXPECT_EQ(ReadsSeen, 0) << "the window was shown already";
    EXPECT_EQ(HistVisible, 1);
}

// Each custom item chosen in the menu opens its dialog, whose loop the choice waits for; the
// values confirmed there reach the view at the next build and not before, AutoUpdate or not.
TEST_F(FilterCommandsTest, TheCustomItemsOpenTheirDialogsAndTheValuesShowAtTheNextBuild)
{
    const Filter1x1Def saved1x1 = FilterCustom1x1;
    const Filter1CDef saved1C = FilterCustom1C;
    const Filter3x3Def saved3x3 = FilterCustom3x3;
    const Filter5x5Def saved5x5 = FilterCustom5x5;
    AutoUpdate = 1;
    struct Case {
        const Submenu &submenu;
        const int *panel;
        std::vector<std::pair<int, int>> entries;  // control, value
        int centre;                                // pixel (2, 2) afterwards, from (130, 65, 26)
    } cases[] = {
        {Submenus[0], &PnlFilter1x1, {{FILTER1X1_MULT, 2}, {FILTER1X1_BIAS, -10}}, 0xFA782A},
        // New red = old green, new blue = old red.
        {Submenus[1],
         &PnlFilter1C,
         {{FILTER1C_R_FROM_R, 0},
          {FILTER1C_R_FROM_G, 1},
          {FILTER1C_B_FROM_B, 0},
          {FILTER1C_B_FROM_R, 1}},
         0x414182},
        {Submenus[2], &PnlFilter3x3, {{FILTER3X3_MAT_CC, 1}, {FILTER3X3_BIAS, 100}}, 0xE6A57E},
        {Submenus[3], &PnlFilter5x5, {{FILTER5X5_MAT_33, 0}, {FILTER5X5_BIAS, 7}}, 0x070707},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.submenu.name);
        const int custom = Item(c.submenu, c.submenu.count - 1);
        EXPECT_EQ(MenuItemAttr(custom, ATTR_DIMMED), 0);
        int depth = 0, visible = 0;
        RunInNextLoopForTesting([&] {
            depth = UserInterfaceLoopDepth();
            visible = PanelAttr(*c.panel, ATTR_VISIBLE);
            for (const auto &[control, value] : c.entries)
                ASSERT_EQ(OperateCtrl(*c.panel, control, value), 0);
            ASSERT_EQ(ClickCtrl(*c.panel, 40), 0);
        });
        ASSERT_EQ(ClickMenuItem(Menu, custom), 0);
        EXPECT_EQ(depth, 1) << "the dialog ran a loop of its own";
        EXPECT_EQ(visible, 1);
        EXPECT_EQ(PanelAttr(*c.panel, ATTR_VISIBLE), 0);
        EXPECT_EQ(*c.submenu.current, c.submenu.custom);
        EXPECT_EQ(MenuItemAttr(custom, ATTR_CHECKED), 1);
        EXPECT_EQ(ReadsSeen, 0) << "no rebuild on the choice";
        EXPECT_EQ(Pixel(2, 2), 0x82411A) << "not before the next build";
        ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
        EXPECT_EQ(Pixel(2, 2), c.centre);
        ASSERT_EQ(ClickMenuItem(Menu, *c.submenu.first), 0);
        ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_REDRAW), 0);
    }
    EXPECT_EQ(ReadsSeen, 0) << "the filters work on the pixels already read";
    // The channel dialog offered no alpha on this 24-bit picture.
    EXPECT_EQ(CtrlAttr(PnlFilter1C, FILTER1C_A_FROM_A, ATTR_DIMMED), 1);
    EXPECT_EQ(CtrlAttr(PnlFilter1C, FILTER1C_R_FROM_A, ATTR_DIMMED), 1);
    EXPECT_EQ(CtrlAttr(PnlFilter1C, FILTER1C_R_FROM_G, ATTR_DIMMED), 0);
    FilterCustom1x1 = saved1x1;
    FilterCustom1C = saved1C;
    FilterCustom3x3 = saved3x3;
    FilterCustom5x5 = saved5x5;
}

// A custom item whose dialog cannot be loaded (CustomFilter.uir damaged, or lacking the dialog's
// panel) says which file in a message box and leaves the submenu as it was: the check on the
// item chosen before, that item's record current. Once the file is sound, the next choice of the
// item loads the dialog.
TEST_F(FilterCommandsTest, ACustomItemWhoseDialogCannotBeLoadedNamesTheFileAndChangesNothing)
{
    const int *const panels[] = {&PnlFilter1x1, &PnlFilter1C, &PnlFilter3x3, &PnlFilter5x5};
    const char *const damages[] = {"{ not a resource file", R"({"panels": []})"};
    for (const char *damage : damages) {
        for (std::size_t k = 0; k < std::size(Submenus); ++k) {
            const Submenu &s = Submenus[k];
            SCOPED_TRACE(std::string(s.name) + " with " + damage);
            // The dialog not loaded yet, as at the first opening.
            int &panel = const_cast<int &>(*panels[k]);
            const int loaded = panel;
            panel = 0;
            const int second = Item(s, 1), custom = Item(s, s.count - 1);
            ASSERT_EQ(ClickMenuItem(Menu, second), 0);
            const std::size_t shown = ShownPopups().size();
            QueueMessageOk();
            {
                ResourceFileStandIn damaged("CustomFilter.uir", damage);
                ASSERT_EQ(ClickMenuItem(Menu, custom), 0);
            }
            ASSERT_EQ(ShownPopups().size(), shown + 1);
            EXPECT_EQ(ShownPopups().back().title, "Error");
            EXPECT_EQ(ShownPopups().back().message, "File CustomFilter.uir missing !");
            EXPECT_EQ(*s.current, s.records[1]) << "the filter chosen before";
            EXPECT_EQ(MenuItemAttr(second, ATTR_CHECKED), 1);
            EXPECT_EQ(MenuItemAttr(custom, ATTR_CHECKED), 0);
            EXPECT_EQ(MenuItemAttr(*s.first, ATTR_CHECKED), 0);
            EXPECT_EQ(panel, 0) << "the next opening tries again";

            // With the file sound again the dialog opens; its Cancel keeps the custom choice.
            RunInNextLoopForTesting([&] { ASSERT_EQ(ClickCtrl(panel, FILTER1X1_CANCEL), 0); });
            ASSERT_EQ(ClickMenuItem(Menu, custom), 0);
            EXPECT_GT(panel, 0);
            EXPECT_EQ(*s.current, s.custom);
            EXPECT_EQ(MenuItemAttr(custom, ATTR_CHECKED), 1);
            EXPECT_EQ(MenuItemAttr(second, ATTR_CHECKED), 0);
            ASSERT_EQ(ClickMenuItem(Menu, *s.first), 0);
            if (loaded > 0) {
                DiscardPanel(panel);
                panel = loaded;
            }
        }
    }
    EXPECT_EQ(NeedViewUpdate, 0);
    EXPECT_EQ(Pixel(2, 2), 0x82411A) << "the view as it was";
}

}  // namespace
