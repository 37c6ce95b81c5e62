// The waypoint window and its commands driven as a person would: adding waypoints on the view,
// editing them in the table, the two colours, saving and loading list files, the offer to save on
// every way out, and the window's layout.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "DegreesView.h"
#include "app/ControlWindow.h"
#include "app/Settings.h"
#include "app/ViewWindow.h"
#include "app/WaypointWindow.h"
#include "display/Box.h"
#include "display/Overlays.h"
#include "display/View.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "geo/Grid.h"
#include "geo/Waypoints.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int TableRows()
{
    return TableRowCount(PnlWP, WP_TABLE);
}

std::string Cell(int column, int row)
{
    UiValue v;
    GetTableCellValue(PnlWP, WP_TABLE, MakePoint(column, row), v);
    return v.kind == UiValue::Text ? v.text : std::to_string(v.number);
}

class WaypointWindowTest : public DegreesViewTest {
protected:
    void SetUp() override
    {
        DegreesViewTest::SetUp();
        OpenDegreesView();
        CreateView();
    }
    void TearDown() override
    {
        SetKeyStateForTesting(-1);
        DegreesViewTest::TearDown();
    }
    // A left click on the view with Alt, Shift and Ctrl held.
    static void AddAt(int x, int y)
    {
        SetKeyStateForTesting(1 | 2 | 4);
        cb_View(PnlView, VIEW_CANVAS, EVENT_LEFT_CLICK, nullptr, y, x);
        SetKeyStateForTesting(-1);
    }
    static int Question()
    {
        int asked = 0;
        for (const PopupRequest &r : ShownPopups())
            asked += r.title == "Save current waypoints ?";
        return asked;
    }
    static void ExpectQuestion(const PopupRequest &r)
    {
        EXPECT_EQ(r.kind, PopupRequest::Confirm);
        EXPECT_EQ(r.title, "Save current waypoints ?");
        EXPECT_EQ(r.message,
                  "You have changed the current waypoint list,\nWould you like to save it ?");
    }
};

}  // namespace

TEST_F(WaypointWindowTest, AddingAWaypointOpensTheWindowWithTheStoredColoursAndListsIt)
{
    WT_RegWriteULong(HKEY_CURRENT_USER, RegKeyPath(RegPath), "WaypointColor", 0x0000FF, 1);
    WT_RegWriteULong(HKEY_CURRENT_USER, RegKeyPath(RegPath), "WaypointBcgColor", 0xFF0000, 1);
    AddAt(100, 50);
    ASSERT_EQ(WaypointList.size(), 1u);
    EXPECT_EQ(WaypointList[0].LatLon, 0);
    EXPECT_EQ(WaypointList[0].X, 100);
    EXPECT_EQ(WaypointList[0].Y, 50);
    EXPECT_EQ(WaypointList[0].Label, "WayPoint001");
    EXPECT_EQ(WaypointsShown, 1);
    EXPECT_EQ(WaypointsChanged, 1);
    EXPECT_EQ(PanelAttr(PnlWP, ATTR_VISIBLE), 1);
    EXPECT_EQ(MenuItemAttr(MENU_WAYPOINTS, ATTR_CHECKED), 1);
    EXPECT_EQ(WaypointColor, 0x0000FF);
    EXPECT_EQ(WaypointBcgColor, 0xFF0000);
    EXPECT_EQ(CtrlVal(PnlWP, WP_COLOR), 0x0000FF);
    EXPECT_EQ(CtrlVal(PnlWP, WP_BCG_COLOR), 0xFF0000);
    ASSERT_EQ(TableRows(), 1);
    EXPECT_EQ(Cell(4, 1), "WayPoint001");
    Point active{0, 0};
    GetActiveTableCell(PnlWP, WP_TABLE, &active);
    EXPECT_EQ(active.x, 4);
    EXPECT_EQ(active.y, 1);
    // Without AutoUpdate the marker is drawn over the picture.
    EXPECT_EQ(ViewPixel(100, 50), 0x0000FF);
    EXPECT_EQ(NeedViewUpdate, 1);

    // With the grid active the next one is placed by latitude/longitude.
    ActivateDegreesGrid();
    AddAt(300, 58);  // the pixel's upper-left corner: longitude 43.5, latitude 70.5
    ASSERT_EQ(WaypointList.size(), 2u);
    EXPECT_EQ(WaypointList[1].LatLon, 1);
    EXPECT_NEAR(WaypointList[1].Lat, 70.5, 1e-9);
    EXPECT_NEAR(WaypointList[1].Lon, 43.5, 1e-9);
    EXPECT_EQ(WaypointList[1].Label, "WayPoint002");
    EXPECT_EQ(TableRows(), 2);
    GetActiveTableCell(PnlWP, WP_TABLE, &active);
    EXPECT_EQ(active.y, 2);

    // The colours are read again at every opening; AutoUpdate rebuilds the view.
    WT_RegWriteULong(HKEY_CURRENT_USER, RegKeyPath(RegPath), "WaypointColor", 0x00FFFF, 1);
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_WAYPOINTS), 0);
    EXPECT_EQ(WaypointColor, 0x00FFFF);
    AutoUpdate = 1;
    AddAt(10, 10);
    EXPECT_EQ(NeedViewUpdate, 0);
    EXPECT_EQ(ViewPixel(100, 50), 0x00FFFF);
}

