// Content of Tessaview.uir: the panels, controls and menu items that the program
// addresses by name and binds by callback name must be there, with the right types; the
// generated ids header gives each name the number the file gives it. Also the generator of
// that header, run on small files made here.

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/Callbacks.h"
#include "resources/TessaviewIds.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <poll.h>
#include <regex>
#include <set>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

std::string ResourcePath()
{
    const char *dir = std::getenv("TESSAVIEW_RESOURCES");
    return (dir && dir[0]) ? std::string(dir) + "/Tessaview.uir" : std::string("Tessaview.uir");
}

class UirContent : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        try {
            Json doc = Json::ReadFile(ResourcePath());
            ASSERT_TRUE(doc.isObject()) << ResourcePath();
            root_ = new Json(std::move(doc));
        } catch (const JsonError &e) {
            FAIL() << e.what();
        }
    }
    static void TearDownTestSuite()
    {
        delete root_;
        root_ = nullptr;
    }
    // Without the file every walk below would find nothing and many checks would pass.
    void SetUp() override
    {
        ASSERT_NE(root_, nullptr) << "no resource file read from " << ResourcePath();
    }

    static const std::vector<Json> &Panels()
    {
        return root_ ? root_->value("panels").toArray() : Json().toArray();
    }

    static const Json *Panel(int id)
    {
        for (const auto &p : Panels())
            if (p.value("id").toInt() == id)
                return &p;
        return nullptr;
    }

    static const Json *Control(int panel, int id)
    {
        auto p = Panel(panel);
        if (!p)
            return nullptr;
        for (const auto &c : p->value("controls").toArray())
            if (c.value("id").toInt() == id)
                return &c;
        return nullptr;
    }

    static std::vector<Json> Controls(int panel)
    {
        std::vector<Json> out;
        if (auto p = Panel(panel))
            for (const auto &c : p->value("controls").toArray())
                out.push_back(c);
        return out;
    }

    // Every menu and item of the control window's menu bar, depth first; menus carry "items".
    static std::vector<Json> MenuEntries()
    {
        std::vector<Json> out;
        auto p = Panel(RES_PNL_CTRL);
        if (!p)
            return out;
        std::vector<const Json *> stack{&p->value("menubar").value("menus")};
        while (!stack.empty()) {
            const Json *a = stack.back();
            stack.pop_back();
            for (const auto &o : a->toArray()) {
                if (o.value("separator").toBool())
                    continue;
                out.push_back(o);
                if (o.contains("items"))
                    stack.push_back(&o.value("items"));
            }
        }
        return out;
    }

    static std::optional<Json> MenuEntry(int id)
    {
        for (const auto &o : MenuEntries())
            if (o.value("id").toInt() == id)
                return o;
        return std::nullopt;
    }

    static const Json *PanelNamed(const std::string &name)
    {
        for (const auto &p : Panels())
            if (p.value("name").toString() == name)
                return &p;
        return nullptr;
    }

    static std::string Str(const Json &o, const char *key) { return o.value(key).toString(); }

    static Json *root_;
};

Json *UirContent::root_ = nullptr;

