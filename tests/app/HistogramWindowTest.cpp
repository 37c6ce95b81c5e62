// The histogram window: its menu command, close box and close button, the cycle of its three
// graphs, their help, its keys and its size.

#include <cstdint>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/HistogramWindow.h"
#include "app/ViewWindow.h"
#include "display/Buffers.h"
#include "display/Histograms.h"
#include "display/Thumbnail.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "filters/GraphicFilter.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

// The check mark of the histograms menu item, which the tests compare with 1 when the window is on
// and with 0 when it is off.
int Checked()
{
    return MenuItemAttr(MENU_HISTOGRAMS, ATTR_CHECKED);
}

// The histogram panel's title, which the cycle test expects to name whichever graph is in view.
std::string Title()
{
    return PanelTitle(PnlHist);
}

// The graph that is visible, or 0 when not exactly one is.
int VisibleGraph()
{
    int visible = 0, count = 0;
    for (int g : {HIST_THUMBNAIL, HIST_UNFILTERED, HIST_FILTERED})
        if (CtrlAttr(PnlHist, g, ATTR_VISIBLE) == 1) {
            visible = g;
            ++count;
        }
    // If two graphs are visible at once, the count of 2 gives 0, so a comparison with any graph id
    // fails instead of quietly taking the last visible one.
    return count == 1 ? visible : 0;
}

class HistogramWindowTest : public ProgramPanelsTest {
protected:
    void SetUp() override
    {
        ProgramPanelsTest::SetUp();
        HistVisible = 0;
        CurFilter1x1 = nullptr;
        AutoUpdate = 0;
        // As at start-up: the window is on the thumbnail's graph.
        HistMode = 2;
        // Stepping on from mode 2 lands on the thumbnail graph, which
        // ClicksCycleThroughTheThreeGraphs asserts before its first click.
        NextHistogram();
        ReadsSeen = 0;
        // Positioned raw reads are routed through CountReads, so ReadsSeen counts file reads from
        // zero in each test; the "built again" and "builds nothing" checks rest on this hook.
        RawPositionedRead = CountReads;
    }
    void TearDown() override
    {
        HistVisible = 0;
        CurFilter1x1 = nullptr;
        // The thumbnail buffer is freed and its sizes and ratios zeroed, so no test sees the
        // thumbnail another test allocated.
        ReleaseBuffer(ThumbBits);
        ThumbWidth = ThumbHeight = ThumbRowBytes = 0;
        ThumbRatioX = ThumbRatioY = 0;
        ProgramPanelsTest::TearDown();
    }
    // An open 8-bit file of 40 x 20 bytes, all 7, with a thumbnail of its own size.
    void OpenWithThumbnail()
    {
        const std::string path = WriteFile("hist.raw", 40 * 20, 7);
        ASSERT_EQ(OpenRawFile(path.c_str()), 0);
        ApplyPixelMode(8);
        Width = 40;
        Height = 20;
        GetTotSize();
        ThumbWidth = 40;
        ThumbHeight = 20;
        ThumbRatioX = ThumbRatioY = 1.0;
        ASSERT_EQ(AllocateThumbnail(), 1);
    }
};

TEST_F(HistogramWindowTest, TheMenuCommandShowsAndRebuildsThenHidesWithoutARebuild)
{
    OpenWithThumbnail();
    // The thumbnail histograms are cleared first, so the count checked below can only come from
    // the rebuild that the command starts.
    ThumbHistograms = {};
    NeedViewUpdate = 0;

    ASSERT_EQ(ChooseMenuItem(Menu, MENU_HISTOGRAMS), 0);
    EXPECT_EQ(HistVisible, 1);
    EXPECT_EQ(Checked(), 1);
    EXPECT_EQ(PanelAttr(PnlHist, ATTR_VISIBLE), 1);
    EXPECT_GT(ReadsSeen, 0) << "the thumbnail was built again";
    EXPECT_EQ(ThumbHistograms.grey[7], 40u * 20u) << "and its histograms counted";

    // The count is zeroed again, so the check below measures the second choice alone.
    ReadsSeen = 0;
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_HISTOGRAMS), 0);
    EXPECT_EQ(HistVisible, 0);
    EXPECT_EQ(Checked(), 0);
    EXPECT_EQ(PanelAttr(PnlHist, ATTR_VISIBLE), 0);
    EXPECT_EQ(ReadsSeen, 0) << "switching off builds nothing";
    EXPECT_EQ(VisibleGraph(), HIST_THUMBNAIL) << "the graph shown survives";
}