TEST_F(WaypointWindowTest, ANewWaypointsLabelIsTypedOverWithTheKeyboard)
{
    // The person clicks in the view window, which is then the one in front; the keys typed
    // next go to whichever window the click left active.
    ASSERT_EQ(ActivatePanelWindow(PnlView), 0);
    ASSERT_EQ(ClickCtrlAt(PnlView, VIEW_CANVAS, 100, 50, false, 1 | 2 | 4), 0);
    ASSERT_EQ(WaypointList.size(), 1u);
    EXPECT_EQ(GetActiveCtrl(PnlWP), WP_TABLE) << "the table holds the window's keyboard focus";
    // Typed as it comes, over the old label; no button is pressed (a popup would fail the test).
    ASSERT_EQ(TypeIntoActiveWindow("Home base\n"), 0);
    EXPECT_EQ(WaypointList[0].Label, "Home base");
    EXPECT_EQ(Cell(4, 1), "Home base");
    EXPECT_TRUE(ShownPopups().empty());

    // The next one too, with the window already open.
    ASSERT_EQ(ActivatePanelWindow(PnlView), 0);
    ASSERT_EQ(ClickCtrlAt(PnlView, VIEW_CANVAS, 20, 30, false, 1 | 2 | 4), 0);
    ASSERT_EQ(WaypointList.size(), 2u);
    EXPECT_EQ(GetActiveCtrl(PnlWP), WP_TABLE);
    ASSERT_EQ(TypeIntoActiveWindow("Camp\n"), 0);
    EXPECT_EQ(WaypointList[1].Label, "Camp");
    EXPECT_EQ(WaypointList[0].Label, "Home base");
}

TEST_F(WaypointWindowTest, TheColoursAreStoredAsSoonAsTheyChange)
{
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_WAYPOINTS), 0);
    const struct {
        int control;
        const char *name;
        int *variable;
        const char *help;
    } cases[] = {
        {WP_COLOR, "WaypointColor", &WaypointColor, "Color of the text labels for the waypoints"},
        {WP_BCG_COLOR, "WaypointBcgColor", &WaypointBcgColor, "Background color for the waypoints"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QueueColorChoice(1, 0x123456);
        ASSERT_EQ(ClickCtrl(PnlWP, c.control), 0);
        EXPECT_EQ(*c.variable, 0x123456);
        std::uint32_t stored = 0;
        ASSERT_EQ(RegReadDword(HKEY_CURRENT_USER, RegKeyPath(RegPath), c.name, stored, 1),
                  WT_REG_OK);
        EXPECT_EQ(stored, 0x123456u);
        QueueMessageOk();
        ASSERT_EQ(RightClickCtrl(PnlWP, c.control), 0);
        EXPECT_EQ(ShownPopups().back().title, "Help Color");
        EXPECT_EQ(ShownPopups().back().message, c.help);
    }
}