TEST_F(UirContent, HoldsTheTenPanelsWithTheirCallbacks)
{
    const std::map<int, std::string> expected = {
        {RES_PNL_CTRL, "cbp_Ctrl"},       {RES_PNL_GRID, ""},
        {RES_PNL_HIST, "cbp_Histograms"}, {RES_PNL_MAP, ""},
        {RES_PNL_OGL, "cbp_OGL"},         {RES_PNL_OPT, ""},
        {RES_PNL_PRF, "cbp_Profile"},     {RES_PNL_PROP, "cbp_Properties"},
        {RES_PNL_VIEW, "cbp_View"},       {RES_PNL_WP, "cbp_Waypoints"},
    };
    std::map<int, int> seen;
    for (const auto &p : Panels())
        ++seen[p.value("id").toInt()];
    ASSERT_EQ(seen.size(), expected.size());
    for (const auto &[id, cb] : expected) {
        SCOPED_TRACE(id);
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

struct Fixed {
    int panel, id;
    const char *type;
    const char *callback;  // "" = none
    const char *datatype;  // numerics only, else nullptr
};

TEST_F(UirContent, FixedControlsHaveTheirTypesAndCallbacks)
{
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
    for (int id :
         {CTRL_MOVE_UP_LEFT, CTRL_MOVE_UP, CTRL_MOVE_UP_RIGHT, CTRL_MOVE_LEFT, CTRL_MOVE_CENTER,
          CTRL_MOVE_RIGHT, CTRL_MOVE_DOWN_LEFT, CTRL_MOVE_DOWN, CTRL_MOVE_DOWN_RIGHT})
        fixed.push_back({RES_PNL_CTRL, id, "command", "cb_Move", nullptr});
    for (int id : {OPT_THUMB_WIDTH, OPT_THUMB_HEIGHT, OPT_VIEW_WIDTH, OPT_VIEW_HEIGHT,
                   OPT_OGL_WIDTH, OPT_OGL_HEIGHT})
        fixed.push_back({RES_PNL_OPT, id, "numeric", "cb_OptionsHelp", "int"});
    for (int id : {GRID_LAT_INTERVAL, GRID_LON_INTERVAL, GRID_LAT_MIN, GRID_LON_MIN, GRID_LAT_MAX,
                   GRID_LON_MAX, GRID_LAT_PREF, GRID_LON_PREF, GRID_UP_LEFT_X, GRID_UP_LEFT_Y,
                   GRID_LOW_RIGHT_X, GRID_LOW_RIGHT_Y})
        fixed.push_back({RES_PNL_GRID, id, "numeric", "cb_Grid", "double"});

    for (const auto &f : fixed) {
        SCOPED_TRACE("panel " + std::to_string(f.panel) + " control " + std::to_string(f.id));
        auto c = Control(f.panel, f.id);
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
        for (const auto &c : Controls(b.panel))
            found += Str(c, "callback") == b.callback;
        EXPECT_EQ(found, 1);
    }
}

TEST_F(UirContent, IdsAreUniqueWithinEachPanelAndTheMenuBar)
{
    for (const auto &p : Panels()) {
        const int panel = p.value("id").toInt();
        std::set<int> ids;
        for (const auto &c : Controls(panel)) {
            ASSERT_TRUE(c.value("id").isNumber());
            const int id = c.value("id").toInt();
            EXPECT_GT(id, 0);
            EXPECT_TRUE(ids.insert(id).second) << "panel " << panel << " control " << id;
        }
    }
    std::set<int> ids;
    for (const auto &e : MenuEntries()) {
        const int id = e.value("id").toInt();
        EXPECT_GT(id, 0);
        EXPECT_TRUE(ids.insert(id).second) << "menu id " << id;
    }
}

TEST_F(UirContent, RingsAndListsHoldTheirValues)
{
    struct R {
        int panel, id;
        std::vector<std::pair<std::string, int>> items;
        int value;
    };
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
    EXPECT_NEAR(Control(RES_PNL_OPT, OPT_PNG_GAMMA)->value("value").toDouble(), 0.45455, 1e-9);
    EXPECT_EQ(Control(RES_PNL_OPT, OPT_PNG_ALPHA32)->value("value").toInt(), 1);
    const std::vector<std::pair<int, int>> colours = {{OPT_BOX_COLOR, 0xFF0000},
                                                      {OPT_ARROW_COLOR, 0xFF0000},
                                                      {OPT_ARROW_TEXT_COLOR, 0xFFFF00},
                                                      {OPT_ARROW_TEXT_BACKGROUND, 0}};
    for (const auto &[id, rgb] : colours)
        EXPECT_EQ(Control(RES_PNL_OPT, id)->value("value").toInt(), rgb) << id;
    EXPECT_EQ(Control(RES_PNL_MAP, MAP_MISSING_COLOR)->value("value").toInt(), 0x404040);
    EXPECT_EQ(Control(RES_PNL_GRID, GRID_COLOR)->value("value").toInt(), 0x00FF00);
    EXPECT_EQ(Control(RES_PNL_GRID, GRID_BCG_COLOR)->value("value").toInt(), 0x808080);
    for (auto [panel, id] : {std::pair{RES_PNL_OPT, OPT_TXT_AUTHOR},
                             {RES_PNL_OPT, OPT_TXT_DESCRIPTION},
                             {RES_PNL_PROP, PROP_UNIT},
                             {RES_PNL_PROP, PROP_VERT_UNIT},
                             {RES_PNL_PROP, PROP_ARROW_TEXT}})
        EXPECT_EQ(Control(panel, id)->value("maxlen").toInt(), 255) << panel << "/" << id;
    for (auto [panel, id] : {std::pair{RES_PNL_PROP, PROP_FILE_SIZE},
                             {RES_PNL_PROP, PROP_FOOTER},
                             {RES_PNL_MAP, MAP_FILE_SIZE},
                             {RES_PNL_MAP, MAP_FOOTER},
                             {RES_PNL_CTRL, CTRL_CLICK_X},
                             {RES_PNL_CTRL, CTRL_CLICK_Y}})
        EXPECT_TRUE(Control(panel, id)->value("indicator").toBool()) << panel << "/" << id;
    EXPECT_EQ(Control(RES_PNL_WP, WP_TABLE)->value("columns").toArray().size(), 4u);

    // The start-up timer: short, and off until start-up enables it.
    auto timer = Control(RES_PNL_CTRL, CTRL_STARTUP_TIMER);
    ASSERT_TRUE(timer);
    EXPECT_GT(timer->value("interval").toDouble(), 0.0);
    EXPECT_LE(timer->value("interval").toDouble(), 0.2);
    EXPECT_FALSE(timer->value("enabled").toBool(false));
}

struct Rect {
    int left, top, width, height;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const Rect &) const = default;
};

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
    ASSERT_TRUE(canvas && ctrlPanel);
    const Rect thumb = RectOf(*canvas);
    EXPECT_EQ(thumb.left, 0);
    EXPECT_EQ(thumb.width, ctrlPanel->value("width").toInt());
    EXPECT_EQ(thumb.bottom(), ctrlPanel->value("height").toInt());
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
    for (const auto &p : Panels()) {
        const Json &panel = p;
        const int pid = panel.value("id").toInt();
        const int pw = panel.value("width").toInt(), ph = panel.value("height").toInt();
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
                const bool overlap = a.left < b.right() && b.left < a.right() && a.top < b.bottom()
                                     && b.top < a.bottom();
                EXPECT_FALSE(overlap)
                    << "panel " << pid << ": " << solid[i].first << " and " << solid[j].first;
            }
    }
}

