// Content of Tessaview.uir: the panels, controls and menu items that the program addresses and
// binds by callback name must be there, with the right types, values, places and start states
// (that the program provides every name is checked beside its tables, in tests/app).

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/UirFile.h"
#include "resources/TessaviewIds.h"

namespace {

// Empty subclass that gives these tests their own suite name while using UirFile's accessors
// (Panels, Panel, Controls, Control, MenuEntries, MenuEntry, Str).
class UirContent : public UirFile {};

TEST_F(UirContent, HoldsTheTenPanelsWithTheirCallbacks)
{
    // Maps each panel number to the panel callback the file must name; an empty string requires
    // Str to read an empty callback for that panel.
    const std::map<int, std::string> expected = {
        {RES_PNL_CTRL, "cbp_Ctrl"},       {RES_PNL_GRID, ""},
        {RES_PNL_HIST, "cbp_Histograms"}, {RES_PNL_MAP, ""},
        {RES_PNL_OGL, "cbp_OGL"},         {RES_PNL_OPT, "cbp_Options"},
        {RES_PNL_PRF, "cbp_Profile"},     {RES_PNL_PROP, "cbp_Properties"},
        {RES_PNL_VIEW, "cbp_View"},       {RES_PNL_WP, "cbp_Waypoints"},
    };
    // Counts panels per id, so a duplicated id shows as a count of 2 and also leaves fewer
    // distinct keys; for example ten panels with one id repeated gives a size of 9 and fails the
    // size check.
    std::map<int, int> seen;
    for (const auto &p : Panels())
        ++seen[p.value("id").toInt()];
    // Because the expected keys are distinct, equal sizes together with a count of 1 for each
    // expected id mean there is no extra or missing panel.
    ASSERT_EQ(seen.size(), expected.size());
    for (const auto &[id, cb] : expected) {
        SCOPED_TRACE(id);
        // Indexing with a missing id inserts a count of 0, so an absent panel fails here as well
        // as at the ASSERT below.
        EXPECT_EQ(seen[id], 1);
        auto p = Panel(id);
        ASSERT_TRUE(p);
        EXPECT_EQ(Str(*p, "callback"), cb);
        EXPECT_GT(p->value("width").toInt(), 0);
        EXPECT_GT(p->value("height").toInt(), 0);
        EXPECT_FALSE(Str(*p, "title").empty());
    }
    // Only the control window has a menu bar.
    for (const auto &p : Panels())
        EXPECT_EQ(p.contains("menubar"), p.value("id").toInt() == RES_PNL_CTRL);
}

// One expected control. A nullptr callback skips the callback check, while "" requires the file to
// name none; datatype is compared only when it is non-null.
struct Fixed {
    int panel, id;
    const char *type;
    const char *callback;  // "" = none
    const char *datatype;  // numerics only, else nullptr
};

TEST_F(UirContent, FixedControlsHaveTheirTypesAndCallbacks)
{
    // Rows for controls that the program addresses by fixed id; the loops below append the
    // repeated groups.
    std::vector<Fixed> fixed = {
        // control window
        {RES_PNL_CTRL, CTRL_ZOOM, "numeric", "cb_Zoom", "int"},
        {RES_PNL_CTRL, CTRL_XMIN, "numeric", "cb_MinMax", "int"},
        {RES_PNL_CTRL, CTRL_XMAX, "numeric", "cb_MinMax", "int"},
        {RES_PNL_CTRL, CTRL_YMIN, "numeric", "cb_MinMax", "int"},
        {RES_PNL_CTRL, CTRL_YMAX, "numeric", "cb_MinMax", "int"},
        {RES_PNL_CTRL, CTRL_CLICK_X, "numeric", "cb_Click", "int"},
        {RES_PNL_CTRL, CTRL_CLICK_Y, "numeric", "cb_Click", "int"},
        {RES_PNL_CTRL, CTRL_CLICK_VALUE, "text", "cb_Click", nullptr},
        {RES_PNL_CTRL, CTRL_THUMBNAIL, "canvas", "cb_Thumbnail", nullptr},
        {RES_PNL_CTRL, CTRL_VIEW_SIZE, "text", "", nullptr},
        {RES_PNL_CTRL, CTRL_THUMB_MINMAX, "text", "cb_Extrema", nullptr},
        {RES_PNL_CTRL, CTRL_VIEW_MINMAX, "text", "cb_Extrema", nullptr},
        {RES_PNL_CTRL, CTRL_CLICK_LATLON, "text", "", nullptr},
        {RES_PNL_CTRL, CTRL_STARTUP_TIMER, "timer", "cb_Argv", nullptr},
        // view window
        {RES_PNL_VIEW, VIEW_CANVAS, "canvas", "cb_View", nullptr},
        {RES_PNL_VIEW, VIEW_MAPPED_CANVAS, "canvas", "", nullptr},
        // histogram window
        {RES_PNL_HIST, HIST_THUMBNAIL, "graph", "cb_HistT", nullptr},
        {RES_PNL_HIST, HIST_UNFILTERED, "graph", "cb_HistV", nullptr},
        {RES_PNL_HIST, HIST_FILTERED, "graph", "cb_HistF", nullptr},
        // options dialog
        {RES_PNL_OPT, OPT_AUTO_UPDATE, "toggle", "cb_OptionsHelp", nullptr},
        {RES_PNL_OPT, OPT_STRETCH_THRESHOLD, "numeric", "cb_OptionsHelp", "float"},
        {RES_PNL_OPT, OPT_STRETCH_IGNORE, "numeric", "cb_OptionsHelp", "int"},
        {RES_PNL_OPT, OPT_BOX_COLOR, "color", "cb_OptionsHelp", nullptr},
        {RES_PNL_OPT, OPT_ARROW_TEXT_COLOR, "color", "cb_OptionsHelp", nullptr},
        {RES_PNL_OPT, OPT_ARROW_TEXT_BACKGROUND, "color", "cb_OptionsHelp", nullptr},
        {RES_PNL_OPT, OPT_ARROW_COLOR, "color", "cb_OptionsHelp", nullptr},
        {RES_PNL_OPT, OPT_ZBOX, "numeric", "cb_OptionsHelp", "float"},
        {RES_PNL_OPT, OPT_SCALE_WIDTH, "numeric", "cb_OptionsHelp", "int"},
        {RES_PNL_OPT, OPT_JPG_COMP, "numeric", "cb_OptionsHelp", "int"},
        {RES_PNL_OPT, OPT_PNG_COMP, "numeric", "cb_OptionsHelp", "int"},
        {RES_PNL_OPT, OPT_PNG_GAMMA, "numeric", "cb_OptionsHelp", "float"},
        {RES_PNL_OPT, OPT_PNG_RESOLUTION, "numeric", "cb_OptionsHelp", "float"},
        {RES_PNL_OPT, OPT_TXT_AUTHOR, "string", "cb_OptionsHelp", nullptr},
        {RES_PNL_OPT, OPT_TXT_DESCRIPTION, "string", "cb_OptionsHelp", nullptr},
        {RES_PNL_OPT, OPT_PNG_INTERLACE, "toggle", "cb_OptionsHelp", nullptr},
        {RES_PNL_OPT, OPT_PNG_ALPHA32, "toggle", "cb_OptionsHelp", nullptr},
        // 3D window
        {RES_PNL_OGL, OGL_PLOT, "placeholder", "", nullptr},
        // mapping dialog
        {RES_PNL_MAP, MAP_FILE_NAME, "text", "", nullptr},
        {RES_PNL_MAP, MAP_FILE_SIZE, "numeric", "", nullptr},
        {RES_PNL_MAP, MAP_PIX_DEPTH, "ring", "cb_MappingPixDepth", nullptr},
        {RES_PNL_MAP, MAP_POSSIBLE_WH, "list", "cb_MappingPossibleWH", nullptr},
        {RES_PNL_MAP, MAP_WIDTH, "numeric", "cb_MappingWidth", "uint"},
        {RES_PNL_MAP, MAP_HEIGHT, "numeric", "cb_MappingHeight", "uint"},
        {RES_PNL_MAP, MAP_SKIP, "numeric", "cb_MappingSkip", "uint"},
        {RES_PNL_MAP, MAP_FOOTER, "numeric", "cb_MappingSkipF", nullptr},
        {RES_PNL_MAP, MAP_ALIGN32, "toggle", "cb_MappingAlign", nullptr},
        {RES_PNL_MAP, MAP_SWAPPED, "toggle", "cb_MappingSwap", nullptr},
        {RES_PNL_MAP, MAP_EFFECT, "ring", "cb_MappingEffect", nullptr},
        {RES_PNL_MAP, MAP_MISSING_COLOR, "color", "cb_MissingColor", nullptr},
        {RES_PNL_MAP, MAP_XX_SCALE, "numeric", "cb_MappingTransform", "double"},
        {RES_PNL_MAP, MAP_YX_SCALE, "numeric", "cb_MappingTransform", "double"},
        {RES_PNL_MAP, MAP_X_OFFSET, "numeric", "cb_MappingTransform", "double"},
        {RES_PNL_MAP, MAP_XY_SCALE, "numeric", "cb_MappingTransform", "double"},
        {RES_PNL_MAP, MAP_YY_SCALE, "numeric", "cb_MappingTransform", "double"},
        {RES_PNL_MAP, MAP_Y_OFFSET, "numeric", "cb_MappingTransform", "double"},
        {RES_PNL_MAP, MAP_INTERPOLATE_COLORS, "toggle", "cb_MappingInterpolate", nullptr},
        // profile window
        {RES_PNL_PRF, PRF_GRAPH, "graph", "", nullptr},
        {RES_PNL_PRF, PRF_CLOSE, "command", nullptr, nullptr},
        {RES_PNL_PRF, PRF_HINT, "text", "", nullptr},
        // Grid dialog
        {RES_PNL_GRID, GRID_FILE_NAME, "text", "", nullptr},
        {RES_PNL_GRID, GRID_COLOR, "color", "cb_Grid", nullptr},
        {RES_PNL_GRID, GRID_BCG_COLOR, "color", "cb_Grid", nullptr},
        {RES_PNL_GRID, GRID_DRAW_LABELS, "toggle", "cb_Grid", nullptr},
        {RES_PNL_GRID, GRID_DRAW_LINES, "toggle", "cb_Grid", nullptr},
        // waypoint window
        {RES_PNL_WP, WP_TABLE, "table", "cb_Table", nullptr},
        {RES_PNL_WP, WP_COLOR, "color", "cb_WaypointColor", nullptr},
        {RES_PNL_WP, WP_BCG_COLOR, "color", "cb_WaypointBcg", nullptr},
        // properties dialog
        {RES_PNL_PROP, PROP_FILE_NAME, "text", "", nullptr},
        {RES_PNL_PROP, PROP_FILE_SIZE, "numeric", "", "uint"},
        {RES_PNL_PROP, PROP_PIX_DEPTH, "ring", "cb_PixDepth", nullptr},
        {RES_PNL_PROP, PROP_POSSIBLE_WH, "list", "cb_PossibleWH", nullptr},
        {RES_PNL_PROP, PROP_WIDTH, "numeric", "cb_Width", "uint"},
        {RES_PNL_PROP, PROP_HEIGHT, "numeric", "cb_Height", "uint"},
        {RES_PNL_PROP, PROP_SKIP, "numeric", "cb_Skip", "uint"},
        {RES_PNL_PROP, PROP_FOOTER, "numeric", "cb_SkipF", "double"},
        {RES_PNL_PROP, PROP_ALIGN32, "toggle", "cb_Align", nullptr},
        {RES_PNL_PROP, PROP_SWAPPED, "toggle", "cb_Swap", nullptr},
        {RES_PNL_PROP, PROP_USE_SCALING, "toggle", "cb_Scaling", nullptr},
        {RES_PNL_PROP, PROP_SIGNED, "toggle", "cb_Signed", nullptr},
        {RES_PNL_PROP, PROP_EFFECT, "ring", "cb_Effect", nullptr},
        {RES_PNL_PROP, PROP_UNITS_PER_PIXEL, "numeric", "cb_OptionsUnit", "float"},
        {RES_PNL_PROP, PROP_UNIT, "string", "cb_OptionsUnit", nullptr},
        {RES_PNL_PROP, PROP_VERT_UNIT, "string", "cb_OptionsUnit", nullptr},
        {RES_PNL_PROP, PROP_ARROW_TEXT, "string", nullptr, nullptr},
        {RES_PNL_PROP, PROP_ARROW_X, "numeric", nullptr, "int"},
        {RES_PNL_PROP, PROP_ARROW_Y, "numeric", nullptr, "int"},
    };
    // The nine move buttons share one callback, so they are appended in a loop rather than listed.
    for (int id :
         {CTRL_MOVE_UP_LEFT, CTRL_MOVE_UP, CTRL_MOVE_UP_RIGHT, CTRL_MOVE_LEFT, CTRL_MOVE_CENTER,
          CTRL_MOVE_RIGHT, CTRL_MOVE_DOWN_LEFT, CTRL_MOVE_DOWN, CTRL_MOVE_DOWN_RIGHT})
        fixed.push_back({RES_PNL_CTRL, id, "command", "cb_Move", nullptr});
    // Window-size numerics on the options dialog, all int and all bound to the help callback.
    for (int id : {OPT_THUMB_WIDTH, OPT_THUMB_HEIGHT, OPT_VIEW_WIDTH, OPT_VIEW_HEIGHT,
                   OPT_OGL_WIDTH, OPT_OGL_HEIGHT})
        fixed.push_back({RES_PNL_OPT, id, "numeric", "cb_OptionsHelp", "int"});
    // Every grid bound and grid position numeric is a double bound to cb_Grid.
    for (int id : {GRID_LAT_INTERVAL, GRID_LON_INTERVAL, GRID_LAT_MIN, GRID_LON_MIN, GRID_LAT_MAX,
                   GRID_LON_MAX, GRID_LAT_PREF, GRID_LON_PREF, GRID_UP_LEFT_X, GRID_UP_LEFT_Y,
                   GRID_LOW_RIGHT_X, GRID_LOW_RIGHT_Y})
        fixed.push_back({RES_PNL_GRID, id, "numeric", "cb_Grid", "double"});

    for (const auto &f : fixed) {
        // Control ids repeat across panels, so the trace names both the panel and the control to
        // locate a failure.
        SCOPED_TRACE("panel " + std::to_string(f.panel) + " control " + std::to_string(f.id));
        auto c = Control(f.panel, f.id);
        // ASSERT ends the test at the first missing control, so later rows go unchecked until it
        // is present.
        ASSERT_TRUE(c);
        EXPECT_EQ(Str(*c, "type"), f.type);
        if (f.callback) {  // nullptr: the callback is ours to choose
            EXPECT_EQ(Str(*c, "callback"), f.callback);
        }
        if (f.datatype) {
            EXPECT_EQ(Str(*c, "datatype"), f.datatype);
        }
    }
}

TEST_F(UirContent, FreeControlsCarryTheirCallbacks)
{
    // Buttons whose numbers are the file's choice: the named one carries the callback, and
    // no other control of its panel does.
    struct B {
        int panel, id;
        std::string callback;
    };
    const std::vector<B> buttons = {
        {RES_PNL_CTRL, CTRL_REDRAW, "cb_UpdateView"},
        {RES_PNL_CTRL, CTRL_QUIT, "cb_Quit"},
        {RES_PNL_HIST, HIST_CLOSE, "cb_CloseHist"},
        {RES_PNL_OPT, OPT_OK, "cb_OptionsOK"},
        {RES_PNL_OPT, OPT_CANCEL, "cb_OptionsCancel"},
        {RES_PNL_OGL, OGL_CLOSE, "cb_OglClose"},
        {RES_PNL_OGL, OGL_PROPERTIES, "cb_OglProperties"},
        {RES_PNL_MAP, MAP_OK, "cb_MappingOK"},
        {RES_PNL_MAP, MAP_CANCEL, "cb_MappingCancel"},
        {RES_PNL_PRF, PRF_CLOSE, "cb_ProfileClose"},
        {RES_PNL_PRF, PRF_PROPERTIES, "cb_ProfileProperties"},
        {RES_PNL_GRID, GRID_OK, "cb_GridOK"},
        {RES_PNL_GRID, GRID_CANCEL, "cb_GridCancel"},
        {RES_PNL_GRID, GRID_LOAD, "cb_LoadGrid"},
        {RES_PNL_WP, WP_OK, "cb_WaypointsOK"},
        {RES_PNL_WP, WP_LOAD, "cb_LoadWaypoints"},
        {RES_PNL_WP, WP_SAVE, "cb_SaveWaypoints"},
        {RES_PNL_PROP, PROP_OK, "cb_PropOK"},
        {RES_PNL_PROP, PROP_CANCEL, "cb_Cancel"},
    };
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.callback);
        auto named = Control(b.panel, b.id);
        ASSERT_TRUE(named);
        EXPECT_EQ(Str(*named, "type"), "command");
        EXPECT_EQ(Str(*named, "callback"), b.callback);
        int found = 0;
        // A bool adds as 0 or 1, so `found` is the number of controls on the panel that use this
        // name; exactly 1 means the named button is its only holder.
        for (const auto &c : Controls(b.panel))
            found += Str(c, "callback") == b.callback;
        EXPECT_EQ(found, 1);
    }
}