TEST_F(WaypointWindowTest, ATableEditWritesItsCellBackIntoItsWaypoint)
{
    AddAt(100, 50);
    ActivateDegreesGrid();
    AddAt(300, 58);
    WaypointsChanged = 0;
    ASSERT_EQ(TypeIntoTableCell(PnlWP, WP_TABLE, MakePoint(4, 1), "Home"), 0);
    EXPECT_EQ(WaypointList[0].Label, "Home");
    EXPECT_EQ(WaypointsChanged, 1);
    ASSERT_EQ(TypeIntoTableCell(PnlWP, WP_TABLE, MakePoint(2, 1), "7"), 0);
    EXPECT_EQ(WaypointList[0].X, 7);
    EXPECT_EQ(ViewPixel(7, 50), 0x00FF00) << "the marker drawn at its new place";
    ASSERT_EQ(TypeIntoTableCell(PnlWP, WP_TABLE, MakePoint(3, 1), "9999"), 0);
    EXPECT_EQ(WaypointList[0].Y, 256) << "a pixel cell holds its row within the image";
    EXPECT_EQ(WaypointList[0].LatLon, 0);
    ASSERT_EQ(TypeIntoTableCell(PnlWP, WP_TABLE, MakePoint(2, 2), "12.25"), 0);
    EXPECT_EQ(WaypointList[1].Lat, 12.25);
    EXPECT_EQ(WaypointList[1].LatLon, 1);
    ASSERT_EQ(TypeIntoTableCell(PnlWP, WP_TABLE, MakePoint(3, 2), "-200"), 0);
    EXPECT_EQ(WaypointList[1].Lon, -200.0) << "latitude/longitude cells keep any value";
    ASSERT_EQ(TypeIntoTableCell(PnlWP, WP_TABLE, MakePoint(1, 2), "0"), 0);
    EXPECT_EQ(WaypointList[1].Display, 0);
    // The table was rebuilt after each edit and still matches the list.
    ASSERT_EQ(TableRows(), 2);
    EXPECT_EQ(Cell(4, 1), "Home");

    // Rows left in the table after the list went (a load that failed): an edit changes nothing.
    WaypointList.clear();
    WaypointsChanged = 0;
    ASSERT_EQ(TypeIntoTableCell(PnlWP, WP_TABLE, MakePoint(4, 1), "Gone"), 0);
    EXPECT_TRUE(WaypointList.empty());
    EXPECT_EQ(WaypointsChanged, 0);

    QueueMessageOk();
    ASSERT_EQ(RightClickCtrl(PnlWP, WP_TABLE), 0);
    EXPECT_EQ(ShownPopups().back().title, "Waypoint List");
}

// A drawing that changes no waypoint leaves the table alone: its view is told nothing and the
// cell being worked on stays current. A change of the list reaches the rows it changed, with
// that cell kept too.
TEST_F(WaypointWindowTest, TheTableFollowsTheListAndNotTheDrawingsKeepingItsCurrentCell)
{
    for (int i = 0; i < 4; ++i)
        AddAt(20 + 30 * i, 40);
    ASSERT_EQ(TypeIntoTableCell(PnlWP, WP_TABLE, MakePoint(4, 2), "Ridge"), 0);
    ASSERT_EQ(WaypointList[1].Label, "Ridge");
    const auto current = [] {
        Point active{0, 0};
        GetActiveTableCell(PnlWP, WP_TABLE, &active);
        return std::pair{active.x, active.y};
    };
    EXPECT_EQ(current(), std::pair(4, 2)) << "the edited cell stays current";

    struct Drawing {
        const char *name;
        void (*draw)();
    } drawings[] = {
        {"the profile's start point",
         [] {
             SetKeyStateForTesting(4);
             cb_View(PnlView, VIEW_CANVAS, EVENT_LEFT_CLICK, nullptr, 60, 10);
             SetKeyStateForTesting(-1);
         }},
        {"the profile's end point",
         [] {
             SetKeyStateForTesting(4);
             cb_View(PnlView, VIEW_CANVAS, EVENT_RIGHT_CLICK, nullptr, 90, 200);
             SetKeyStateForTesting(-1);
         }},
        {"the view built again", [] { ASSERT_EQ(PressKey(PnlView, 0, '5'), 0); }},
        {"the overlays drawn over the picture", [] { RedrawOverlays(); }},
    };
    for (const Drawing &d : drawings) {
        SCOPED_TRACE(d.name);
        const long long before = TableViewNoticesForTesting(PnlWP, WP_TABLE);
        d.draw();
        EXPECT_EQ(TableViewNoticesForTesting(PnlWP, WP_TABLE), before) << "the table untouched";
        EXPECT_EQ(current(), std::pair(4, 2));
        ASSERT_EQ(TableRows(), 4);
        EXPECT_EQ(Cell(4, 2), "Ridge");
    }

    // Changes of the list made elsewhere reach the table at the next drawing: a waypoint changed
    // in the middle, one added, then two removed; the current cell is kept while its row is.
    WaypointList[2].X = 77;
    WaypointList[2].Label = "Moved";
    RedrawOverlays();
    EXPECT_EQ(Cell(2, 3), std::to_string(77.0));
    EXPECT_EQ(Cell(4, 3), "Moved");
    EXPECT_EQ(Cell(4, 4), "WayPoint004");
    EXPECT_EQ(current(), std::pair(4, 2));
    WaypointList.push_back(WaypointList[0]);
    WaypointList.back().Label = "Fifth";
    RedrawOverlays();
    ASSERT_EQ(TableRows(), 5);
    EXPECT_EQ(Cell(4, 5), "Fifth");
    EXPECT_EQ(current(), std::pair(4, 2));
    WaypointList.resize(3);
    RedrawOverlays();
    ASSERT_EQ(TableRows(), 3);
    EXPECT_EQ(Cell(4, 3), "Moved");
    EXPECT_EQ(current(), std::pair(4, 2));

    // Rows removed behind the table's back (as a load does) are all filled again.
    DeleteTableRows(PnlWP, WP_TABLE, 1, -1);
    RedrawOverlays();
    ASSERT_EQ(TableRows(), 3);
    EXPECT_EQ(Cell(4, 1), "WayPoint001");
    EXPECT_EQ(Cell(4, 2), "Ridge");
}