TEST_F(UirContent, MenuBarHoldsTheNumberedItemsWithTheirStartStates)
{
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
        if (m.callback) {
            EXPECT_EQ(Str(*e, "callback"), m.callback);
        } else if (!m.menu) {
            EXPECT_FALSE(Str(*e, "callback").empty());
        }
        EXPECT_EQ(e->value("dimmed").toBool(false), m.dimmed);
        EXPECT_EQ(e->value("checked").toBool(false), m.checked);
    }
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
        const std::string s = NormaliseShortcut(Str(e, "shortcut"));
        ++count;
        EXPECT_FALSE(swallowed.count(s)) << s;
        EXPECT_FALSE(s.ends_with("++") || s.ends_with("+-") || s == "+" || s == "-") << s;
        EXPECT_TRUE(seen.insert(s).second) << "shortcut used twice: " << s;
    }
    EXPECT_GT(count, 0);
    EXPECT_TRUE(seen.count("CTRL+O"));  // the open command has its key
}

// The program's callback names, by the kind of function each row of its tables holds.
struct CallbackNames {
    std::set<std::string> ctrl, panel, menu;
};

CallbackNames ProgramCallbackNames()
{
    CallbackNames out;
    for (const CallbackTable &table : TessaviewCallbackTables())
        for (std::size_t i = 0; i < table.count; ++i) {
            const CallbackEntry &row = table.rows[i];
            if (!row.name)
                continue;  // a fault of the tables, reported by their own test below
            if (row.ctrl)
                out.ctrl.insert(row.name);
            if (row.panel)
                out.panel.insert(row.name);
            if (row.menu)
                out.menu.insert(row.name);
        }
    return out;
}

TEST_F(UirContent, EveryCallbackNameIsOneTheProgramProvides)
{
    // A name counts only for its own kind: a control naming a panel callback would find
    // nothing to call.
    const CallbackNames known = ProgramCallbackNames();
    auto check = [&](const Json &o, const std::set<std::string> &names) {
        if (!o.contains("callback"))
            return;
        const std::string cb = Str(o, "callback");
        EXPECT_TRUE(names.count(cb)) << cb;
    };
    for (const auto &p : Panels()) {
        check(p, known.panel);
        for (const auto &c : Controls(p.value("id").toInt()))
            check(c, known.ctrl);
    }
    for (const auto &e : MenuEntries())
        check(e, known.menu);
}

TEST(UirCallbackTables, EveryRowHasOneFunctionAndNoNameAppearsTwice)
{
    // Registration goes by name: a name in two rows leaves one of them unreachable, and a
    // row's kind is the one function it holds.
    std::map<std::string, int> seen;
    std::size_t rows = 0, t = 0;
    for (const CallbackTable &table : TessaviewCallbackTables()) {
        ASSERT_TRUE(table.rows != nullptr || table.count == 0) << "table " << t;
        for (std::size_t i = 0; i < table.count; ++i) {
            const CallbackEntry &row = table.rows[i];
            SCOPED_TRACE("table " + std::to_string(t) + " row " + std::to_string(i));
            ++rows;
            ASSERT_NE(row.name, nullptr);
            EXPECT_NE(row.name[0], '\0');
            EXPECT_EQ(
                int(row.ctrl != nullptr) + int(row.panel != nullptr) + int(row.menu != nullptr), 1)
                << row.name;
            EXPECT_EQ(++seen[row.name], 1) << row.name << " appears in more than one row";
        }
        ++t;
    }
    EXPECT_GT(rows, 0u);
}

// Every name of the file, the constant the generated header makes of it, and the number the
// entry has always had. The check runs both ways: each constant must be the id that this
// test's own reading of the file finds under that name (a generator that mis-numbers,
// misspells or mixes up two entries fails here, or does not compile), and each name in the
// file must have its row, so that a new name comes with its check. A renumbered entry fails
// on the last column.
struct NamedPanel {
    const char *name;
    int constant, number;
};
struct NamedControl {
    const char *panel;
    const char *name;
    int constant, number;
};
struct NamedMenuEntry {
    const char *name;
    int constant, number;
};

const std::vector<NamedPanel> kNamedPanels = {
    {"PnlCtrl", RES_PNL_CTRL, 1}, {"PnlGrid", RES_PNL_GRID, 2}, {"PnlHist", RES_PNL_HIST, 3},
    {"PnlMap", RES_PNL_MAP, 4},   {"PnlOgl", RES_PNL_OGL, 5},   {"PnlOpt", RES_PNL_OPT, 6},
    {"PnlPrf", RES_PNL_PRF, 8},   {"PnlProp", RES_PNL_PROP, 9}, {"PnlView", RES_PNL_VIEW, 10},
    {"PnlWP", RES_PNL_WP, 11},
};