TEST_F(UirContent, IdsAreUniqueWithinEachPanelAndTheMenuBar)
{
    // Within a panel every control id must be a positive number and must occur once; the same id
    // on different panels is allowed.
    for (const auto &p : Panels()) {
        const int panel = p.value("id").toInt();
        std::set<int> ids;
        for (const auto &c : Controls(panel)) {
            // Checks the type before toInt, so a non-numeric id fails here rather than being read
            // as some default.
            ASSERT_TRUE(c.value("id").isNumber());
            const int id = c.value("id").toInt();
            EXPECT_GT(id, 0);
            EXPECT_TRUE(ids.insert(id).second) << "panel " << panel << " control " << id;
        }
    }
    // A single set spans the whole menu bar, so menu ids must be unique across all menus, not just
    // within one.
    std::set<int> ids;
    for (const auto &e : MenuEntries()) {
        const int id = e.value("id").toInt();
        EXPECT_GT(id, 0);
        EXPECT_TRUE(ids.insert(id).second) << "menu id " << id;
    }
}

TEST_F(UirContent, RingsAndListsHoldTheirValues)
{
    // Expected ring or list content: the items as label and value pairs in file order, plus the
    // control's initial value.
    struct R {
        int panel, id;
        std::vector<std::pair<std::string, int>> items;
        int value;
    };
    // Each label is pinned together with its value at its position, and the initial value must be
    // one of the listed values, here 8 and 0.
    const std::vector<R> rings = {
        {RES_PNL_PROP,
         PROP_PIX_DEPTH,
         {{"8 bits greyscale", 8},
          {"16 bits greyscale", 16},
          {"32 bits greyscale", 30},
          {"3x8 bits color RGB", 24},
          {"4x8 bits color RGB + Alpha channel", 32},
          {"32 bits float greyscale", 9},
          {"64 bits double greyscale", 11}},
         8},
        {RES_PNL_PROP, PROP_POSSIBLE_WH, {{"Manual", 0}}, 0},
        {RES_PNL_MAP, MAP_POSSIBLE_WH, {{"Manual", 0}}, 0},
    };
    for (const auto &r : rings) {
        SCOPED_TRACE("panel " + std::to_string(r.panel) + " control " + std::to_string(r.id));
        auto c = Control(r.panel, r.id);
        ASSERT_TRUE(c);
        const Json &items = c->value("items");
        // Checks the count first so the indexed loop below never reads past the file's items.
        ASSERT_EQ(items.size(), r.items.size());
        for (std::size_t i = 0; i < r.items.size(); ++i) {
            EXPECT_EQ(items[i][0].toString(), r.items[i].first);
            EXPECT_EQ(items[i][1].toInt(), r.items[i].second);
        }
        EXPECT_EQ(c->value("value").toInt(), r.value);
    }
    // Value sets whose labels are ours.
    const std::vector<std::tuple<int, int, std::vector<int>>> valueSets = {
        {RES_PNL_MAP, MAP_PIX_DEPTH, {8, 24, 32}},
        {RES_PNL_MAP, MAP_EFFECT, {0, 1, 2, 3}},
        {RES_PNL_PROP, PROP_EFFECT, {0, 1, 2, 3}}};
    // Only the values are pinned, in order; each label need only be non-empty.
    for (const auto &[panel, id, values] : valueSets) {
        SCOPED_TRACE("panel " + std::to_string(panel) + " control " + std::to_string(id));
        auto c = Control(panel, id);
        ASSERT_TRUE(c);
        std::vector<int> got;
        for (const auto &it : c->value("items").toArray()) {
            got.push_back(it[1].toInt());
            EXPECT_FALSE(it[0].toString().empty());
        }
        EXPECT_EQ(got, values);
    }
}