// A label typed longer than a waypoint keeps (its cell takes more characters than the label keeps
// bytes) is cut in the list; the cell shows the label the list holds, even when the cut leaves
// the label as it was before the edit.
TEST_F(WaypointWindowTest, ALabelTypedTooLongShowsAsTheListKeepsIt)
{
    AddAt(100, 50);
    std::string kept, typed;  // two bytes a letter: the label keeps half of what is typed
    for (std::size_t i = 0; i < MaxWaypointLabel / 2; ++i)
        kept += "\u00e9";
    typed = kept + kept;
    struct Row {
        const char *what;
        std::string before;
    } rows[] = {
        {"a new label", "Short"},
        {"the label it had, typed longer", kept},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(TypeIntoTableCell(PnlWP, WP_TABLE, MakePoint(4, 1), row.before), 0);
        ASSERT_EQ(TypeIntoTableCell(PnlWP, WP_TABLE, MakePoint(4, 1), typed), 0);
        EXPECT_EQ(WaypointList[0].Label, kept);
        EXPECT_EQ(Cell(4, 1), kept) << "the cell shows what the list holds";
    }
}

TEST_F(WaypointWindowTest, AListSavedThroughItsButtonReadsBackThroughTheOther)
{
    AddAt(100, 50);
    ActivateDegreesGrid();
    AddAt(300, 58);
    WaypointList[0].Label = "a, label";
    const std::vector<Waypoint> saved = WaypointList;
    const std::string path = configHome + "/list.wpt";

    QueueFileSelection(VAL_NEW_FILE_SELECTED, path);
    ASSERT_EQ(ClickCtrl(PnlWP, WP_SAVE), 0);
    const PopupRequest &dialog = ShownPopups().back();
    EXPECT_EQ(dialog.title, "Save waypoint list");
    EXPECT_EQ(dialog.defaultDirectory, "");
    EXPECT_EQ(dialog.defaultFileSpec, "*.wpt");
    EXPECT_EQ(dialog.fileTypeList, "*.wpt;*.csv");
    EXPECT_EQ(dialog.buttonLabel, VAL_SAVE_BUTTON);
    EXPECT_EQ(dialog.allowMakeDirectory, 1);
    EXPECT_EQ(WaypointsChanged, 0);
    EXPECT_EQ(WaypointPathName, path);
    EXPECT_EQ(ReadFile(path), FormatWaypoints(saved));

    WaypointList.clear();
    AddAt(1, 1);  // changed again: the load asks first
    QueueConfirm(0);
    QueueFileSelection(VAL_EXISTING_FILE_SELECTED, path);
    ASSERT_EQ(ClickCtrl(PnlWP, WP_LOAD), 0);
    const PopupRequest &open = ShownPopups().back();
    EXPECT_EQ(open.title, "Select a waypoint list file");
    EXPECT_EQ(open.buttonLabel, VAL_SELECT_BUTTON);
    EXPECT_EQ(open.allowMakeDirectory, 0);
    ASSERT_EQ(WaypointList.size(), saved.size());
    EXPECT_EQ(FormatWaypoints(WaypointList), FormatWaypoints(saved));
    EXPECT_EQ(WaypointsChanged, 0);
    EXPECT_EQ(TableRows(), 2);
    EXPECT_EQ(Cell(4, 1), "a, label");
    // The next waypoint counts from the list read.
    AddAt(5, 5);
    EXPECT_EQ(WaypointList.back().Label, "WayPoint003");
}