const std::vector<NamedControl> kNamedControls = {
    {"PnlCtrl", "MOVE_UP_LEFT", CTRL_MOVE_UP_LEFT, 2},
    {"PnlCtrl", "MOVE_UP", CTRL_MOVE_UP, 3},
    {"PnlCtrl", "MOVE_UP_RIGHT", CTRL_MOVE_UP_RIGHT, 4},
    {"PnlCtrl", "MOVE_LEFT", CTRL_MOVE_LEFT, 5},
    {"PnlCtrl", "MOVE_CENTER", CTRL_MOVE_CENTER, 6},
    {"PnlCtrl", "MOVE_RIGHT", CTRL_MOVE_RIGHT, 7},
    {"PnlCtrl", "MOVE_DOWN_LEFT", CTRL_MOVE_DOWN_LEFT, 8},
    {"PnlCtrl", "MOVE_DOWN", CTRL_MOVE_DOWN, 9},
    {"PnlCtrl", "MOVE_DOWN_RIGHT", CTRL_MOVE_DOWN_RIGHT, 10},
    {"PnlCtrl", "ZOOM", CTRL_ZOOM, 11},
    {"PnlCtrl", "REDRAW", CTRL_REDRAW, 26},
    {"PnlCtrl", "XMIN", CTRL_XMIN, 12},
    {"PnlCtrl", "XMAX", CTRL_XMAX, 13},
    {"PnlCtrl", "YMIN", CTRL_YMIN, 15},
    {"PnlCtrl", "YMAX", CTRL_YMAX, 16},
    {"PnlCtrl", "QUIT", CTRL_QUIT, 27},
    {"PnlCtrl", "CLICK_X", CTRL_CLICK_X, 14},
    {"PnlCtrl", "CLICK_Y", CTRL_CLICK_Y, 17},
    {"PnlCtrl", "CLICK_VALUE", CTRL_CLICK_VALUE, 18},
    {"PnlCtrl", "VIEW_SIZE", CTRL_VIEW_SIZE, 20},
    {"PnlCtrl", "THUMB_MINMAX", CTRL_THUMB_MINMAX, 21},
    {"PnlCtrl", "VIEW_MINMAX", CTRL_VIEW_MINMAX, 22},
    {"PnlCtrl", "CLICK_LATLON", CTRL_CLICK_LATLON, 23},
    {"PnlCtrl", "THUMBNAIL", CTRL_THUMBNAIL, 19},
    {"PnlCtrl", "STARTUP_TIMER", CTRL_STARTUP_TIMER, 25},
    {"PnlGrid", "FILE_NAME", GRID_FILE_NAME, 3},
    {"PnlGrid", "LOAD", GRID_LOAD, 4},
    {"PnlGrid", "LAT_INTERVAL", GRID_LAT_INTERVAL, 7},
    {"PnlGrid", "LON_INTERVAL", GRID_LON_INTERVAL, 8},
    {"PnlGrid", "LAT_MIN", GRID_LAT_MIN, 9},
    {"PnlGrid", "LON_MIN", GRID_LON_MIN, 10},
    {"PnlGrid", "LAT_MAX", GRID_LAT_MAX, 11},
    {"PnlGrid", "LON_MAX", GRID_LON_MAX, 12},
    {"PnlGrid", "LAT_PREF", GRID_LAT_PREF, 13},
    {"PnlGrid", "LON_PREF", GRID_LON_PREF, 14},
    {"PnlGrid", "COLOR", GRID_COLOR, 15},
    {"PnlGrid", "BCG_COLOR", GRID_BCG_COLOR, 16},
    {"PnlGrid", "UP_LEFT_X", GRID_UP_LEFT_X, 17},
    {"PnlGrid", "UP_LEFT_Y", GRID_UP_LEFT_Y, 18},
    {"PnlGrid", "LOW_RIGHT_X", GRID_LOW_RIGHT_X, 19},
    {"PnlGrid", "LOW_RIGHT_Y", GRID_LOW_RIGHT_Y, 20},
    {"PnlGrid", "DRAW_LABELS", GRID_DRAW_LABELS, 21},
    {"PnlGrid", "DRAW_LINES", GRID_DRAW_LINES, 22},
    {"PnlGrid", "OK", GRID_OK, 5},
    {"PnlGrid", "CANCEL", GRID_CANCEL, 6},
    {"PnlHist", "THUMBNAIL", HIST_THUMBNAIL, 4},
    {"PnlHist", "UNFILTERED", HIST_UNFILTERED, 3},
    {"PnlHist", "FILTERED", HIST_FILTERED, 2},
    {"PnlHist", "CLOSE", HIST_CLOSE, 5},
    {"PnlMap", "FILE_NAME", MAP_FILE_NAME, 2},
    {"PnlMap", "FILE_SIZE", MAP_FILE_SIZE, 3},
    {"PnlMap", "PIX_DEPTH", MAP_PIX_DEPTH, 4},
    {"PnlMap", "POSSIBLE_WH", MAP_POSSIBLE_WH, 5},
    {"PnlMap", "WIDTH", MAP_WIDTH, 6},
    {"PnlMap", "HEIGHT", MAP_HEIGHT, 7},
    {"PnlMap", "SKIP", MAP_SKIP, 8},
    {"PnlMap", "FOOTER", MAP_FOOTER, 9},
    {"PnlMap", "ALIGN32", MAP_ALIGN32, 10},
    {"PnlMap", "SWAPPED", MAP_SWAPPED, 11},
    {"PnlMap", "EFFECT", MAP_EFFECT, 12},
    {"PnlMap", "MISSING_COLOR", MAP_MISSING_COLOR, 13},
    {"PnlMap", "XX_SCALE", MAP_XX_SCALE, 15},
    {"PnlMap", "XY_SCALE", MAP_XY_SCALE, 18},
    {"PnlMap", "YX_SCALE", MAP_YX_SCALE, 16},
    {"PnlMap", "YY_SCALE", MAP_YY_SCALE, 19},
    {"PnlMap", "X_OFFSET", MAP_X_OFFSET, 17},
    {"PnlMap", "Y_OFFSET", MAP_Y_OFFSET, 20},
    {"PnlMap", "INTERPOLATE_COLORS", MAP_INTERPOLATE_COLORS, 21},
    {"PnlMap", "OK", MAP_OK, 22},
    {"PnlMap", "CANCEL", MAP_CANCEL, 23},
    {"PnlOgl", "CLOSE", OGL_CLOSE, 2},
    {"PnlOgl", "PROPERTIES", OGL_PROPERTIES, 3},
    {"PnlOgl", "PLOT", OGL_PLOT, 4},
    {"PnlOpt", "AUTO_UPDATE", OPT_AUTO_UPDATE, 2},
    {"PnlOpt", "STRETCH_THRESHOLD", OPT_STRETCH_THRESHOLD, 3},
    {"PnlOpt", "STRETCH_IGNORE", OPT_STRETCH_IGNORE, 4},
    {"PnlOpt", "THUMB_WIDTH", OPT_THUMB_WIDTH, 5},
    {"PnlOpt", "THUMB_HEIGHT", OPT_THUMB_HEIGHT, 6},
    {"PnlOpt", "VIEW_WIDTH", OPT_VIEW_WIDTH, 7},
    {"PnlOpt", "VIEW_HEIGHT", OPT_VIEW_HEIGHT, 8},
    {"PnlOpt", "OGL_WIDTH", OPT_OGL_WIDTH, 9},
    {"PnlOpt", "OGL_HEIGHT", OPT_OGL_HEIGHT, 10},
    {"PnlOpt", "BOX_COLOR", OPT_BOX_COLOR, 11},
    {"PnlOpt", "ARROW_TEXT_COLOR", OPT_ARROW_TEXT_COLOR, 12},
    {"PnlOpt", "ARROW_TEXT_BACKGROUND", OPT_ARROW_TEXT_BACKGROUND, 13},
    {"PnlOpt", "ARROW_COLOR", OPT_ARROW_COLOR, 14},
    {"PnlOpt", "ZBOX", OPT_ZBOX, 15},
    {"PnlOpt", "SCALE_WIDTH", OPT_SCALE_WIDTH, 16},
    {"PnlOpt", "JPG_COMP", OPT_JPG_COMP, 17},
    {"PnlOpt", "PNG_COMP", OPT_PNG_COMP, 18},
    {"PnlOpt", "PNG_GAMMA", OPT_PNG_GAMMA, 19},
    {"PnlOpt", "PNG_RESOLUTION", OPT_PNG_RESOLUTION, 20},
    {"PnlOpt", "TXT_AUTHOR", OPT_TXT_AUTHOR, 21},
    {"PnlOpt", "TXT_DESCRIPTION", OPT_TXT_DESCRIPTION, 22},
    {"PnlOpt", "PNG_INTERLACE", OPT_PNG_INTERLACE, 23},
    {"PnlOpt", "PNG_ALPHA32", OPT_PNG_ALPHA32, 24},
    {"PnlOpt", "OK", OPT_OK, 25},
    {"PnlOpt", "CANCEL", OPT_CANCEL, 26},
    {"PnlPrf", "GRAPH", PRF_GRAPH, 4},
    {"PnlPrf", "CLOSE", PRF_CLOSE, 2},
    {"PnlPrf", "PROPERTIES", PRF_PROPERTIES, 3},
    {"PnlPrf", "HINT", PRF_HINT, 5},
    {"PnlProp", "FILE_NAME", PROP_FILE_NAME, 2},
    {"PnlProp", "FILE_SIZE", PROP_FILE_SIZE, 3},
    {"PnlProp", "PIX_DEPTH", PROP_PIX_DEPTH, 4},
    {"PnlProp", "POSSIBLE_WH", PROP_POSSIBLE_WH, 5},
    {"PnlProp", "WIDTH", PROP_WIDTH, 6},
    {"PnlProp", "HEIGHT", PROP_HEIGHT, 7},
    {"PnlProp", "SKIP", PROP_SKIP, 8},
    {"PnlProp", "FOOTER", PROP_FOOTER, 9},
    {"PnlProp", "ALIGN32", PROP_ALIGN32, 10},
    {"PnlProp", "SWAPPED", PROP_SWAPPED, 11},
    {"PnlProp", "USE_SCALING", PROP_USE_SCALING, 12},
    {"PnlProp", "SIGNED", PROP_SIGNED, 13},
    {"PnlProp", "EFFECT", PROP_EFFECT, 14},
    {"PnlProp", "UNITS_PER_PIXEL", PROP_UNITS_PER_PIXEL, 15},
    {"PnlProp", "UNIT", PROP_UNIT, 16},
    {"PnlProp", "VERT_UNIT", PROP_VERT_UNIT, 17},
    {"PnlProp", "ARROW_TEXT", PROP_ARROW_TEXT, 18},
    {"PnlProp", "ARROW_X", PROP_ARROW_X, 19},
    {"PnlProp", "ARROW_Y", PROP_ARROW_Y, 20},
    {"PnlProp", "OK", PROP_OK, 21},
    {"PnlProp", "CANCEL", PROP_CANCEL, 22},
    {"PnlView", "MAPPED_CANVAS", VIEW_MAPPED_CANVAS, 2},
    {"PnlView", "CANVAS", VIEW_CANVAS, 3},
    {"PnlWP", "LOAD", WP_LOAD, 2},
    {"PnlWP", "SAVE", WP_SAVE, 3},
    {"PnlWP", "COLOR", WP_COLOR, 7},
    {"PnlWP", "BCG_COLOR", WP_BCG_COLOR, 6},
    {"PnlWP", "OK", WP_OK, 4},
    {"PnlWP", "TABLE", WP_TABLE, 5},
};