// Switching the window on rebuilds the view too, whatever AutoUpdate says.
TEST_F(HistogramWindowTest, SwitchingOnRebuildsTheView)
{
    OpenWithThumbnail();
    // The argument order is height then width, giving a view 20 wide and 10 tall. That is 200
    // pixels of value 7, the grey[7] count expected below; the size event lets the view take this
    // size.
    SetPanelSize(PnlView, 10, 20);
    cbp_View(PnlView, EVENT_PANEL_SIZE, nullptr, 0, 0);
    CreateView();  // the view as it stands, read once
    // With AutoUpdate off, any read counted below can only come from switching the histogram
    // window on.
    AutoUpdate = 0;
    ViewHistograms = {};
    ReadsSeen = 0;
    // SetUp left HistVisible at 0, so this call switches the window on rather than off.
    cbm_Histograms(0, 0, nullptr, 0);
    EXPECT_EQ(PanelAttr(PnlView, ATTR_VISIBLE), 1) << "every view build shows the view";
    EXPECT_GT(ReadsSeen, 0) << "the view is read again, so that its histograms are counted";
    EXPECT_EQ(ViewHistograms.grey[7], 20u * 10u);
    // The rebuild is expected to leave no view update pending.
    EXPECT_EQ(NeedViewUpdate, 0);
}

