// The Grid dialog driven through its controls as a person would: opening it, loading a projection
// file (found, unreadable, cancelled), OK and Cancel, what is stored where, what is drawn, and
// the help of its controls.

#include <cmath>
#include <filesystem>
#include <string>

#include "DegreesView.h"
#include "app/FileSettings.h"
#include "app/GridDialog.h"
#include "app/Settings.h"
#include "app/ViewWindow.h"
#include "display/Box.h"
#include "display/View.h"
#include "display/ViewActions.h"
#include "display/ViewState.h"
#include "display/Zoom.h"
#include "engine/Geometry.h"
#include "engine/PixelMode.h"
#include "geo/Grid.h"
#include "platform/testing/UserInput.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

constexpr int Green = 0x00FF00;

double Number(int control)
{
    return DoubleVal(PnlGrid, control);
}

int Int(int control)
{
    return CtrlVal(PnlGrid, control);
}

bool StoredDouble(const RegKeyPath &key, const char *name, double *value)
{
    return WT_RegReadBinary(HKEY_CURRENT_USER, key, name, value, sizeof *value) == WT_REG_OK;
}

class GridDialogTest : public DegreesViewTest {
protected:
    void SetUp() override
    {
        DegreesViewTest::SetUp();
        NeedViewUpdate = 1;
        mapPath = WriteFile("deg.mpp", DegreesMap);
    }
    static void OpenDialog()
    {
        ASSERT_EQ(ChooseMenuItem(Menu, MENU_GRID), 0);
        ASSERT_EQ(PanelAttr(PnlGrid, ATTR_VISIBLE), 1);
    }
    // The load button with the file dialog's answer.
    static void Load(int answer, const std::string &path)
    {
        QueueFileSelection(answer, path);
        ASSERT_EQ(ClickCtrl(PnlGrid, GRID_LOAD), 0);
    }
    static void TypeCorners()
    {
        const int controls[4] = {GRID_UP_LEFT_X, GRID_UP_LEFT_Y, GRID_LOW_RIGHT_X,
                                 GRID_LOW_RIGHT_Y};
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(OperateCtrl(PnlGrid, controls[i], DegreeCorners[i]), 0);
    }
    std::string mapPath;
};

}  // namespace

TEST_F(GridDialogTest, TheDialogShowsTheSettingsAndDimsTheSwitchesWithoutAProjection)
{
    DoGrid = DoGridLabel = 1;
    LatInterval = 2.5;
    LonPref = -30;
    GridColor = 0x112233;
    UpLeftY = -77;
    OpenDialog();
    for (int box : {GRID_DRAW_LINES, GRID_DRAW_LABELS}) {
        EXPECT_EQ(Int(box), 0);
        EXPECT_EQ(CtrlAttr(PnlGrid, box, ATTR_DIMMED), 1);
    }
    EXPECT_EQ(Number(GRID_LAT_INTERVAL), 2.5);
    EXPECT_EQ(Number(GRID_LON_INTERVAL), 20.0);
    EXPECT_EQ(Number(GRID_LAT_MIN), -89.0);
    EXPECT_EQ(Number(GRID_LON_PREF), -30.0);
    EXPECT_EQ(Int(GRID_COLOR), 0x112233);
    EXPECT_EQ(Int(GRID_BCG_COLOR), 0x808080);
    EXPECT_EQ(Number(GRID_UP_LEFT_Y), -77.0);
    // OK takes the switches as the boxes show them: off.
    ASSERT_EQ(ClickCtrl(PnlGrid, GRID_OK), 0);
    EXPECT_EQ(DoGrid, 0);
    EXPECT_EQ(DoGridLabel, 0);
    EXPECT_EQ(PanelAttr(PnlGrid, ATTR_VISIBLE), 0);
}

