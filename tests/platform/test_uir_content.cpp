// Content of Tessaview.uir: the panels, controls and menu items that the program
// addresses by number and binds by callback name must be there, with the right types.

#include <gtest/gtest.h>

#include "TessaviewCallbackNames.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// With TESSAVIEW_RESOURCES set to a non-empty value such as "/opt/res", this gives
// "/opt/res/Tessaview.uir". When the variable is unset or empty, the bare name is resolved against
// the working directory.
std::string ResourcePath()
{
    const char* dir = std::getenv("TESSAVIEW_RESOURCES");
    return (dir && dir[0]) ? std::string(dir) + "/Tessaview.uir" : std::string("Tessaview.uir");
}

// The file is parsed once for the whole suite into the shared root_. Every helper below walks that
// JSON again with a linear search, and returns copies, so no test can change what another one
// sees.
class UirContent : public ::testing::Test {
protected:
    // A failed assertion here returns early and leaves root_ null. Panels() then yields an empty
    // array, so every lookup finds nothing instead of touching a null pointer.
    static void SetUpTestSuite()
    {
        QFile f(QString::fromStdString(ResourcePath()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ResourcePath();
        QJsonParseError err{};
        QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
        ASSERT_EQ(err.error, QJsonParseError::NoError) << err.errorString().toStdString();
        ASSERT_TRUE(doc.isObject());
        // Copied to the heap so that it outlives this function; TearDownTestSuite frees it and
        // resets the pointer to null.
        root_ = new QJsonObject(doc.object());
    }
    static void TearDownTestSuite()
    {
        delete root_;
        root_ = nullptr;
    }

    static QJsonArray Panels() { return root_ ? root_->value("panels").toArray() : QJsonArray(); }

    // Returns the first panel whose id matches. A missing or non-numeric "id" reads as 0 through
    // toInt, so only a lookup of 0 could match such a panel.
    static std::optional<QJsonObject> Panel(int id)
    {
        for (const auto& p : Panels())
            if (p.toObject().value("id").toInt() == id)
                return p.toObject();
        return std::nullopt;
    }

    // Returns nullopt both when the panel is absent and when the panel has no control with that
    // id, so one ASSERT_TRUE in the caller covers both cases.
    static std::optional<QJsonObject> Control(int panel, int id)
    {
        auto p = Panel(panel);
        if (!p)
            return std::nullopt;
        for (const auto& c : p->value("controls").toArray())
            if (c.toObject().value("id").toInt() == id)
                return c.toObject();
        return std::nullopt;
    }

    static std::vector<QJsonObject> Controls(int panel)
    {
        std::vector<QJsonObject> out;
        if (auto p = Panel(panel))
            for (const auto& c : p->value("controls").toArray())
                out.push_back(c.toObject());
        return out;
    }

    // Every menu and item of the control window's menu bar, depth first; menus carry "items".
    static std::vector<QJsonObject> MenuEntries()
    {
        // The stack holds whole arrays: each array is listed in full before any of its submenus,
        // and the submenu pushed last comes out first. For menus [File{A, Sub{B}}, View{C}] the
        // result is File, View, C, A, Sub, B. Callers only search and count, so this order does
        // not matter to them.
        std::vector<QJsonObject> out;
        auto p = Panel(1);
        if (!p)
            return out;
        std::vector<QJsonArray> stack{p->value("menubar").toObject().value("menus").toArray()};
        while (!stack.empty()) {
            QJsonArray a = stack.back();
            stack.pop_back();
            for (const auto& e : a) {
                QJsonObject o = e.toObject();
                // Separators carry no id, so skipping them keeps the checks that ids are positive
                // and unique from seeing 0.
                if (o.value("separator").toBool())
                    continue;
                out.push_back(o);
                if (o.contains("items"))
                    stack.push_back(o.value("items").toArray());
            }
        }
        return out;
    }

    static std::optional<QJsonObject> MenuEntry(int id)
    {
        for (const auto& o : MenuEntries())
            if (o.value("id").toInt() == id)
                return o;
        return std::nullopt;
    }

    static std::string Str(const QJsonObject& o, const char* key)
    {
        return o.value(key).toString().toStdString();
    }

    static QJsonObject* root_;
};

QJsonObject* UirContent::root_ = nullptr;

// Checks that the file holds exactly the ten listed ids, each once, and that each panel has its
// panel callback, a positive size and a title. An empty string in the expected map means no
// callback, because Str reads a missing key as "".
TEST_F(UirContent, HoldsTheTenPanelsWithTheirCallbacks)
{
    const std::map<int, std::string> expected = {
        {1, "cbp_Ctrl"}, {2, ""},           {3, "cbp_Histograms"}, {4, ""},
        {5, "cbp_OGL"},  {6, ""},           {8, "cbp_Profile"},    {9, "cbp_Properties"},
        {10, "cbp_View"}, {11, "cbp_Waypoints"},
    };
    std::map<int, int> seen;
    for (const auto& p : Panels())
        ++seen[p.toObject().value("id").toInt()];
    // With the sizes equal, finding a count of 1 for each of the ten expected ids also rules out
    // any extra id. Indexing seen with a missing id inserts a 0, and that fails the check that
    // follows.
    ASSERT_EQ(seen.size(), expected.size());
    for (const auto& [id, cb] : expected) {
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
    for (const auto& p : Panels())
        EXPECT_EQ(p.toObject().contains("menubar"), p.toObject().value("id").toInt() == 1);
}

// A callback of nullptr leaves the callback unchecked, while "" requires the control to have no
// callback (or an empty one). A datatype of nullptr skips that check.
struct Fixed {
    int panel, id;
    const char* type;
    const char* callback;   // "" = none
    const char* datatype;   // numerics only, else nullptr
};

TEST_F(UirContent, FixedControlsHaveTheirTypesAndCallbacks)
{
    std::vector<Fixed> fixed = {
        // control window
        {1, 11, "numeric", "cb_Zoom", "int"},
        {1, 12, "numeric", "cb_MinMax", "int"}, {1, 13, "numeric", "cb_MinMax", "int"},
        {1, 15, "numeric", "cb_MinMax", "int"}, {1, 16, "numeric", "cb_MinMax", "int"},
        {1, 14, "numeric", "cb_Click", "int"},  {1, 17, "numeric", "cb_Click", "int"},
        {1, 18, "text", "cb_Click", nullptr},    {1, 19, "canvas", "cb_Thumbnail", nullptr},
        {1, 20, "text", "", nullptr},            {1, 21, "text", "cb_Extrema", nullptr},
        {1, 22, "text", "cb_Extrema", nullptr},  {1, 23, "text", "", nullptr},
        {1, 25, "timer", "cb_Argv", nullptr},
        // view window
        {10, 3, "canvas", "cb_View", nullptr}, {10, 2, "canvas", "", nullptr},
        // histogram window
        {3, 4, "graph", "cb_HistT", nullptr}, {3, 3, "graph", "cb_HistV", nullptr},
        {3, 2, "graph", "cb_HistF", nullptr},
        // options dialog
        {6, 2, "toggle", "cb_OptionsHelp", nullptr},
        {6, 3, "numeric", "cb_OptionsHelp", "float"}, {6, 4, "numeric", "cb_OptionsHelp", "int"},
        {6, 11, "color", "cb_OptionsHelp", nullptr},  {6, 12, "color", "cb_OptionsHelp", nullptr},
        {6, 13, "color", "cb_OptionsHelp", nullptr},  {6, 14, "color", "cb_OptionsHelp", nullptr},
        {6, 15, "numeric", "cb_OptionsHelp", "float"}, {6, 16, "numeric", "cb_OptionsHelp", "int"},
        {6, 17, "numeric", "cb_OptionsHelp", "int"},   {6, 18, "numeric", "cb_OptionsHelp", "int"},
        {6, 19, "numeric", "cb_OptionsHelp", "float"}, {6, 20, "numeric", "cb_OptionsHelp", "float"},
        {6, 21, "string", "cb_OptionsHelp", nullptr},  {6, 22, "string", "cb_OptionsHelp", nullptr},
        {6, 23, "toggle", "cb_OptionsHelp", nullptr},  {6, 24, "toggle", "cb_OptionsHelp", nullptr},
        // 3D window
        {5, 4, "placeholder", "", nullptr},
        // mapping dialog
        {4, 2, "text", "", nullptr},                        {4, 3, "numeric", "", nullptr},
        {4, 4, "ring", "cb_MappingPixDepth", nullptr},      {4, 5, "list", "cb_MappingPossibleWH", nullptr},
        {4, 6, "numeric", "cb_MappingWidth", "uint"},       {4, 7, "numeric", "cb_MappingHeight", "uint"},
        {4, 8, "numeric", "cb_MappingSkip", "uint"},        {4, 9, "numeric", "cb_MappingSkipF", nullptr},
        {4, 10, "toggle", "cb_MappingAlign", nullptr},      {4, 11, "toggle", "cb_MappingSwap", nullptr},
        {4, 12, "ring", "cb_MappingEffect", nullptr},       {4, 13, "color", "cb_MissingColor", nullptr},
        {4, 15, "numeric", "cb_MappingTransform", "double"}, {4, 16, "numeric", "cb_MappingTransform", "double"},
        {4, 17, "numeric", "cb_MappingTransform", "double"}, {4, 18, "numeric", "cb_MappingTransform", "double"},
        {4, 19, "numeric", "cb_MappingTransform", "double"}, {4, 20, "numeric", "cb_MappingTransform", "double"},
        {4, 21, "toggle", "cb_MappingInterpolate", nullptr},
        // profile window
        {8, 4, "graph", "", nullptr}, {8, 2, "command", nullptr, nullptr}, {8, 5, "text", "", nullptr},
        // Grid dialog
        {2, 3, "text", "", nullptr},
        {2, 15, "color", "cb_Grid", nullptr}, {2, 16, "color", "cb_Grid", nullptr},
        {2, 21, "toggle", "cb_Grid", nullptr}, {2, 22, "toggle", "cb_Grid", nullptr},
        // waypoint window
        {11, 5, "table", "cb_Table", nullptr},
        {11, 7, "color", "cb_WaypointColor", nullptr}, {11, 6, "color", "cb_WaypointBcg", nullptr},
        // properties dialog
        {9, 2, "text", "", nullptr},                {9, 3, "numeric", "", "uint"},
        {9, 4, "ring", "cb_PixDepth", nullptr},     {9, 5, "list", "cb_PossibleWH", nullptr},
        {9, 6, "numeric", "cb_Width", "uint"},      {9, 7, "numeric", "cb_Height", "uint"},
        {9, 8, "numeric", "cb_Skip", "uint"},       {9, 9, "numeric", "cb_SkipF", "double"},
        {9, 10, "toggle", "cb_Align", nullptr},     {9, 11, "toggle", "cb_Swap", nullptr},
        {9, 12, "toggle", "cb_Scaling", nullptr},   {9, 13, "toggle", "cb_Signed", nullptr},
        {9, 14, "ring", "cb_Effect", nullptr},      {9, 15, "numeric", "cb_OptionsUnit", "float"},
        {9, 16, "string", "cb_OptionsUnit", nullptr}, {9, 17, "string", "cb_OptionsUnit", nullptr},
        {9, 18, "string", nullptr, nullptr},
        {9, 19, "numeric", nullptr, "int"},         {9, 20, "numeric", nullptr, "int"},
    };
    // Rows that follow a pattern are added here: commands 2 to 10 on panel 1 (nine of them),
    // numerics 5 to 10 on panel 6, and twelve double numerics of the grid dialog.
    for (int id = 2; id <= 10; ++id)
        fixed.push_back({1, id, "command", "cb_Move", nullptr});
    for (int id : {5, 6, 7, 8, 9, 10})
        fixed.push_back({6, id, "numeric", "cb_OptionsHelp", "int"});
    for (int id : {7, 8, 9, 10, 11, 12, 13, 14, 17, 18, 19, 20})
        fixed.push_back({2, id, "numeric", "cb_Grid", "double"});

    for (const auto& f : fixed) {
        SCOPED_TRACE("panel " + std::to_string(f.panel) + " control " + std::to_string(f.id));
        auto c = Control(f.panel, f.id);
        ASSERT_TRUE(c);
        EXPECT_EQ(Str(*c, "type"), f.type);
        // Only nullptr skips the check; "" is still compared, so a row with "" fails on any
        // control that carries a callback.
        if (f.callback) {   // nullptr: the callback is ours to choose
            EXPECT_EQ(Str(*c, "callback"), f.callback);
        }
        if (f.datatype) {
            EXPECT_EQ(Str(*c, "datatype"), f.datatype);
        }
    }
}

// These buttons have no fixed ids. Each one is found by its callback name, which must appear on
// exactly one control of its panel, and that control must be a command.
TEST_F(UirContent, FreeControlsCarryTheirCallbacks)
{
    const std::vector<std::pair<int, std::string>> buttons = {
        {1, "cb_UpdateView"},   {1, "cb_Quit"},          {3, "cb_CloseHist"},
        {6, "cb_OptionsOK"},    {6, "cb_OptionsCancel"}, {5, "cb_OglClose"},
        {5, "cb_OglProperties"}, {4, "cb_MappingOK"},    {4, "cb_MappingCancel"},
        {8, "cb_ProfileClose"}, {8, "cb_ProfileProperties"}, {2, "cb_GridOK"},
        {2, "cb_GridCancel"},   {2, "cb_LoadGrid"},      {11, "cb_WaypointsOK"},
        {11, "cb_LoadWaypoints"}, {11, "cb_SaveWaypoints"}, {9, "cb_PropOK"}, {9, "cb_Cancel"},
    };
    for (const auto& [panel, cb] : buttons) {
        SCOPED_TRACE(cb);
        int found = 0;
        for (const auto& c : Controls(panel))
            if (Str(c, "callback") == cb) {
                ++found;
                EXPECT_EQ(Str(c, "type"), "command");
            }
        // A count of exactly one rejects both a missing button and a callback that two controls
        // share.
        EXPECT_EQ(found, 1);
    }
}

// Control ids must be unique within each panel. Menu entries are checked in their own set, so a
// menu item may reuse a control's number.
TEST_F(UirContent, IdsAreUniqueWithinEachPanelAndTheMenuBar)
{
    for (const auto& p : Panels()) {
        const int panel = p.toObject().value("id").toInt();
        std::set<int> ids;
        for (const auto& c : Controls(panel)) {
            // QJsonValue holds every JSON number as a double. A quoted id would fail here, instead
            // of being read as 0 by toInt.
            ASSERT_TRUE(c.value("id").isDouble());
            const int id = c.value("id").toInt();
            EXPECT_GT(id, 0);
            EXPECT_TRUE(ids.insert(id).second) << "panel " << panel << " control " << id;
        }
    }
    std::set<int> ids;
    for (const auto& e : MenuEntries()) {
        const int id = e.value("id").toInt();
        EXPECT_GT(id, 0);
        EXPECT_TRUE(ids.insert(id).second) << "menu id " << id;
    }
}

// Each ring or list item is a two-element array [label, value]. Labels and values must match in
// order, and the control's value must be the listed initial one.
TEST_F(UirContent, RingsAndListsHoldTheirValues)
{
    struct R { int panel, id; std::vector<std::pair<std::string, int>> items; int value; };
    const std::vector<R> rings = {
        {9, 4, {{"8 bits greyscale", 8}, {"16 bits greyscale", 16}, {"32 bits greyscale", 30},
                {"3x8 bits color RGB", 24}, {"4x8 bits color RGB + Alpha channel", 32},
                {"32 bits float greyscale", 9}, {"64 bits double greyscale", 11}}, 8},
        {9, 5, {{"Manual", 0}}, 0},
        {4, 5, {{"Manual", 0}}, 0},
    };
    for (const auto& r : rings) {
        SCOPED_TRACE("panel " + std::to_string(r.panel) + " control " + std::to_string(r.id));
        auto c = Control(r.panel, r.id);
        ASSERT_TRUE(c);
        QJsonArray items = c->value("items").toArray();
        ASSERT_EQ(items.size(), qsizetype(r.items.size()));
        for (std::size_t i = 0; i < r.items.size(); ++i) {
            EXPECT_EQ(items[qsizetype(i)].toArray()[0].toString().toStdString(), r.items[i].first);
            EXPECT_EQ(items[qsizetype(i)].toArray()[1].toInt(), r.items[i].second);
        }
        EXPECT_EQ(c->value("value").toInt(), r.value);
    }
    // Value sets whose labels are ours.
    const std::vector<std::tuple<int, int, std::vector<int>>> valueSets = {
        {4, 4, {8, 24, 32}}, {4, 12, {0, 1, 2, 3}}, {9, 14, {0, 1, 2, 3}}};
    // For these controls only the values are fixed, in order, since the vectors are compared with
    // ==. The labels merely have to be non-empty.
    for (const auto& [panel, id, values] : valueSets) {
        SCOPED_TRACE("panel " + std::to_string(panel) + " control " + std::to_string(id));
        auto c = Control(panel, id);
        ASSERT_TRUE(c);
        std::vector<int> got;
        for (const auto& it : c->value("items").toArray()) {
            got.push_back(it.toArray()[1].toInt());
            EXPECT_FALSE(it.toArray()[0].toString().isEmpty());
        }
        EXPECT_EQ(got, values);
    }
}

TEST_F(UirContent, RangesAndInitialValuesMatchTheSettings)
{
    struct N { int panel, id; double min, max, value; };
    const std::vector<N> numerics = {
        {1, 11, 1, 4096, 1},    {6, 3, 0, 50, 0.5},  {6, 4, 0, 127, 2},     {6, 15, 0, 10000, 10},
        {6, 16, 1, 4096, 40},   {6, 17, 0, 100, 75}, {6, 18, 0, 9, 6},
    };
    for (const auto& n : numerics) {
        SCOPED_TRACE("panel " + std::to_string(n.panel) + " control " + std::to_string(n.id));
        auto c = Control(n.panel, n.id);
        ASSERT_TRUE(c);
        EXPECT_DOUBLE_EQ(c->value("min").toDouble(), n.min);
        EXPECT_DOUBLE_EQ(c->value("max").toDouble(), n.max);
        EXPECT_DOUBLE_EQ(c->value("value").toDouble(), n.value);
    }
    // The value is compared with an absolute tolerance of 1e-9, so the file must hold 0.45455 to
    // within that margin.
    EXPECT_NEAR(Control(6, 19)->value("value").toDouble(), 0.45455, 1e-9);
    EXPECT_EQ(Control(6, 24)->value("value").toInt(), 1);
    // Colours are compared as plain integers; 0xFF0000 is 16711680.
    const std::vector<std::pair<int, int>> colours = {{11, 0xFF0000}, {14, 0xFF0000}, {12, 0xFFFF00}, {13, 0}};
    for (const auto& [id, rgb] : colours)
        EXPECT_EQ(Control(6, id)->value("value").toInt(), rgb) << id;
    EXPECT_EQ(Control(4, 13)->value("value").toInt(), 0x404040);
    EXPECT_EQ(Control(2, 15)->value("value").toInt(), 0x00FF00);
    EXPECT_EQ(Control(2, 16)->value("value").toInt(), 0x808080);
    // Each of these string controls must accept up to 255 characters.
    for (auto [panel, id] : {std::pair{6, 21}, {6, 22}, {9, 16}, {9, 17}, {9, 18}})
        EXPECT_EQ(Control(panel, id)->value("maxlen").toInt(), 255) << panel << "/" << id;
    EXPECT_TRUE(Control(9, 3)->value("indicator").toBool());
    EXPECT_TRUE(Control(9, 9)->value("indicator").toBool());
    EXPECT_TRUE(Control(4, 3)->value("indicator").toBool());
    EXPECT_TRUE(Control(4, 9)->value("indicator").toBool());
    EXPECT_TRUE(Control(1, 14)->value("indicator").toBool());
    EXPECT_TRUE(Control(1, 17)->value("indicator").toBool());
    EXPECT_EQ(Control(11, 5)->value("columns").toArray().size(), 4);

    // The start-up timer: short, and off until start-up enables it.
    auto timer = Control(1, 25);
    ASSERT_TRUE(timer);
    EXPECT_GT(timer->value("interval").toDouble(), 0.0);
    EXPECT_LE(timer->value("interval").toDouble(), 0.2);
    // toBool(false) counts a missing "enabled" as off, so only an explicit true fails this check.
    EXPECT_FALSE(timer->value("enabled").toBool(false));
}

// Right and bottom are exclusive edges: left 8 with width 60 gives right 68. The defaulted ==
// compares all four fields.
struct Rect {
    int left, top, width, height;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool operator==(const Rect&) const = default;
};

// A missing key reads as 0, so a control without a position sits at the origin with zero size.
Rect RectOf(const QJsonObject& c)
{
    return {c.value("left").toInt(), c.value("top").toInt(), c.value("width").toInt(),
            c.value("height").toInt()};
}

// Checks that the thumbnail canvas fills the full width at the bottom of panel 1. It also checks
// that the stacked graphs or canvases of panels 3 and 10 all share one rectangle at the origin,
// and that only graph 4 starts visible.
TEST_F(UirContent, StackedPicturesAndTheThumbnailSitWhereTheHandlersExpectThem)
{
    // The thumbnail canvas spans from the left edge below every other control, and the
    // window ends with it.
    auto canvas = Control(1, 19);
    auto ctrlPanel = Panel(1);
    ASSERT_TRUE(canvas && ctrlPanel);
    const Rect thumb = RectOf(*canvas);
    EXPECT_EQ(thumb.left, 0);
    EXPECT_EQ(thumb.width, ctrlPanel->value("width").toInt());
    EXPECT_EQ(thumb.bottom(), ctrlPanel->value("height").toInt());
    for (const auto& c : Controls(1)) {
        if (c.value("id").toInt() == 19 || Str(c, "type") == "timer")
            continue;
        EXPECT_LE(RectOf(c).bottom(), thumb.top) << "control " << c.value("id").toInt();
    }
    // Graphs 4, 3, 2 of the histogram window, canvases 3 and 2 of the view window.
    for (auto [panel, ids] : {std::pair{3, std::vector<int>{4, 3, 2}}, {10, {3, 2}}}) {
        // Each rectangle is compared with the one before it, so by the end every id in the list
        // has the same rectangle as the first.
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
    EXPECT_TRUE(Control(3, 4)->value("visible").toBool(true));
    EXPECT_FALSE(Control(3, 3)->value("visible").toBool(true));
    EXPECT_FALSE(Control(3, 2)->value("visible").toBool(true));
}

// For every panel, each control that is not a timer must lie within the panel and have a positive
// size. A control whose top-left corner is inside a decoration must end inside it. On the panels
// not skipped, no two non-decoration controls may overlap.
TEST_F(UirContent, ControlsFitTheirPanelAndDialogsDoNotOverlap)
{
    for (const auto& p : Panels()) {
        const QJsonObject panel = p.toObject();
        const int pid = panel.value("id").toInt();
        const int pw = panel.value("width").toInt(), ph = panel.value("height").toInt();
        std::vector<std::pair<int, Rect>> solid;
        for (const auto& c : Controls(pid)) {
            if (Str(c, "type") == "timer")
                continue;
            const Rect r = RectOf(c);
            const int id = c.value("id").toInt();
            EXPECT_GE(r.left, 0) << pid << "/" << id;
            EXPECT_GE(r.top, 0) << pid << "/" << id;
            EXPECT_GT(r.width, 0) << pid << "/" << id;
            EXPECT_GT(r.height, 0) << pid << "/" << id;
            // Edges are exclusive, so a control may end exactly at the panel's edge: left 0 with
            // width equal to the panel width passes.
            EXPECT_LE(r.right(), pw) << pid << "/" << id;
            EXPECT_LE(r.bottom(), ph) << pid << "/" << id;
            // Decorations are kept out of solid: the frame and overlap checks never test them as
            // the inner control, so a frame may enclose other controls.
            if (Str(c, "type") != "decoration")
                solid.emplace_back(id, r);
        }
        // A control that starts inside a group frame ends inside it.
        for (const auto& f : Controls(pid)) {
            if (Str(f, "type") != "decoration")
                continue;
            const Rect g = RectOf(f);
            for (const auto& [id, r] : solid) {
                // Only the top-left corner is tested, using half-open ranges. For a frame at 10,10
                // that is 100 by 50, a control at left 110 is outside it, while one at left 109
                // must end by 110.
                const bool startsInside =
                    r.left >= g.left && r.left < g.right() && r.top >= g.top && r.top < g.bottom();
                if (startsInside) {
                    EXPECT_LE(r.right(), g.right()) << "panel " << pid << ": " << id;
                    EXPECT_LE(r.bottom(), g.bottom()) << "panel " << pid << ": " << id;
                }
            }
        }
        // Dialogs and the control window: no control lies on another one.
        if (pid == 3 || pid == 5 || pid == 8 || pid == 10)
            continue;   // windows whose buttons sit over a full-size picture
        // Each unordered pair is tested once, since j starts after i.
        for (std::size_t i = 0; i < solid.size(); ++i)
            for (std::size_t j = i + 1; j < solid.size(); ++j) {
                const Rect& a = solid[i].second;
                const Rect& b = solid[j].second;
                // The inequalities are strict, so rectangles that only share an edge do not
                // overlap: a.right 68 against b.left 68 gives 68 < 68, which is false.
                const bool overlap = a.left < b.right() && b.left < a.right() && a.top < b.bottom() &&
                                     b.top < a.bottom();
                EXPECT_FALSE(overlap) << "panel " << pid << ": " << solid[i].first << " and "
                                      << solid[j].first;
            }
    }
}

TEST_F(UirContent, MenuBarHoldsTheNumberedItemsWithTheirStartStates)
{
    struct M { int id; const char* callback; bool menu, dimmed, checked; };
    const std::vector<M> items = {
        {4, "cbm_Properties", false, true, false},
        {6, "cbm_Grid", false, false, false},
        {7, "cbm_Waypoints", false, false, false},
        {13, nullptr, false, true, false},
        {14, nullptr, false, true, false},
        {15, nullptr, false, true, false},
        {17, "cbm_OGL", false, true, false},
        {18, "cbm_ApplyMapping", false, true, false},
        {19, "cbm_PrintOgl", false, true, false},
        {20, "cbm_SaveOglAs", false, true, false},
        {21, "cbm_CopyOGL", false, true, false},
        {24, nullptr, true, false, false},
        {25, "cbm_Skip", false, true, true},
        {26, "cbm_Resample", false, true, false},
        {28, "cbm_GreyPalette", false, false, true},
        {29, "cbm_LoadPalette", false, false, false},
        {30, "cbm_Histograms", false, false, false},
    };
    for (const auto& m : items) {
        SCOPED_TRACE(m.id);
        auto e = MenuEntry(m.id);
        ASSERT_TRUE(e);
        // An entry counts as a menu exactly when it has "items", so listing it as a plain item or
        // as a submenu must agree with the file.
        EXPECT_EQ(e->contains("items"), m.menu);
        if (m.callback) {
            EXPECT_EQ(Str(*e, "callback"), m.callback);
        } else if (!m.menu) {
            // When no callback name is fixed and the entry is not a menu, the item must still
            // carry some non-empty callback.
            EXPECT_FALSE(Str(*e, "callback").empty());
        }
        // A missing "dimmed" or "checked" counts as false, so only entries expected to start
        // dimmed or checked need the key.
        EXPECT_EQ(e->value("dimmed").toBool(false), m.dimmed);
        EXPECT_EQ(e->value("checked").toBool(false), m.checked);
    }
    EXPECT_EQ(Str(*MenuEntry(26), "text"), "Resample (1 times slower)");
    EXPECT_EQ(Str(*MenuEntry(24), "text"), "Filters");

    // Commands whose numbers are ours, each on exactly one item.
    const std::vector<std::string> commands = {
        "cbm_Open", "cbm_Options", "cbm_SaveViewAs", "cbm_SaveThumbnailAs", "cbm_PrintView",
        "cbm_PrintThumbnail", "cbm_CopyView", "cbm_CopyThumbnail", "cbm_Quit", "cbm_QuickHelp",
        "cbm_Website", "cbm_About"};
    for (const auto& cb : commands) {
        int n = 0;
        for (const auto& e : MenuEntries())
            n += Str(e, "callback") == cb && !e.contains("items");
        EXPECT_EQ(n, 1) << cb;
    }
}

// Upper-cases the letters and drops blanks, so "ctrl + c" and "Ctrl+C" compare equal.
std::string NormaliseShortcut(const std::string& s)
{
    // Only the space character is dropped; tabs and other characters stay. The cast to unsigned
    // char keeps toupper defined for bytes above 127. For example, "ctrl + c" becomes "CTRL+C".
    std::string out;
    for (char c : s)
        if (c != ' ')
            out += char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

TEST_F(UirContent, NoShortcutIsOneTheControlWindowSwallows)
{
    // cbp_Ctrl handles these keys itself before the menu bar sees them.
    const std::set<std::string> swallowed = {"CTRL+C", "CTRL+P", "CTRL+S", "+", "-", "CTRL+TAB",
                                             "CTRL+SHIFT+TAB", "CTRL+SHIFT+LEFT", "CTRL+SHIFT+RIGHT"};
    std::set<std::string> seen;
    int count = 0;
    for (const auto& e : MenuEntries()) {
        if (!e.contains("shortcut"))
            continue;
        const std::string s = NormaliseShortcut(Str(e, "shortcut"));
        ++count;
        EXPECT_FALSE(swallowed.count(s)) << s;
        // Rejects a shortcut that is a bare plus or minus, or that ends with "+" followed by plus
        // or minus, such as "CTRL++". These checks run on the normalised form, so "Ctrl + +" is
        // rejected too.
        EXPECT_FALSE(s.ends_with("++") || s.ends_with("+-") || s == "+" || s == "-") << s;
        EXPECT_TRUE(seen.insert(s).second) << "shortcut used twice: " << s;
    }
    // Makes sure the loop saw at least one shortcut, so the checks above cannot pass with nothing
    // to test.
    EXPECT_GT(count, 0);
    EXPECT_TRUE(seen.count("CTRL+O"));   // the open command has its key
}

TEST_F(UirContent, EveryCallbackNameIsOneTheProgramProvides)
{
    // Builds a set from any range that std::begin and std::end accept, whose elements convert to
    // std::string.
    auto names = [](const auto& list) { return std::set<std::string>(std::begin(list), std::end(list)); };
    const std::set<std::string> ctrl = names(kTessaviewCtrlCallbacks), panel = names(kTessaviewPanelCallbacks),
                                menu = names(kTessaviewMenuCallbacks);
    // Objects without a "callback" key are skipped. A key that is present but holds an empty
    // string must still be a listed name.
    auto check = [&](const QJsonObject& o, const std::set<std::string>& known) {
        if (!o.contains("callback"))
            return;
        const std::string cb = Str(o, "callback");
        EXPECT_TRUE(known.count(cb)) << cb;
    };
    for (const auto& p : Panels()) {
        check(p.toObject(), panel);
        for (const auto& c : Controls(p.toObject().value("id").toInt()))
            check(c, ctrl);
    }
    for (const auto& e : MenuEntries())
        check(e, menu);
}

}  // namespace