const std::vector<NamedMenuEntry> kNamedMenuEntries = {
    {"OPEN", MENU_OPEN, 2},
    {"PROPERTIES", MENU_PROPERTIES, 4},
    {"GRID", MENU_GRID, 6},
    {"OPTIONS", MENU_OPTIONS, 3},
    {"SAVE_VIEW_AS", MENU_SAVE_VIEW_AS, 13},
    {"SAVE_THUMBNAIL_AS", MENU_SAVE_THUMBNAIL_AS, 5},
    {"PRINT_VIEW", MENU_PRINT_VIEW, 12},
    {"PRINT_THUMBNAIL", MENU_PRINT_THUMBNAIL, 8},
    {"COPY_VIEW", MENU_COPY_VIEW, 14},
    {"COPY_THUMBNAIL", MENU_COPY_THUMBNAIL, 9},
    {"QUIT", MENU_QUIT, 10},
    {"SKIP", MENU_SKIP, 25},
    {"RESAMPLE", MENU_RESAMPLE, 26},
    {"GREY_PALETTE", MENU_GREY_PALETTE, 28},
    {"LOAD_PALETTE", MENU_LOAD_PALETTE, 29},
    {"HISTOGRAMS", MENU_HISTOGRAMS, 30},
    {"WAYPOINTS", MENU_WAYPOINTS, 7},
    {"FILTERS", MENU_FILTERS, 24},
    {"OGL_VIEW", MENU_OGL_VIEW, 17},
    {"APPLY_MAPPING", MENU_APPLY_MAPPING, 18},
    {"SAVE_OGL_AS", MENU_SAVE_OGL_AS, 20},
    {"PRINT_OGL", MENU_PRINT_OGL, 19},
    {"COPY_OGL", MENU_COPY_OGL, 21},
    {"QUICK_HELP", MENU_QUICK_HELP, 23},
    {"WEBSITE", MENU_WEBSITE, 27},
    {"ABOUT", MENU_ABOUT, 31},
};