TEST_F(GridDialogTest, ALoadTakesTheProjectionAndItsStoredValuesAndCancelKeepsThem)
{
    double stored = 2.5;
    WT_RegWriteBinary(HKEY_CURRENT_USER, GridSettingsKey("deg.mpp"), "LatInterval", &stored, 8);
    stored = 10;
    WT_RegWriteBinary(HKEY_CURRENT_USER, GridSettingsKey("deg.mpp"), "LonPref", &stored, 8);
    OpenDialog();
    Load(VAL_EXISTING_FILE_SELECTED, mapPath);

    const PopupRequest &dialog = ShownPopups().back();
    EXPECT_EQ(dialog.kind, PopupRequest::FileSelect);
    EXPECT_EQ(dialog.title, "Select a map projection or grid parameters file");
    EXPECT_EQ(dialog.defaultDirectory, "");
    EXPECT_EQ(dialog.defaultFileSpec, "*.mpp;*.gpd");
    EXPECT_EQ(dialog.fileTypeList, "*.mpp;*.gpd");
    EXPECT_EQ(dialog.buttonLabel, VAL_SELECT_BUTTON);
    EXPECT_EQ(dialog.allowCancel, 1);
    EXPECT_EQ(dialog.allowMakeDirectory, 0);

    EXPECT_EQ(GridLoaded(), 1);
    EXPECT_EQ(MenuItemAttr(MENU_GRID, ATTR_CHECKED), 1);
    EXPECT_EQ(DoGrid, 1);
    EXPECT_EQ(DoGridLabel, 1);
    for (int box : {GRID_DRAW_LINES, GRID_DRAW_LABELS}) {
        EXPECT_EQ(Int(box), 1);
        EXPECT_EQ(CtrlAttr(PnlGrid, box, ATTR_DIMMED), 0);
    }
    EXPECT_EQ(GetCtrlString(PnlGrid, GRID_FILE_NAME), "deg.mpp");
    EXPECT_EQ(GridFileName, "deg.mpp");
    EXPECT_EQ(GridPathName, mapPath);
    EXPECT_EQ(LatInterval, 2.5);
    EXPECT_EQ(Number(GRID_LAT_INTERVAL), 2.5);
    EXPECT_EQ(LonPref, 10.0);
    EXPECT_EQ(Number(GRID_LON_PREF), 10.0);
    EXPECT_EQ(LatMax, 89.0) << "a value the file's key lacks stays";

    // Cancel, its button or Esc in any box, drops what was typed, keeps what the load did, and
    // redraws nothing.
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "Esc" : "the button");
        if (key)
            OpenDialog();
        ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LAT_MAX, 60.0), 0);
        if (key)
            ASSERT_EQ(PressKey(PnlGrid, GRID_LAT_MAX, VAL_ESC_VKEY), 0);
        else
            ASSERT_EQ(ClickCtrl(PnlGrid, GRID_CANCEL), 0);
        EXPECT_EQ(PanelAttr(PnlGrid, ATTR_VISIBLE), 0);
        EXPECT_EQ(LatMax, 89.0);
        EXPECT_EQ(GridLoaded(), 1);
        EXPECT_EQ(DoGrid, 1);
        EXPECT_EQ(LatInterval, 2.5);
    }
}

TEST_F(GridDialogTest, AnUnreadableOrCancelledLoadLeavesNoProjection)
{
    const std::string bad = WriteFile("bad.gpd", "not a description\n");
    OpenDialog();
    Load(VAL_EXISTING_FILE_SELECTED, mapPath);
    ASSERT_EQ(GridLoaded(), 1);

    testing::internal::CaptureStderr();
    Load(VAL_EXISTING_FILE_SELECTED, bad);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(GridLoaded(), 0);
    EXPECT_EQ(MenuItemAttr(MENU_GRID, ATTR_CHECKED), 0);
    EXPECT_EQ(DoGrid, 0);
    EXPECT_EQ(DoGridLabel, 0);
    for (int box : {GRID_DRAW_LINES, GRID_DRAW_LABELS}) {
        EXPECT_EQ(Int(box), 0);
        EXPECT_EQ(CtrlAttr(PnlGrid, box, ATTR_DIMMED), 1);
    }
    EXPECT_EQ(GetCtrlString(PnlGrid, GRID_FILE_NAME), "bad.gpd") << "its name is still taken";
    EXPECT_EQ(GridFileName, "bad.gpd");

    // A cancelled dialog after a good load: the projection is gone before the dialog opens.
    Load(VAL_EXISTING_FILE_SELECTED, mapPath);
    ASSERT_EQ(GridLoaded(), 1);
    Load(VAL_NO_FILE_SELECTED, "");
    EXPECT_EQ(GridLoaded(), 0);
    EXPECT_EQ(MenuItemAttr(MENU_GRID, ATTR_CHECKED), 0);
    EXPECT_EQ(GetCtrlString(PnlGrid, GRID_FILE_NAME), "");
    for (int box : {GRID_DRAW_LINES, GRID_DRAW_LABELS}) {
        EXPECT_EQ(Int(box), 0);
        EXPECT_EQ(CtrlAttr(PnlGrid, box, ATTR_DIMMED), 0) << "dimmed at the next opening only";
    }
    // A new name typed into the dialog is no file to read either.
    Load(VAL_NEW_FILE_SELECTED, WriteFile("x.mpp", DegreesMap) + ".new");
    EXPECT_EQ(GridLoaded(), 0);
    ASSERT_EQ(ClickCtrl(PnlGrid, GRID_CANCEL), 0);
    OpenDialog();
    EXPECT_EQ(CtrlAttr(PnlGrid, GRID_DRAW_LINES, ATTR_DIMMED), 1);
}