TEST_F(UirContent, RangesAndInitialValuesMatchTheSettings)
{
    // Expected minimum, maximum and initial value of a numeric; EXPECT_DOUBLE_EQ allows only
    // rounding-level differences.
    struct N {
        int panel, id;
        double min, max, value;
    };
    const std::vector<N> numerics = {
        {RES_PNL_CTRL, CTRL_ZOOM, 1, 4096, 1},
        {RES_PNL_OPT, OPT_STRETCH_THRESHOLD, 0, 50, 0.5},
        {RES_PNL_OPT, OPT_STRETCH_IGNORE, 0, 127, 2},
        {RES_PNL_OPT, OPT_ZBOX, 0, 10000, 10},
        {RES_PNL_OPT, OPT_SCALE_WIDTH, 1, 4096, 40},
        {RES_PNL_OPT, OPT_JPG_COMP, 0, 100, 75},
        {RES_PNL_OPT, OPT_PNG_COMP, 0, 9, 6},
    };
    for (const auto &n : numerics) {
        SCOPED_TRACE("panel " + std::to_string(n.panel) + " control " + std::to_string(n.id));
        auto c = Control(n.panel, n.id);
        ASSERT_TRUE(c);
        EXPECT_DOUBLE_EQ(c->value("min").toDouble(), n.min);
        EXPECT_DOUBLE_EQ(c->value("max").toDouble(), n.max);
        EXPECT_DOUBLE_EQ(c->value("value").toDouble(), n.value);
    }
    // Uses a tolerance of 1e-9 around the literal instead of exact equality.
    EXPECT_NEAR(Control(RES_PNL_OPT, OPT_PNG_GAMMA)->value("value").toDouble(), 0.45455, 1e-9);
    EXPECT_EQ(Control(RES_PNL_OPT, OPT_PNG_ALPHA32)->value("value").toInt(), 1);
    // Initial values of the options colour pickers, compared as whole integers.
    const std::vector<std::pair<int, int>> colours = {{OPT_BOX_COLOR, 0xFF0000},
                                                      {OPT_ARROW_COLOR, 0xFF0000},
                                                      {OPT_ARROW_TEXT_COLOR, 0xFFFF00},
                                                      {OPT_ARROW_TEXT_BACKGROUND, 0}};
    for (const auto &[id, rgb] : colours)
        EXPECT_EQ(Control(RES_PNL_OPT, id)->value("value").toInt(), rgb) << id;
    EXPECT_EQ(Control(RES_PNL_MAP, MAP_MISSING_COLOR)->value("value").toInt(), 0x404040);
    EXPECT_EQ(Control(RES_PNL_GRID, GRID_COLOR)->value("value").toInt(), 0x00FF00);
    EXPECT_EQ(Control(RES_PNL_GRID, GRID_BCG_COLOR)->value("value").toInt(), 0x808080);
    // Text fields that must accept up to 255 characters.
    for (auto [panel, id] : {std::pair{RES_PNL_OPT, OPT_TXT_AUTHOR},
                             {RES_PNL_OPT, OPT_TXT_DESCRIPTION},
                             {RES_PNL_PROP, PROP_UNIT},
                             {RES_PNL_PROP, PROP_VERT_UNIT},
                             {RES_PNL_PROP, PROP_ARROW_TEXT}})
        EXPECT_EQ(Control(panel, id)->value("maxlen").toInt(), 255) << panel << "/" << id;
    // These numerics must be flagged as indicators in the file.
    for (auto [panel, id] : {std::pair{RES_PNL_PROP, PROP_FILE_SIZE},
                             {RES_PNL_PROP, PROP_FOOTER},
                             {RES_PNL_MAP, MAP_FILE_SIZE},
                             {RES_PNL_MAP, MAP_FOOTER},
                             {RES_PNL_CTRL, CTRL_CLICK_X},
                             {RES_PNL_CTRL, CTRL_CLICK_Y}})
        EXPECT_TRUE(Control(panel, id)->value("indicator").toBool()) << panel << "/" << id;
    // The waypoint table must declare exactly four columns.
    EXPECT_EQ(Control(RES_PNL_WP, WP_TABLE)->value("columns").toArray().size(), 4u);

    // The start-up timer: short, and off until start-up enables it.
    auto timer = Control(RES_PNL_CTRL, CTRL_STARTUP_TIMER);
    // The interval must lie in the half-open range (0, 0.2].
    ASSERT_TRUE(timer);
    EXPECT_GT(timer->value("interval").toDouble(), 0.0);
    EXPECT_LE(timer->value("interval").toDouble(), 0.2);
    // A missing "enabled" key reads as false, so only an explicit true fails.
    EXPECT_FALSE(timer->value("enabled").toBool(false));
}