TEST_F(HistogramWindowTest, TheCloseBoxIsRefusedWhileTheStretchIsChosenTheButtonIsNot)
{
    struct Case {
        const char *name;
        Filter1x1Def *filter;
        bool closes;
    } cases[] = {
        {"no point filter", nullptr, true},
        {"the stretch", &FilterHistStretch, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CurFilter1x1 = c.filter;
        // Each case begins with the window shown. The first case closes it, so the toggle shows it
        // again for the second case.
        cbm_Histograms(0, 0, nullptr, 0);
        ASSERT_EQ(HistVisible, 1);
        ReadsSeen = 0;
        // The close event returns 0 whether it is refused or obeyed; only the visibility, the
        // check mark and HistVisible tell the two apart.
        EXPECT_EQ(cbp_Histograms(PnlHist, EVENT_CLOSE, nullptr, 0, 0), 0);
        EXPECT_EQ(HistVisible, c.closes ? 0 : 1);
        EXPECT_EQ(Checked(), c.closes ? 0 : 1);
        EXPECT_EQ(PanelAttr(PnlHist, ATTR_VISIBLE), c.closes ? 0 : 1);
        EXPECT_EQ(ReadsSeen, 0);
        if (!c.closes) {
            // The close button acts all the same; the filter stays chosen.
            ASSERT_EQ(ClickCtrl(PnlHist, HIST_CLOSE), 0);
            EXPECT_EQ(HistVisible, 0);
            EXPECT_EQ(Checked(), 0);
            EXPECT_EQ(PanelAttr(PnlHist, ATTR_VISIBLE), 0);
            // Only the window goes away; the point filter chosen before the click is still the
            // stretch.
            EXPECT_EQ(CurFilter1x1, &FilterHistStretch);
        }
    }
}

TEST_F(HistogramWindowTest, ClicksCycleThroughTheThreeGraphs)
{
    DisplayPanel(PnlHist);
    struct Step {
        int graph;
        const char *title;
    } steps[] = {
        {HIST_UNFILTERED, "View Histogram (pre-filter)"},
        {HIST_FILTERED, "View Histogram (post-filter)"},
        {HIST_THUMBNAIL, "Thumbnail Histogram"},
    };
    // The cycle starts from the thumbnail graph that SetUp selected.
    ASSERT_EQ(VisibleGraph(), HIST_THUMBNAIL);
    ASSERT_EQ(Title(), "Thumbnail Histogram");
    for (const Step &s : steps) {
        SCOPED_TRACE(s.title);
        // Each click on the graph in view moves to the next. Three clicks return to the thumbnail,
        // so the double-click loop below starts from the thumbnail too.
        ASSERT_EQ(ClickCtrl(PnlHist, VisibleGraph()), 0);
        EXPECT_EQ(VisibleGraph(), s.graph);
        EXPECT_EQ(Title(), s.title);
    }
    // A double click moves on as a click does, on any of the three.
    const std::pair<CtrlCallbackPtr, int> graphs[] = {
        {cb_HistT, HIST_UNFILTERED}, {cb_HistV, HIST_FILTERED}, {cb_HistF, HIST_THUMBNAIL}};
    // Each callback is called for the graph currently shown, and the pair names the graph that
    // must follow it; for example cb_HistT from the thumbnail gives the unfiltered graph.
    for (const auto &[callback, next] : graphs) {
        EXPECT_EQ(callback(PnlHist, VisibleGraph(), EVENT_LEFT_DOUBLE_CLICK, nullptr, 0, 0), 0);
        EXPECT_EQ(VisibleGraph(), next);
    }
    // Clicks and double clicks only cycle the graphs; none of them raises a help box.
    EXPECT_TRUE(ShownPopups().empty());
}

TEST_F(HistogramWindowTest, RightClicksAndCommitsShowTheGraphsHelp)
{
    DisplayPanel(PnlHist);
    struct Case {
        int graph;
        CtrlCallbackPtr callback;
        bool helpOnCommit;
        const char *title, *text;
    } cases[] = {
        {HIST_THUMBNAIL, cb_HistT, false, "Thumbnail Histogram Help",
         "This is the histogram window of the Thumbnail image.\nThe horizontal axis is the color, "
         "from black to white/red/green/blue/alpha.\nAnd the vertical axis is the density.\n\n"
         "Use the left click to display the View histogram."},
        {HIST_UNFILTERED, cb_HistV, true, "Unfiltered View Histogram",
         "This is the histogram window of the View window (before application of the filter).\n"
         "The horizontal axis is the color, from black to white/red/green/blue/alpha.\nAnd the "
         "vertical axis is the density.\n\nUse the left click to display the histogram of the "
         "filtered view.\nThe purple bars that you see show the limits of the histogram (0.5% "
         "tolerance)\nwhich are used by the [Filter][Histogram Stretch], the left one becomes "
         "black while\nthe right one becomes white."},
        {HIST_FILTERED, cb_HistF, true, "Filtered View Histogram Help",
         "This is the histogram window of the View window AFTER\nthe application of the selected "
         "filter (if any).\nThe horizontal axis is the color, from black to "
         "white/red/green/blue/alpha.\nAnd the vertical axis is the density.\n\nUse the left "
         "click to display the Thumbnail histogram."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        // Each case ends with NextHistogram, so the cases meet the thumbnail, unfiltered and
        // filtered graphs in cycle order.
        ASSERT_EQ(VisibleGraph(), c.graph);
        // Queues the answer for the help box that the right click raises.
        QueueMessageOk();
        ASSERT_EQ(RightClickCtrl(PnlHist, c.graph), 0);
        ASSERT_EQ(ShownPopups().size(), 1u);
        EXPECT_EQ(ShownPopups()[0].title, c.title);
        EXPECT_EQ(ShownPopups()[0].message, c.text);

        // A commit (a stretch cursor let go) helps on the view graphs only.
        if (c.helpOnCommit)
            QueueMessageOk();
        EXPECT_EQ(c.callback(PnlHist, c.graph, EVENT_COMMIT, nullptr, 0, 0), 0);
        ASSERT_EQ(ShownPopups().size(), c.helpOnCommit ? 2u : 1u);
        if (c.helpOnCommit) {
            EXPECT_EQ(ShownPopups()[1].title, c.title);
        }
        EXPECT_EQ(VisibleGraph(), c.graph) << "help does not cycle";

        ScriptPopups([](const std::string &failure) { ADD_FAILURE() << "popup: " << failure; });
        NextHistogram();
    }
}

TEST_F(HistogramWindowTest, RingKeysWalkOtherKeysAreLeft)
{
    DisplayPanel(PnlHist);
    // The 3D window is displayed as well, so the ring has a window after the histogram window to
    // move to.
    DisplayPanel(PnlOgl);
    struct Case {
        int key, result;
        int *active;
    } cases[] = {
        {VAL_MENUKEY_MODIFIER | VAL_TAB_VKEY, 1, &PnlOgl},
        {VAL_SHIFT_AND_MENUKEY | VAL_RIGHT_ARROW_VKEY, 1, &PnlOgl},
        {VAL_SHIFT_AND_MENUKEY | VAL_TAB_VKEY, 1, &PnlCtrl},
        {VAL_SHIFT_AND_MENUKEY | VAL_LEFT_ARROW_VKEY, 1, &PnlCtrl},
        {'o', 0, &PnlHist},
        {VAL_TAB_VKEY, 0, &PnlHist},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        // Every case starts from the histogram window as the active panel, so each expected panel
        // is one step from it.
        SetActivePanel(PnlHist);
        EXPECT_EQ(cbp_Histograms(PnlHist, EVENT_KEYPRESS, nullptr, c.key, 0), c.result);
        EXPECT_EQ(GetActivePanel(), *c.active);
    }
}

TEST_F(HistogramWindowTest, AResizeKeepsTwentyPixelsAndTheGraphsFillTheWindow)
{
    // The view window's size is recorded first, to show afterwards that resizing the histogram
    // window leaves it alone.
    int viewWidth = 0, viewHeight = 0;
    GetPanelAttribute(PnlView, ATTR_WIDTH, &viewWidth);
    GetPanelAttribute(PnlView, ATTR_HEIGHT, &viewHeight);
    struct Case {
        int width, height, widthAfter, heightAfter;
    } cases[] = {
        {15, 200, 20, 200}, {300, 10, 300, 20},   {5, 5, 20, 20},
        {20, 20, 20, 20},   {420, 260, 420, 260},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SetPanelSize(PnlHist, c.height, c.width);
        EXPECT_EQ(cbp_Histograms(PnlHist, EVENT_PANEL_SIZE, nullptr, 0, 0), 0);
        EXPECT_EQ(PanelAttr(PnlHist, ATTR_WIDTH), c.widthAfter);
        EXPECT_EQ(PanelAttr(PnlHist, ATTR_HEIGHT), c.heightAfter);
        // Every graph, shown or hidden, is expected to cover the whole window from its top-left
        // corner.
        for (int g : {HIST_THUMBNAIL, HIST_UNFILTERED, HIST_FILTERED}) {
            EXPECT_EQ(CtrlAttr(PnlHist, g, ATTR_WIDTH), c.widthAfter);
            EXPECT_EQ(CtrlAttr(PnlHist, g, ATTR_HEIGHT), c.heightAfter);
            EXPECT_EQ(CtrlAttr(PnlHist, g, ATTR_LEFT), 0);
            EXPECT_EQ(CtrlAttr(PnlHist, g, ATTR_TOP), 0);
        }
    }
    EXPECT_EQ(PanelAttr(PnlView, ATTR_WIDTH), viewWidth) << "the view window is not touched";
    EXPECT_EQ(PanelAttr(PnlView, ATTR_HEIGHT), viewHeight);
}

// The image-properties dialog's OK lays the histogram and 3D windows out at the sizes they hold:
// a size the program gives a window sends it no size event, so without the dialog's own layout
// the graphs and the plot would keep their old sizes.
TEST_F(HistogramWindowTest, APropertiesOkLaysTheGraphsAndThe3DPlotOutAtTheirWindowsSizes)
{
    OpenDescribed("first.raw", std::string(16 * 8, '\x40'), 8, 16);
    // The program sets these sizes without a size event, so the assertion below confirms that no
    // layout has happened yet.
    SetPanelSize(PnlHist, 150, 300);
    SetPanelSize(PnlOgl, 210, 260);
    ASSERT_NE(CtrlAttr(PnlHist, HIST_THUMBNAIL, ATTR_WIDTH), 300) << "no layout before the OK";
    // The second open goes through the properties dialog's OK, whose own layout is what the checks
    // below observe.
    OpenDescribed("second.raw", std::string(64 * 48, '\x40'), 8, 64);
    for (int g : {HIST_THUMBNAIL, HIST_UNFILTERED, HIST_FILTERED}) {
        EXPECT_EQ(CtrlAttr(PnlHist, g, ATTR_WIDTH), 300);
        EXPECT_EQ(CtrlAttr(PnlHist, g, ATTR_HEIGHT), 150);
    }
    // The plot stretches from its left and top edges to the window's edges; a plot whose left edge
    // sits at L gets a width of 260 − L.
    EXPECT_EQ(CtrlAttr(PnlOgl, OGL_PLOT, ATTR_WIDTH), 260 - CtrlAttr(PnlOgl, OGL_PLOT, ATTR_LEFT));
    EXPECT_EQ(CtrlAttr(PnlOgl, OGL_PLOT, ATTR_HEIGHT), 210 - CtrlAttr(PnlOgl, OGL_PLOT, ATTR_TOP));
}

}  // namespace