// The file name kept and shown is cut to 255 bytes between two characters: a character that the
// 255th byte falls inside goes whole. (No such file can exist, for a name holds 255 bytes at
// most: the load fails, and the name is taken all the same.)
TEST_F(GridDialogTest, ALongFileNameIsCutBeforeTheCharacterItsLastByteFallsIn)
{
    const std::string e = "\xC3\xA9", euro = "\xE2\x82\xAC";
    const struct {
        const char *what;
        std::string name, kept;
    } cases[] = {
        {"a 2-byte character at bytes 255 and 256", std::string(254, 'a') + e + ".mpp",
         std::string(254, 'a')},
        {"a 3-byte character at bytes 254 to 256", std::string(253, 'a') + euro + ".gpd",
         std::string(253, 'a')},
        {"a 2-byte character ending at byte 255", std::string(253, 'a') + e + ".mpp",
         std::string(253, 'a') + e},
    };
    const std::string folder = std::filesystem::path(mapPath).parent_path().string();
    OpenDialog();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        Load(VAL_EXISTING_FILE_SELECTED, folder + "/" + c.name);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(GridLoaded(), 0);
        EXPECT_EQ(GridFileName, c.kept);
        EXPECT_EQ(GetCtrlString(PnlGrid, GRID_FILE_NAME), c.kept);
    }
}

TEST_F(GridDialogTest, OkStoresGridValuesOnlyWithAProjectionFileAndCornersOnlyWithADataFile)
{
    // Neither chosen: everything is taken in memory, nothing stored.
    OpenDialog();
    const unsigned long writes = SettingsWriteCount();
    ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LAT_INTERVAL, 3.0), 0);
    ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LON_MAX, 170.0), 0);
    ASSERT_EQ(OperateCtrl(PnlGrid, GRID_UP_LEFT_X, -100.0), 0);
    ASSERT_EQ(ClickCtrl(PnlGrid, GRID_OK), 0);
    EXPECT_EQ(LatInterval, 3.0);
    EXPECT_EQ(LonMax, 170.0);
    EXPECT_EQ(UpLeftX, -100.0);
    EXPECT_EQ(SettingsWriteCount(), writes);
    EXPECT_EQ(NeedViewUpdate, 1);

    // A projection file chosen, no data file: its grid values only.
    OpenDialog();
    Load(VAL_EXISTING_FILE_SELECTED, mapPath);
    TypeCorners();
    ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LAT_PREF, 12.0), 0);
    ASSERT_EQ(ClickCtrl(PnlGrid, GRID_OK), 0);
    const RegKeyPath gridKey = GridSettingsKey("deg.mpp");
    const struct {
        const char *name;
        double value;
    } grid[] = {{"LatInterval", 3.0}, {"LonInterval", 20.0}, {"LatMin", -89.0}, {"LonMin", -180.0},
                {"LatMax", 89.0},     {"LonMax", 170.0},     {"LatPref", 12.0}, {"LonPref", 45.0}};
    for (const auto &g : grid) {
        double value = 0;
        EXPECT_TRUE(StoredDouble(gridKey, g.name, &value)) << g.name;
        EXPECT_EQ(value, g.value) << g.name;
    }
    EXPECT_EQ(SettingsWriteCount(), writes + 8);

    // And with a data file open, its corners under its own key.
    FileName = "data.raw";
    OpenDialog();
    ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LOW_RIGHT_Y, 127.25), 0);
    ASSERT_EQ(ClickCtrl(PnlGrid, GRID_OK), 0);
    const RegKeyPath fileKey = FileSettingsKey("data.raw");
    const double corners[4] = {DegreeCorners[0], DegreeCorners[1], DegreeCorners[2], 127.25};
    const char *names[4] = {"UpLeftX", "UpLeftY", "LowRightX", "LowRightY"};
    for (int i = 0; i < 4; ++i) {
        double value = 0;
        EXPECT_TRUE(StoredDouble(fileKey, names[i], &value)) << names[i];
        EXPECT_EQ(value, corners[i]) << names[i];
    }
    // The colours wait for the end of the program.
    double unused = 0;
    EXPECT_FALSE(StoredDouble(gridKey, "GridColor", &unused));
}