// Edges are half-open: right and bottom are one past the last unit, e.g. left 10 and width 5 give
// right 15.
struct Rect {
    int left, top, width, height;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const Rect &) const = default;
};

// Builds a Rect from the control's left, top, width and height keys.
Rect RectOf(const Json &c)
{
    return {c.value("left").toInt(), c.value("top").toInt(), c.value("width").toInt(),
            c.value("height").toInt()};
}

TEST_F(UirContent, StackedPicturesAndTheThumbnailSitWhereTheHandlersExpectThem)
{
    // The thumbnail canvas spans from the left edge below every other control, and the
    // window ends with it.
    auto canvas = Control(RES_PNL_CTRL, CTRL_THUMBNAIL);
    auto ctrlPanel = Panel(RES_PNL_CTRL);
    // Both must exist before they are dereferenced below.
    ASSERT_TRUE(canvas && ctrlPanel);
    const Rect thumb = RectOf(*canvas);
    EXPECT_EQ(thumb.left, 0);
    EXPECT_EQ(thumb.width, ctrlPanel->value("width").toInt());
    // Together with left 0 and full width, this places the thumbnail flush with the left, right
    // and bottom edges of the control window.
    EXPECT_EQ(thumb.bottom(), ctrlPanel->value("height").toInt());
    // Timers are excluded from the rule that every other control must end at or above the
    // thumbnail's top.
    for (const auto &c : Controls(RES_PNL_CTRL)) {
        if (c.value("id").toInt() == CTRL_THUMBNAIL || Str(c, "type") == "timer")
            continue;
        EXPECT_LE(RectOf(c).bottom(), thumb.top) << "control " << c.value("id").toInt();
    }
    // The three graphs of the histogram window, the two canvases of the view window.
    for (auto [panel, ids] :
         {std::pair{RES_PNL_HIST, std::vector<int>{HIST_THUMBNAIL, HIST_UNFILTERED, HIST_FILTERED}},
          {RES_PNL_VIEW, {VIEW_CANVAS, VIEW_MAPPED_CANVAS}}}) {
        SCOPED_TRACE(panel);
        // Each control is compared with the one before it; by transitivity every rect in a group
        // then equals the first, all at the origin.
        std::optional<Rect> first;
        for (int id : ids) {
            auto c = Control(panel, id);
            ASSERT_TRUE(c);
            Rect r = RectOf(*c);
            EXPECT_EQ(r.left, 0);
            EXPECT_EQ(r.top, 0);
            EXPECT_GT(r.width, 0);
            if (first) {
                EXPECT_EQ(r, *first) << id;
            }
            first = r;
        }
    }
    // The histogram window starts on the thumbnail graph.
    EXPECT_TRUE(Control(RES_PNL_HIST, HIST_THUMBNAIL)->value("visible").toBool(true));
    EXPECT_FALSE(Control(RES_PNL_HIST, HIST_UNFILTERED)->value("visible").toBool(true));
    EXPECT_FALSE(Control(RES_PNL_HIST, HIST_FILTERED)->value("visible").toBool(true));
}