// A list saved under a long path lands there, whole: beside notes.txt in a folder of 1013 bytes,
// notes.txt.wpt (1027 bytes) is made and notes.txt is left as it was.
TEST_F(WaypointWindowTest, AListSavedUnderALongPathLandsThereAndNowhereElse)
{
    std::string folder = configHome;
    while (folder.size() < 1013) {
        const std::size_t left = 1013 - folder.size() - 1;
        folder += "/" + std::string(left > 200 ? std::min<std::size_t>(200, left - 2) : left, 'f');
    }
    std::filesystem::create_directories(folder);
    const std::string neighbour = folder + "/notes.txt";
    std::ofstream(neighbour) << "my notes\n";
    const std::string path = neighbour + ".wpt";
    ASSERT_EQ(path.size(), 1027u);
    AddAt(100, 50);
    const std::vector<Waypoint> saved = WaypointList;

    QueueFileSelection(VAL_NEW_FILE_SELECTED, path);
    ASSERT_EQ(ClickCtrl(PnlWP, WP_SAVE), 0);
    EXPECT_EQ(ReadFile(neighbour), "my notes\n");
    EXPECT_EQ(ReadFile(path), FormatWaypoints(saved));
    EXPECT_EQ(WaypointPathName, path);
    EXPECT_EQ(WaypointsChanged, 0);
}

TEST_F(WaypointWindowTest, OlderListsInWindows1252AreShownReadableAndSavedByteForByte)
{
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_WAYPOINTS), 0);
    // "Café", "€ 5 – Zürich" and "Œuvre" as Windows-1252 bytes; a UTF-8 label stays as it is.
    const std::string bytes = std::string(WaypointFileHeader)
                              + "Y,10,20,Caf\xE9\n"
                                "N,30,40,\x80 5 \x96 Z\xFCrich\n"
                                "Y,50,60,\x8Cuvre\n"
                                "Y,70,80,Gen\xC3\xA8ve\n";
    const std::string path = WriteFile("old.wpt", bytes);
    QueueFileSelection(VAL_EXISTING_FILE_SELECTED, path);
    ASSERT_EQ(ClickCtrl(PnlWP, WP_LOAD), 0);
    ASSERT_EQ(WaypointList.size(), 4u);
    EXPECT_EQ(Cell(4, 1), "Caf\xC3\xA9");
    EXPECT_EQ(Cell(4, 2), "\xE2\x82\xAC 5 \xE2\x80\x93 Z\xC3\xBCrich");
    EXPECT_EQ(Cell(4, 3), "\xC5\x92uvre");
    EXPECT_EQ(Cell(4, 4), "Gen\xC3\xA8ve");
    EXPECT_EQ(WaypointList[0].Label, "Caf\xE9") << "the list keeps the bytes it read";

    // An edit of another cell keeps the label's bytes; a save writes them as they came.
    ASSERT_EQ(TypeIntoTableCell(PnlWP, WP_TABLE, MakePoint(1, 2), "0"), 0);
    const std::string saved = configHome + "/saved.wpt";
    QueueFileSelection(VAL_NEW_FILE_SELECTED, saved);
    ASSERT_EQ(ClickCtrl(PnlWP, WP_SAVE), 0);
    EXPECT_EQ(ReadFile(saved), bytes);

    // What is typed is kept as UTF-8.
    ASSERT_EQ(TypeIntoTableCell(PnlWP, WP_TABLE, MakePoint(4, 1), "Caf\xC3\xA9 au lait"), 0);
    EXPECT_EQ(WaypointList[0].Label, "Caf\xC3\xA9 au lait");
    QueueFileSelection(VAL_EXISTING_FILE_SELECTED, saved);
    ASSERT_EQ(ClickCtrl(PnlWP, WP_SAVE), 0);
    EXPECT_EQ(ReadFile(saved).substr(std::string(WaypointFileHeader).size()),
              "Y,10,20,Caf\xC3\xA9 au lait\nN,30,40,\x80 5 \x96 Z\xFCrich\n"
              "Y,50,60,\x8Cuvre\nY,70,80,Gen\xC3\xA8ve\n");
}

TEST_F(WaypointWindowTest, PixelWaypointsReadFromAFileAreShownAsTheListHoldsThem)
{
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_WAYPOINTS), 0);
    // Outside the 512 x 256 image on every side.
    const std::string path = WriteFile("outside.wpt", "Y,-7,-8,Neg\nY,9000,300,Far\n");
    QueueFileSelection(VAL_EXISTING_FILE_SELECTED, path);
    ASSERT_EQ(ClickCtrl(PnlWP, WP_LOAD), 0);
    ASSERT_EQ(WaypointList.size(), 2u);
    EXPECT_EQ(WaypointList[0].X, -7);
    EXPECT_EQ(Cell(2, 1), std::to_string(-7.0));
    EXPECT_EQ(Cell(3, 1), std::to_string(-8.0));
    EXPECT_EQ(Cell(2, 2), std::to_string(9000.0));
    EXPECT_EQ(Cell(3, 2), std::to_string(300.0));
    // The range applies to what is typed: a typed value is brought into the image.
    ASSERT_EQ(TypeIntoTableCell(PnlWP, WP_TABLE, MakePoint(2, 1), "-3"), 0);
    EXPECT_EQ(WaypointList[0].X, 0);
    EXPECT_EQ(WaypointList[0].Y, -8) << "the other cell still shows and keeps its value";
    EXPECT_EQ(Cell(3, 1), std::to_string(-8.0));
    EXPECT_EQ(WaypointList[1].X, 9000);
}