// An interval stays above 0: a typed 0 or a negative value is not taken (the box goes back to the
// value it held), so no interval of 0 is stored. The least interval the box takes makes a grid
// so fine that it draws no line, and the OK says so, once.
TEST_F(GridDialogTest, TypedIntervalsStayAboveZeroAndAGridTooFineIsAnnouncedAtOk)
{
    OpenDegreesView();
    CreateView();
    OpenDialog();
    Load(VAL_EXISTING_FILE_SELECTED, mapPath);
    TypeCorners();
    ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LAT_INTERVAL, 0.0), 0);
    ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LON_INTERVAL, -3.0), 0);
    EXPECT_GT(Number(GRID_LAT_INTERVAL), 0.0);
    EXPECT_GT(Number(GRID_LON_INTERVAL), 0.0);
    ASSERT_EQ(ClickCtrl(PnlGrid, GRID_OK), 0);
    EXPECT_GT(LatInterval, 0.0);
    EXPECT_GT(LonInterval, 0.0);
    for (const char *name : {"LatInterval", "LonInterval"}) {
        double stored = 0;
        EXPECT_TRUE(StoredDouble(GridSettingsKey("deg.mpp"), name, &stored)) << name;
        EXPECT_GT(stored, 0.0) << name;
    }

    double least = 0;
    GetCtrlAttribute(PnlGrid, GRID_LAT_INTERVAL, ATTR_MIN_VALUE, &least);
    ASSERT_EQ(least, 0.0001);
    OpenDialog();
    ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LAT_INTERVAL, least), 0);
    ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LON_INTERVAL, least), 0);
    QueueMessageOk();
    ASSERT_EQ(ClickCtrl(PnlGrid, GRID_OK), 0);
    EXPECT_EQ(LatInterval, least);
    ASSERT_EQ(ShownPopups().back().kind, PopupRequest::Message);
    EXPECT_EQ(ShownPopups().back().title, "Grid");
    EXPECT_EQ(ShownPopups().back().message,
              "The grid is too fine to be drawn: neither its lines nor its labels are drawn.\n"
              "Raise the latitude or the longitude interval (now 0.0001\xC2\xB0 and "
              "0.0001\xC2\xB0) in the [File][Grid] menu.");
    EXPECT_EQ(UnusedPopupAnswers(), 0);
    // Once per OK: the rebuilds after it say nothing more (an unexpected box fails the test).
    const std::size_t shown = ShownPopups().size();
    RebuildView();
    EXPECT_EQ(ShownPopups().size(), shown);
    OpenDialog();
    QueueMessageOk();
    ASSERT_EQ(ClickCtrl(PnlGrid, GRID_OK), 0);
    EXPECT_EQ(ShownPopups().size(), shown + 1);
    EXPECT_EQ(UnusedPopupAnswers(), 0);
}

// What a damaged or hand-edited store gives is held to what the dialog can hold: an interval
// that is not positive, or a value that is no number, is read as its start value, and limits
// far beyond the latitudes and longitudes are held to them.
TEST_F(GridDialogTest, StoredValuesAreHeldToTheDialogsRanges)
{
    const double nan = std::nan("");
    const struct {
        const char *name;
        double stored, read;
    } values[] = {
        {"LatInterval", -3, 5},   {"LonInterval", 0, 20},      {"LatMin", -1e6, -90},
        {"LonMin", -1e300, -360}, {"LatMax", nan, 89},         {"LonMax", 1e9, 360},
        {"LatPref", 1e7, 90},     {"LonPref", -123.5, -123.5},
    };
    for (const auto &v : values)
        WT_RegWriteBinary(HKEY_CURRENT_USER, GridSettingsKey("deg.mpp"), v.name, &v.stored, 8);
    LatMax = 10;  // not the start value, so that the NaN's start value shows
    OpenDialog();
    Load(VAL_EXISTING_FILE_SELECTED, mapPath);
    const int controls[] = {GRID_LAT_INTERVAL, GRID_LON_INTERVAL, GRID_LAT_MIN,  GRID_LON_MIN,
                            GRID_LAT_MAX,      GRID_LON_MAX,      GRID_LAT_PREF, GRID_LON_PREF};
    const std::span<const SettingRow> rows = GridSettings();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(values[i].name);
        EXPECT_EQ(*std::get<double *>(rows[i].variable), values[i].read);
        EXPECT_EQ(Number(controls[i]), values[i].read);
    }
}