TEST_F(UirContent, GeneratedIdsAreTheIdsOfTheirNames)
{
    std::set<std::string> tabled;
    for (const auto &p : kNamedPanels) {
        SCOPED_TRACE(p.name);
        tabled.insert(p.name);
        auto panel = PanelNamed(p.name);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->value("id").toInt(), p.constant);
        EXPECT_EQ(p.constant, p.number);
    }
    for (const auto &c : kNamedControls) {
        SCOPED_TRACE(std::string(c.panel) + " " + c.name);
        tabled.insert(std::string(c.panel) + "/" + c.name);
        auto panel = PanelNamed(c.panel);
        ASSERT_TRUE(panel);
        int found = 0, id = 0;
        for (const auto &v : panel->value("controls").toArray())
            if (Str(v, "name") == c.name) {
                ++found;
                id = v.value("id").toInt();
            }
        ASSERT_EQ(found, 1);
        EXPECT_EQ(id, c.constant);
        EXPECT_EQ(c.constant, c.number);
    }
    for (const auto &m : kNamedMenuEntries) {
        SCOPED_TRACE(m.name);
        tabled.insert(std::string("menu/") + m.name);
        int found = 0, id = 0;
        for (const auto &e : MenuEntries())
            if (Str(e, "name") == m.name) {
                ++found;
                id = e.value("id").toInt();
            }
        ASSERT_EQ(found, 1);
        EXPECT_EQ(id, m.constant);
        EXPECT_EQ(m.constant, m.number);
    }

    // The other way round: no name of the file is missing from the tables.
    std::set<std::string> inFile;
    for (const auto &p : Panels()) {
        const Json &panel = p;
        if (panel.contains("name"))
            inFile.insert(Str(panel, "name"));
        for (const auto &c : panel.value("controls").toArray())
            if (c.contains("name"))
                inFile.insert(Str(panel, "name") + "/" + Str(c, "name"));
    }
    for (const auto &e : MenuEntries())
        if (e.contains("name"))
            inFile.insert("menu/" + Str(e, "name"));
    EXPECT_EQ(inFile, tabled);
}

TEST_F(UirContent, EveryControlAndMenuItemWithACallbackHasAName)
{
    // What the program binds it also addresses: a callback without a name would leave a bare
    // number to the code that reads or sets the control.
    int checked = 0;
    for (const auto &p : Panels()) {
        const Json &panel = p;
        EXPECT_TRUE(panel.contains("name")) << "panel " << panel.value("id").toInt();
        for (const auto &v : panel.value("controls").toArray()) {
            const Json &c = v;
            if (!c.contains("callback"))
                continue;
            ++checked;
            EXPECT_FALSE(Str(c, "name").empty())
                << Str(panel, "name") << " control " << c.value("id").toInt() << " ("
                << Str(c, "callback") << ")";
        }
    }
    for (const auto &e : MenuEntries()) {
        if (!e.contains("callback"))
            continue;
        ++checked;
        EXPECT_FALSE(Str(e, "name").empty())
            << "menu item " << e.value("id").toInt() << " (" << Str(e, "callback") << ")";
    }
    EXPECT_GT(checked, 100);  // the walk did reach the controls and the items
}