TEST_F(WaypointWindowTest, AListFileTooLargeOrWithoutAWaypointIsReportedAsSuch)
{
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_WAYPOINTS), 0);
    // Sparse files: their size is all that is looked at before they are refused.
    constexpr off_t bound = off_t{16} << 20;
    const std::string large = configHome + "/large.wpt";
    const std::string empty = WriteFile("comments.wpt", WaypointFileHeader);
    ASSERT_EQ(truncate(WriteFile("large.wpt", "Y,1,2,A\n").c_str(), bound + 1), 0);
    const std::string limit = WriteFile("limit.wpt", "Y,1,2,A\n");
    ASSERT_EQ(truncate(limit.c_str(), bound), 0);
    AddAt(100, 50);
    const struct {
        std::string path;
        const char *title, *message;
    } cases[] = {
        {large, "Error",
         "Could not read file: it holds more than 16 MiB, which is more than any waypoint list."},
        {empty, "Warning!",
         "This file holds no waypoint.\nA waypoint is a line of four fields: Y or N, X or Lat, Y "
         "or Lon, Label."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        WaypointsChanged = 0;
        QueueFileSelection(VAL_EXISTING_FILE_SELECTED, c.path);
        QueueMessageOk();
        ASSERT_EQ(ClickCtrl(PnlWP, WP_LOAD), 0);
        EXPECT_EQ(ShownPopups().back().title, c.title);
        EXPECT_EQ(ShownPopups().back().message, c.message);
        EXPECT_TRUE(WaypointList.empty());
    }
    // A file of the bound itself is read: its first line, then zeros.
    QueueFileSelection(VAL_EXISTING_FILE_SELECTED, limit);
    ASSERT_EQ(ClickCtrl(PnlWP, WP_LOAD), 0);
    ASSERT_EQ(WaypointList.size(), 1u);
    EXPECT_EQ(WaypointList[0].X, 1);
    EXPECT_EQ(UnusedPopupAnswers(), 0);
}

TEST_F(WaypointWindowTest, ARebuildTellsTheTableAFewTimesHoweverLongTheList)
{
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_WAYPOINTS), 0);
    // The table's view is told of the rows and cells a fixed number of times per rebuild, not
    // once per waypoint or per cell: the rebuild's work follows the length of the list.
    long long told[2] = {0, 0};
    const std::size_t lengths[2] = {3, 3000};
    AddAt(1, 1);  // each rebuild below has rows to remove
    for (int k = 0; k < 2; ++k) {
        WaypointList.clear();
        for (std::size_t i = 0; i < lengths[k]; ++i) {
            Waypoint w;
            w.LatLon = i % 2;  // the rows change kind all the way down
            w.X = static_cast<int>(i % 512);
            w.Lat = 1.5;
            w.Label = WaypointLabel(i + 1);
            WaypointList.push_back(w);
        }
        const long long before = TableViewNoticesForTesting(PnlWP, WP_TABLE);
        DrawOverlays(CurrentViewPlacement());
        told[k] = TableViewNoticesForTesting(PnlWP, WP_TABLE) - before;
        ASSERT_EQ(TableRows(), static_cast<int>(lengths[k]));
    }
    EXPECT_EQ(told[1], told[0]);
    EXPECT_LE(told[0], 16);
    EXPECT_EQ(Cell(2, 3000), std::to_string(1.5));
    EXPECT_EQ(Cell(2, 2999), std::to_string(2998.0 - 2560.0));
    EXPECT_EQ(Cell(4, 3000), "WayPoint3000");
}