TEST_F(UirContent, ControlsFitTheirPanelAndDialogsDoNotOverlap)
{
    // For each panel: bounds of every non-timer control, containment in frames, then pairwise
    // overlap.
    for (const auto &p : Panels()) {
        const Json &panel = p;
        const int pid = panel.value("id").toInt();
        const int pw = panel.value("width").toInt(), ph = panel.value("height").toInt();
        // Holds id and rect of every non-decoration, non-timer control; decorations act as frames
        // only.
        std::vector<std::pair<int, Rect>> solid;
        for (const auto &c : Controls(pid)) {
            if (Str(c, "type") == "timer")
                continue;
            const Rect r = RectOf(c);
            const int id = c.value("id").toInt();
            EXPECT_GE(r.left, 0) << pid << "/" << id;
            EXPECT_GE(r.top, 0) << pid << "/" << id;
            EXPECT_GT(r.width, 0) << pid << "/" << id;
            EXPECT_GT(r.height, 0) << pid << "/" << id;
            // right() and bottom() are exclusive, so a control may end exactly on the panel edge.
            EXPECT_LE(r.right(), pw) << pid << "/" << id;
            EXPECT_LE(r.bottom(), ph) << pid << "/" << id;
            if (Str(c, "type") != "decoration")
                solid.emplace_back(id, r);
        }
        // A control that starts inside a group frame ends inside it.
        for (const auto &f : Controls(pid)) {
            if (Str(f, "type") != "decoration")
                continue;
            const Rect g = RectOf(f);
            for (const auto &[id, r] : solid) {
                // Only the top-left corner decides membership, using half-open bounds; e.g. frame
                // left 10, width 100 (right 110): a control at left 109 starts inside, and with
                // width 5 it ends at 114 > 110 and fails.
                const bool startsInside =
                    r.left >= g.left && r.left < g.right() && r.top >= g.top && r.top < g.bottom();
                if (startsInside) {
                    EXPECT_LE(r.right(), g.right()) << "panel " << pid << ": " << id;
                    EXPECT_LE(r.bottom(), g.bottom()) << "panel " << pid << ": " << id;
                }
            }
        }
        // Dialogs and the control window: no control lies on another one.
        if (pid == RES_PNL_HIST || pid == RES_PNL_OGL || pid == RES_PNL_PRF || pid == RES_PNL_VIEW)
            continue;  // windows whose buttons sit over a full-size picture
        for (std::size_t i = 0; i < solid.size(); ++i)
            for (std::size_t j = i + 1; j < solid.size(); ++j) {
                const Rect &a = solid[i].second;
                const Rect &b = solid[j].second;
                // Strict comparisons make the test half-open, so edges that touch are not overlap:
                // a at left 0, width 10 and b at left 10 do not overlap, but b at left 9 does.
                const bool overlap = a.left < b.right() && b.left < a.right() && a.top < b.bottom()
                                     && b.top < a.bottom();
                EXPECT_FALSE(overlap)
                    << "panel " << pid << ": " << solid[i].first << " and " << solid[j].first;
            }
    }
}