// Runs of blanks and line ends become one blank, none at either end.
std::string Simplified(const std::string &s)
{
    std::string out;
    bool blank = false;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Runs a program by its path with these arguments, no shell between, stdin and stdout on
// /dev/null, and gathers what it writes on stderr. Gives its exit code, or nothing if it
// did not end by itself within the limit (it is killed then) or could not be started.
std::optional<int> RunProgram(const std::vector<std::string> &args, std::chrono::milliseconds limit,
                              std::string &errors)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return std::nullopt;
    }
    if (pid == 0) {  // only async-signal-safe calls from here on
        const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
        if (devNull < 0 || dup2(devNull, 0) < 0 || dup2(devNull, 1) < 0 || dup2(pipeFds[1], 2) < 0)
            _exit(127);
        execv(argv[0], argv.data());
        static const char message[] = "cannot start the program\n";
        [[maybe_unused]] const ssize_t written = write(2, message, sizeof message - 1);
        _exit(127);
    }
    close(pipeFds[1]);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool timedOut = false;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd wait{pipeFds[0], POLLIN, 0};
        const int ready = poll(&wait, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0) {
            timedOut = true;
            break;
        }
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;  // the program closed its stderr: it has ended
        errors.append(buffer, std::size_t(got));
    }
    close(pipeFds[0]);
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return std::nullopt;
    if (timedOut || !WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

// The generator, run as the build runs it, on small files written here.
class UirIdsGenerator : public ::testing::Test {
protected:
    struct Run {
        int exitCode = -1;
        std::string errors;  // on one line
        bool wroteHeader = false;
        std::string header;
    };

    void SetUp() override
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tv-uir-ids-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
        dir_ = pattern;
    }
    void TearDown() override
    {
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }

    std::string Path(const char *name) const { return (dir_ / name).string(); }

    Run Generate(const std::string &uir)
    {
        {
            std::ofstream in(Path("In.uir"), std::ios::binary | std::ios::trunc);
            EXPECT_TRUE(in.is_open());
            in.write(uir.data(), std::streamsize(uir.size()));
        }
        Run r;
        std::string errors;
        const std::optional<int> code =
            RunProgram({TV_CMAKE_COMMAND, "-DUIR=" + Path("In.uir"), "-DOUT=" + Path("out/Ids.h"),
                        "-P", TV_UIR_IDS_SCRIPT},
                       std::chrono::seconds(60), errors);
        if (!code)
            return r;
        r.exitCode = *code;
        // CMake wraps its messages: runs of blanks and line ends become one blank.
        r.errors = Simplified(errors);
        std::ifstream out(Path("out/Ids.h"), std::ios::binary);
        r.wroteHeader = out.is_open();
        if (r.wroteHeader)
            r.header.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
        return r;
    }

    // The constants of a header, by name.
    static std::map<std::string, int> Constants(const std::string &header)
    {
        std::map<std::string, int> out;
        static const std::regex line("inline constexpr int ([A-Z0-9_]+) = (-?[0-9]+);");
        std::istringstream lines(header);
        for (std::string l; std::getline(lines, l);) {
            std::smatch m;
            if (std::regex_match(l, m, line)) {
                EXPECT_TRUE(out.emplace(m[1].str(), std::stoi(m[2].str())).second) << m[1].str();
            }
        }
        return out;
    }

    // Whole seconds since the epoch of the file clock, as a file's time is compared.
    static long long Seconds(std::filesystem::file_time_type t)
    {
        return std::chrono::floor<std::chrono::seconds>(t.time_since_epoch()).count();
    }

    std::filesystem::path dir_;
};

TEST_F(UirIdsGenerator, NamesPanelsControlsAndEveryLevelOfTheMenuBar)
{
    const Run r = Generate(R"({"panels": [
      {"id": 7, "name": "PnlAbc", "controls": [
        {"id": 2, "name": "FIRST", "type": "command"},
        {"id": 100, "type": "text", "value": "a caption; not addressed"},
        {"id": 31, "name": "SECOND_ONE", "type": "numeric"}]},
      {"id": 12, "name": "PnlXY", "controls": [{"id": 5, "name": "OK", "type": "command"}],
       "menubar": {"menus": [
         {"id": 1, "text": "File", "items": [
           {"id": 2, "name": "OPEN", "text": "Open"},
           {"separator": true},
           {"id": 40, "name": "SUB", "text": "More", "items": [
             {"id": 41, "name": "DEEP", "text": "Deep"}, {"id": 42, "text": "Unnamed"}]}]},
         {"id": 9, "name": "TOOLS", "text": "Tools", "items": []}]}},
      {"id": 3, "controls": [{"id": 4, "type": "text"}]},
      {"id": 4, "name": "PnlTwoWords9X", "controls": [{"id": 6, "name": "OK", "type": "command"}]}
    ]})");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_TRUE(r.wroteHeader);
    const std::map<std::string, int> expected = {
        {"RES_PNL_ABC", 7},     {"RES_PNL_XY", 12}, {"RES_PNL_TWO_WORDS9_X", 4}, {"ABC_FIRST", 2},
        {"ABC_SECOND_ONE", 31}, {"XY_OK", 5},       {"TWO_WORDS9_X_OK", 6},      {"MENU_OPEN", 2},
        {"MENU_SUB", 40},       {"MENU_DEEP", 41},  {"MENU_TOOLS", 9},
    };
    EXPECT_EQ(Constants(r.header), expected);
    EXPECT_TRUE(r.header.starts_with("// Generated from ")) << r.header;
    const std::string first = r.header.substr(0, r.header.find('\n'));
    EXPECT_NE(first.find("In.uir"), std::string::npos) << first;
    EXPECT_NE(first.find("Do not edit"), std::string::npos) << first;
    EXPECT_NE(r.header.find("\n#pragma once\n"), std::string::npos);
}