TEST_F(WaypointWindowTest, LatLonLinesWithoutAGridWarnOncePerLoadAndAreListedWithoutMarkers)
{
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_WAYPOINTS), 0);
    const std::string path =
        WriteFile("latlon.csv", "1,10.0,20,A\nY,11.5,21,B\nY,100,50,C\nN,12.5,22,D\n");
    QueueFileSelection(VAL_EXISTING_FILE_SELECTED, path);
    QueueMessageOk();
    ASSERT_EQ(ClickCtrl(PnlWP, WP_LOAD), 0);
    int warnings = 0;
    for (const PopupRequest &r : ShownPopups())
        if (r.title == "Warning!") {
            ++warnings;
            EXPECT_EQ(r.message, "Your Waypoint file contains Lat/Lon coordinates\nbut you "
                                 "haven't loaded a grid definition file.\nThose waypoints will "
                                 "be ignored");
        }
    EXPECT_EQ(warnings, 1);
    ASSERT_EQ(WaypointList.size(), 4u);
    EXPECT_EQ(TableRows(), 4);
    EXPECT_EQ(Cell(4, 3), "C");
    EXPECT_EQ(ViewPixel(100, 50), 0x00FF00) << "the pixel waypoint's marker";

    // With the grid active the same file loads without a word.
    ActivateDegreesGrid();
    const std::size_t before = ShownPopups().size();
    QueueFileSelection(VAL_EXISTING_FILE_SELECTED, path);
    ASSERT_EQ(ClickCtrl(PnlWP, WP_LOAD), 0);
    EXPECT_EQ(ShownPopups().size(), before + 1);
    EXPECT_EQ(ViewPixel(256 + 20, 128 - 10), 0x00FF00) << "A at 10 N, 20 E";
}

TEST_F(WaypointWindowTest, AFailedLoadEmptiesTheListAndAFailedSaveKeepsTheOldFile)
{
    AddAt(100, 50);
    // The load: the question (no), then a file that cannot be read.
    QueueConfirm(0);
    QueueFileSelection(VAL_EXISTING_FILE_SELECTED, configHome + "/missing.wpt");
    QueueMessageOk();
    ASSERT_EQ(ClickCtrl(PnlWP, WP_LOAD), 0);
    EXPECT_EQ(ShownPopups().back().title, "Error");
    EXPECT_EQ(ShownPopups().back().message, "Could not read file");
    EXPECT_TRUE(WaypointList.empty());
    EXPECT_EQ(WaypointsChanged, 1) << "nothing was read";
    EXPECT_EQ(TableRows(), 1) << "the old row stays until the next redraw";

    // A save into a folder that does not exist.
    AddAt(100, 50);
    QueueFileSelection(VAL_NEW_FILE_SELECTED, configHome + "/no/such/folder/list.wpt");
    QueueMessageOk();
    ASSERT_EQ(ClickCtrl(PnlWP, WP_SAVE), 0);
    EXPECT_EQ(ShownPopups().back().title, "Error");
    EXPECT_EQ(ShownPopups().back().message, "Could not save to that file.");
    EXPECT_EQ(WaypointsChanged, 1);

    // A save that fails while it writes (the file size limit): the old file stays whole.
    const std::string path = WriteFile("old.wpt", "Y,1,2,old\n");
    for (int i = 0; i < 200; ++i)
        AddAt(100 + i % 50, 50);
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QueueFileSelection(VAL_EXISTING_FILE_SELECTED, path);
    QueueMessageOk();
    ClickCtrl(PnlWP, WP_SAVE);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(ShownPopups().back().message, "Could not save to that file.");
    EXPECT_EQ(ReadFile(path), "Y,1,2,old\n");
    EXPECT_EQ(WaypointsChanged, 1);
    // No temporary file is left beside it.
    for (const auto &entry : std::filesystem::directory_iterator(configHome))
        EXPECT_EQ(entry.path().filename().string().rfind("old.wpt.", 0), std::string::npos)
            << entry.path();
}