TEST_F(UirContent, MenuBarHoldsTheNumberedItemsWithTheirStartStates)
{
    // `menu` means the entry must have an "items" submenu; a nullptr callback leaves the exact
    // name unchecked here.
    struct M {
        int id;
        const char *callback;
        bool menu, dimmed, checked;
    };
    const std::vector<M> items = {
        {MENU_PROPERTIES, "cbm_Properties", false, true, false},
        {MENU_GRID, "cbm_Grid", false, false, false},
        {MENU_WAYPOINTS, "cbm_Waypoints", false, false, false},
        {MENU_SAVE_VIEW_AS, nullptr, false, true, false},
        {MENU_COPY_VIEW, nullptr, false, true, false},
        {MENU_PRINT_VIEW, nullptr, false, true, false},
        {MENU_OGL_VIEW, "cbm_OGL", false, true, false},
        {MENU_APPLY_MAPPING, "cbm_ApplyMapping", false, true, false},
        {MENU_PRINT_OGL, "cbm_PrintOgl", false, true, false},
        {MENU_SAVE_OGL_AS, "cbm_SaveOglAs", false, true, false},
        {MENU_COPY_OGL, "cbm_CopyOGL", false, true, false},
        {MENU_FILTERS, nullptr, true, false, false},
        {MENU_SKIP, "cbm_Skip", false, true, true},
        {MENU_RESAMPLE, "cbm_Resample", false, true, false},
        {MENU_GREY_PALETTE, "cbm_GreyPalette", false, false, true},
        {MENU_LOAD_PALETTE, "cbm_LoadPalette", false, false, false},
        {MENU_HISTOGRAMS, "cbm_Histograms", false, false, false},
    };
    for (const auto &m : items) {
        SCOPED_TRACE(m.id);
        auto e = MenuEntry(m.id);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->contains("items"), m.menu);
        // A non-submenu entry with a nullptr callback must still name one; the exact names for
        // three of these are pinned in the command list below.
        if (m.callback) {
            EXPECT_EQ(Str(*e, "callback"), m.callback);
        } else if (!m.menu) {
            EXPECT_FALSE(Str(*e, "callback").empty());
        }
        // A missing "dimmed" or "checked" key reads as false, so the false rows also pass when the
        // key is absent.
        EXPECT_EQ(e->value("dimmed").toBool(false), m.dimmed);
        EXPECT_EQ(e->value("checked").toBool(false), m.checked);
    }
    // Pins the exact display text of these two entries.
    EXPECT_EQ(Str(*MenuEntry(MENU_RESAMPLE), "text"), "Resample (1 times slower)");
    EXPECT_EQ(Str(*MenuEntry(MENU_FILTERS), "text"), "Filters");

    // Commands whose numbers are ours: the named item carries the command, and no other
    // item does.
    const std::vector<std::pair<int, std::string>> commands = {
        {MENU_OPEN, "cbm_Open"},
        {MENU_OPTIONS, "cbm_Options"},
        {MENU_SAVE_VIEW_AS, "cbm_SaveViewAs"},
        {MENU_SAVE_THUMBNAIL_AS, "cbm_SaveThumbnailAs"},
        {MENU_PRINT_VIEW, "cbm_PrintView"},
        {MENU_PRINT_THUMBNAIL, "cbm_PrintThumbnail"},
        {MENU_COPY_VIEW, "cbm_CopyView"},
        {MENU_COPY_THUMBNAIL, "cbm_CopyThumbnail"},
        {MENU_QUIT, "cbm_Quit"},
        {MENU_QUICK_HELP, "cbm_QuickHelp"},
        {MENU_WEBSITE, "cbm_Website"},
        {MENU_ABOUT, "cbm_About"}};
    // Entries that have "items" are not counted, so a submenu header with the same name does not
    // add to the count; exactly one command entry may name each callback.
    for (const auto &[id, cb] : commands) {
        SCOPED_TRACE(cb);
        auto named = MenuEntry(id);
        ASSERT_TRUE(named);
        EXPECT_EQ(Str(*named, "callback"), cb);
        int n = 0;
        for (const auto &e : MenuEntries())
            n += Str(e, "callback") == cb && !e.contains("items");
        EXPECT_EQ(n, 1);
    }

    // The view build dims item 15 exactly in the integer grey modes; no command may sit there,
    // least of all printing, which every mode can do.
    EXPECT_FALSE(MenuEntry(15)) << "item 15 is left to no entry";
}