TEST_F(GridDialogTest, OkDrawsTheGridOverTheBuiltPictureOrRebuildsTheViewWithAutoUpdate)
{
    OpenDegreesView();
    CreateView();
    ASSERT_EQ(ViewPixel(ColumnOf(0), RowOf(0)), 0x404040);
    // A mark on the picture that no overlay draws: OK puts the built picture back under them.
    SetCtrlAttribute(PnlView, VIEW_CANVAS, ATTR_PEN_COLOR, 0xFF0000);
    SetCtrlAttribute(PnlView, VIEW_CANVAS, ATTR_PEN_WIDTH, 1);
    CanvasDrawPoint(PnlView, VIEW_CANVAS, MakePoint(3, 3));

    OpenDialog();
    Load(VAL_EXISTING_FILE_SELECTED, mapPath);
    TypeCorners();
    ReadsSeen = 0;
    RawPositionedRead = CountReads;
    ASSERT_EQ(ClickCtrl(PnlGrid, GRID_OK), 0);
    EXPECT_EQ(NeedViewUpdate, 1) << "no view build";
    EXPECT_EQ(ReadsSeen, 0) << "the picture comes from memory";
    EXPECT_EQ(ViewPixel(3, 3), 0x404040);
    EXPECT_EQ(ViewPixel(ColumnOf(-170), RowOf(45)), Green) << "a parallel";
    EXPECT_EQ(ViewPixel(ColumnOf(0), RowOf(60)), Green) << "the prime meridian";

    // Parallels every 20 degrees: the one at 50°N goes, 40°N stays.
    ASSERT_EQ(ViewPixel(ColumnOf(-170), RowOf(50)), Green);
    OpenDialog();
    ASSERT_EQ(OperateCtrl(PnlGrid, GRID_LAT_INTERVAL, 20.0), 0);
    ASSERT_EQ(ClickCtrl(PnlGrid, GRID_OK), 0);
    EXPECT_EQ(ViewPixel(ColumnOf(-170), RowOf(50)), 0x404040);
    EXPECT_EQ(ViewPixel(ColumnOf(-170), RowOf(40)), Green);
    EXPECT_EQ(ReadsSeen, 0);

    // With AutoUpdate on, OK rebuilds the view, overlays and all.
    AutoUpdate = 1;
    OpenDialog();
    ASSERT_EQ(ClickCtrl(PnlGrid, GRID_OK), 0);
    EXPECT_EQ(NeedViewUpdate, 0);
    EXPECT_GT(ReadsSeen, 0);
    EXPECT_EQ(ViewPixel(3, 3), 0x404040);
    EXPECT_EQ(ViewPixel(ColumnOf(-170), RowOf(40)), Green);
}

TEST_F(GridDialogTest, ARightClickExplainsEachControl)
{
    const std::string interval =
        "The interval and Min/Max boxes\ncontrol the drawing of the grid.\nInterval is the "
        "instance in \xC2\xB0 between each line\nMin/Max are the limits to draw: +-90 for lat, "
        "+-180 for lon";
    const std::string pref =
        "Those are the prefered parallels and meridians\nwhere the grid labels should be "
        "displayed.\nIn case they are outside the screen, other positions will be tried\ntrying "
        "to stay close.";
    const struct {
        int control;
        const char *title;
        std::string text;
    } cases[] = {
        {GRID_LAT_INTERVAL, "Help Grid", interval},
        {GRID_LON_MAX, "Help Grid", interval},
        {GRID_LAT_PREF, "Help Grid", pref},
        {GRID_BCG_COLOR, "Help Grid", "Color of the grid, its text and the background behind"},
        {GRID_LOW_RIGHT_Y, "Help Grid",
         "Corners of the image in metric\nThis should be specified in the .hdr file"},
        {GRID_DRAW_LABELS, "Help Grid", "Wether to draw the grid and/or the associated labels"},
        {GRID_OK, "Grid Help",
         "Right click on the various controls to get help on the Grid parameters"},
        {GRID_LOAD, "Help Grid",
         "Select a Map Projection Parameters (.mpp) or\nGrid Parameter Definition (.gpd) "
         "file.\n(see mapx documentation)"},
    };
    OpenDialog();
    // The switches take a click only while a projection is loaded.
    SetCtrlAttribute(PnlGrid, GRID_DRAW_LABELS, ATTR_DIMMED, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        QueueMessageOk();
        ASSERT_EQ(RightClickCtrl(PnlGrid, c.control), 0);
        ASSERT_FALSE(ShownPopups().empty());
        EXPECT_EQ(ShownPopups().back().title, c.title);
        EXPECT_EQ(ShownPopups().back().message, c.text);
    }
    EXPECT_EQ(UnusedPopupAnswers(), 0);
    EXPECT_EQ(GridLoaded(), 0) << "the load button's help loads nothing";
}