TEST_F(WaypointWindowTest, UnsavedChangesAreOfferedOnEveryWayOutAndTheOfferClearsTheFlag)
{
    const std::string path = configHome + "/out.wpt";
    // Close, No: the window stays open and a second close asks nothing.
    AddAt(100, 50);
    QueueConfirm(0);
    EXPECT_EQ(cbp_Waypoints(PnlWP, EVENT_CLOSE, nullptr, 0, 0), 0);
    ExpectQuestion(ShownPopups().back());
    EXPECT_EQ(WaypointsChanged, 0);
    EXPECT_EQ(PanelAttr(PnlWP, ATTR_VISIBLE), 1);
    EXPECT_EQ(WaypointsShown, 1);
    cbp_Waypoints(PnlWP, EVENT_CLOSE, nullptr, 0, 0);
    EXPECT_EQ(Question(), 1);

    // Close, Yes, then the file dialog cancelled: the flag is cleared all the same.
    AddAt(100, 50);
    QueueConfirm(1);
    QueueFileSelection(VAL_NO_FILE_SELECTED);
    cbp_Waypoints(PnlWP, EVENT_CLOSE, nullptr, 0, 0);
    EXPECT_EQ(WaypointsChanged, 0);
    EXPECT_FALSE(std::filesystem::exists(path));

    // The end of the desktop session, Yes: saved.
    AddAt(100, 50);
    QueueConfirm(1);
    QueueFileSelection(VAL_NEW_FILE_SELECTED, path);
    EXPECT_EQ(EndSessionForTesting(true, false), 0);
    EXPECT_EQ(Question(), 3);
    EXPECT_EQ(WaypointsChanged, 0);
    EXPECT_EQ(ReadFile(path), FormatWaypoints(WaypointList));

    // The load asks too, but its No keeps the flag; a cancelled dialog then changes nothing.
    AddAt(100, 50);
    QueueConfirm(0);
    QueueFileSelection(VAL_NO_FILE_SELECTED);
    ClickCtrl(PnlWP, WP_LOAD);
    EXPECT_EQ(Question(), 4);
    EXPECT_EQ(WaypointsChanged, 1);
    EXPECT_EQ(WaypointList.size(), 4u);

    // OK hides the window without a question; the markers stay until the next build.
    ASSERT_EQ(ClickCtrl(PnlWP, WP_OK), 0);
    EXPECT_EQ(Question(), 4);
    EXPECT_EQ(PanelAttr(PnlWP, ATTR_VISIBLE), 0);
    EXPECT_EQ(WaypointsShown, 0);
    EXPECT_EQ(MenuItemAttr(MENU_WAYPOINTS, ATTR_CHECKED), 0);
    EXPECT_EQ(ViewPixel(100, 50), 0x00FF00);
    NeedViewUpdate = 1;
    CreateView();
    EXPECT_EQ(ViewPixel(100, 50), 0x404040);

    // The quit button: the window is discarded, which asks; Yes saves.
    const int quits = UserInterfaceQuitCount();
    QueueConfirm(1);
    QueueFileSelection(VAL_EXISTING_FILE_SELECTED, path);
    ASSERT_EQ(ClickCtrl(PnlCtrl, CTRL_QUIT), 0);
    PnlWP = 0;  // discarded
    EXPECT_EQ(Question(), 5);
    EXPECT_EQ(WaypointsChanged, 0);
    EXPECT_EQ(UserInterfaceQuitCount(), quits + 1);
    EXPECT_EQ(ReadFile(path), FormatWaypoints(WaypointList));
    EXPECT_EQ(UnusedPopupAnswers(), 0);
}

TEST_F(WaypointWindowTest, TheWindowKeepsItsLeastSizeAndTheTableFillsIt)
{
    const struct {
        int width, height;   // asked
        int shownW, shownH;  // the window afterwards
        int labelColumn;     // the label column's width
    } cases[] = {
        {60, 30, 100, 50, 50},                              // both sides clamped
        {60, 300, 100, 300, 50},  {600, 20, 600, 50, 330},  // 600 - 256 other columns - 14
        {316, 200, 316, 200, 46},                           // 60 left: between 37 and 50
        {306, 200, 306, 200, 50},                           // 50 left
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        SetPanelSize(PnlWP, c.height, c.width);
        EXPECT_EQ(cbp_Waypoints(PnlWP, EVENT_PANEL_SIZE, nullptr, 0, 0), 0);
        EXPECT_EQ(PanelAttr(PnlWP, ATTR_WIDTH), c.shownW);
        EXPECT_EQ(PanelAttr(PnlWP, ATTR_HEIGHT), c.shownH);
        EXPECT_EQ(CtrlAttr(PnlWP, WP_TABLE, ATTR_WIDTH), c.shownW);
        EXPECT_EQ(CtrlAttr(PnlWP, WP_TABLE, ATTR_HEIGHT), c.shownH - 36);
        int column = -1;
        GetTableColumnAttribute(PnlWP, WP_TABLE, 4, ATTR_COLUMN_WIDTH, &column);
        EXPECT_EQ(column, c.labelColumn);
    }
}

TEST_F(WaypointWindowTest, TheRingKeysWalkFromTheWaypointWindow)
{
    ASSERT_EQ(ChooseMenuItem(Menu, MENU_WAYPOINTS), 0);
    SetActivePanel(PnlWP);
    EXPECT_EQ(cbp_Waypoints(PnlWP, EVENT_KEYPRESS, nullptr, VAL_MENUKEY_MODIFIER | VAL_TAB_VKEY, 0),
              1);
    EXPECT_EQ(GetActivePanel(), PnlCtrl) << "after the waypoints comes the control window";
    SetActivePanel(PnlWP);
    EXPECT_EQ(
        cbp_Waypoints(PnlWP, EVENT_KEYPRESS, nullptr, VAL_SHIFT_AND_MENUKEY | VAL_TAB_VKEY, 0), 1);
    EXPECT_EQ(GetActivePanel(), PnlView) << "before them, the view (the others are hidden)";
    EXPECT_EQ(cbp_Waypoints(PnlWP, EVENT_KEYPRESS, nullptr, 'a', 0), 0);
}