// Upper-cases the letters and drops blanks, so "ctrl + c" and "Ctrl+C" compare equal.
std::string NormaliseShortcut(const std::string &s)
{
    std::string out;
    // Casts to unsigned char before std::toupper, because passing a negative char value to it is
    // undefined behaviour.
    for (char c : s)
        if (c != ' ')
            out += char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

TEST_F(UirContent, NoShortcutIsOneTheControlWindowSwallows)
{
    // cbp_Ctrl handles these keys itself before the menu bar sees them.
    const std::set<std::string> swallowed = {
        "CTRL+C",         "CTRL+P",          "CTRL+S",          "+", "-", "CTRL+TAB",
        "CTRL+SHIFT+TAB", "CTRL+SHIFT+LEFT", "CTRL+SHIFT+RIGHT"};
    std::set<std::string> seen;
    int count = 0;
    for (const auto &e : MenuEntries()) {
        if (!e.contains("shortcut"))
            continue;
        // Normalises first, so case and spacing variants of one key are caught both by the
        // swallowed set and as duplicates.
        const std::string s = NormaliseShortcut(Str(e, "shortcut"));
        ++count;
        EXPECT_FALSE(swallowed.count(s)) << s;
        // Rejects the plus or minus key, whether bare or after a modifier: "CTRL++" ends with "++"
        // and "CTRL+-" ends with "+-".
        EXPECT_FALSE(s.ends_with("++") || s.ends_with("+-") || s == "+" || s == "-") << s;
        // Duplicates are found after normalising, so "Ctrl+o" and "CTRL+O" count as the same
        // shortcut.
        EXPECT_TRUE(seen.insert(s).second) << "shortcut used twice: " << s;
    }
    // Guards against the loop passing simply because no entry has a shortcut.
    EXPECT_GT(count, 0);
    EXPECT_TRUE(seen.count("CTRL+O"));  // the open command has its key
}

}  // namespace