TEST_F(UirIdsGenerator, LeavesAnUnchangedHeaderAlone)
{
    // Rewriting an equal header would recompile every file that includes it.
    const std::string uir =
        R"({"panels": [{"id": 1, "name": "PnlA", "controls": [{"id": 2, "name": "B"}]}]})";
    ASSERT_EQ(Generate(uir).exitCode, 0);
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::days(3);
    std::error_code ec;
    std::filesystem::last_write_time(Path("out/Ids.h"), old, ec);
    ASSERT_FALSE(ec) << ec.message();

    Run again = Generate(uir);
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_EQ(Seconds(std::filesystem::last_write_time(Path("out/Ids.h"))), Seconds(old));

    Run renumbered = Generate(
        R"({"panels": [{"id": 1, "name": "PnlA", "controls": [{"id": 3, "name": "B"}]}]})");
    ASSERT_EQ(renumbered.exitCode, 0) << renumbered.errors;
    EXPECT_EQ(Constants(renumbered.header).at("A_B"), 3);
}

struct BadFile {
    const char *what;
    const char *uir;
    const char *message;  // part of the error the generator must give
};

TEST_F(UirIdsGenerator, RefusesFilesWhoseNamesCannotBecomeConstants)
{
    const std::vector<BadFile> cases = {
        {"a control name twice in one panel",
         R"({"panels": [{"id": 1, "name": "PnlA", "controls": [{"id": 2, "name": "X"}, {"id": 3, "name": "X"}]}]})",
         "control name X is used twice"},
        {"a menu name twice in one menu bar, one of them in a submenu",
         R"({"panels": [{"id": 1, "name": "PnlA", "menubar": {"menus": [
             {"id": 1, "text": "File", "items": [{"id": 2, "name": "OPEN"},
               {"id": 3, "text": "Sub", "items": [{"id": 4, "name": "OPEN"}]}]}]}}]})",
         "name OPEN is used twice"},
        {"a lower-case name",
         R"({"panels": [{"id": 1, "name": "PnlA", "controls": [{"id": 2, "name": "zoom"}]}]})",
         "\"zoom\" is not an upper-case identifier"},
        {"a name that starts with a digit",
         R"({"panels": [{"id": 1, "name": "PnlA", "menubar": {"menus": [{"id": 16, "name": "3D", "items": []}]}}]})",
         "\"3D\" is not an upper-case identifier"},
        {"a name with a double underscore",
         R"({"panels": [{"id": 1, "name": "PnlA", "controls": [{"id": 2, "name": "A__B"}]}]})",
         "\"A__B\" is not an upper-case identifier"},
        {"a name that is not a text",
         R"({"panels": [{"id": 1, "name": "PnlA", "controls": [{"id": 2, "name": 5}]}]})",
         "is not an upper-case identifier"},
        {"a panel name without Pnl", R"({"panels": [{"id": 1, "name": "Ctrl", "controls": []}]})",
         "panel name \"Ctrl\" is not Pnl followed by"},
        {"a named control without an id",
         R"({"panels": [{"id": 1, "name": "PnlA", "controls": [{"name": "X"}]}]})",
         "control X has no integer \"id\""},
        {"a named item whose id is not an integer",
         R"({"panels": [{"id": 1, "name": "PnlA", "menubar": {"menus": [{"id": 2.5, "name": "M", "items": []}]}}]})",
         "has no integer \"id\""},
        {"a named control in an unnamed panel",
         R"({"panels": [{"id": 1, "controls": [{"id": 2, "name": "X"}]}]})",
         "its panel has no name"},
        {"two panels whose prefixes make the same constant",
         R"({"panels": [{"id": 1, "name": "PnlAbCd", "controls": [{"id": 2, "name": "X"}]},
                        {"id": 2, "name": "PnlAb", "controls": [{"id": 3, "name": "CD_X"}]}]})",
         "both make the constant AB_CD_X"},
        {"a control constant that is a panel constant",
         R"({"panels": [{"id": 1, "name": "PnlCtrl"},
                        {"id": 2, "name": "PnlRes", "controls": [{"id": 3, "name": "PNL_CTRL"}]}]})",
         "both make the constant RES_PNL_CTRL"},
        {"a control constant that is a menu constant",
         R"({"panels": [{"id": 1, "name": "PnlMenu", "controls": [{"id": 3, "name": "OPEN"}],
                         "menubar": {"menus": [{"id": 1, "text": "File", "items": [{"id": 2, "name": "OPEN"}]}]}}]})",
         "both make the constant MENU_OPEN"},
        {"two panels of one name",
         R"({"panels": [{"id": 1, "name": "PnlA"}, {"id": 2, "name": "PnlA"}]})",
         "both make the constant RES_PNL_A"},
        {"not a resource file", R"({"windows": []})", "not a resource file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        std::filesystem::remove(Path("out/Ids.h"), ec);
        const Run r = Generate(c.uir);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find("In.uir"), std::string::npos)
            << r.errors;  // the message names the file
        EXPECT_FALSE(r.wroteHeader);
    }
}

}  // namespace
