// Content of GraphPropertiesPopupUIR.uir: the dialog and its four sheets at the numbers the
// program loads, each control the program addresses of the kind it expects, the one callback
// the file names, and rings that hold every value a graph can give them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "support/Json.h"
#include "platform/UserInterface.h"
#include "resources/GraphPropertiesPopupUIRIds.h"

namespace {

// Uses TESSAVIEW_RESOURCES only when it is set and non-empty, so an empty value falls back to the
// bare name, resolved against the working directory; for example "/res" gives
// "/res/GraphPropertiesPopupUIR.uir".
std::string PopupPath()
{
    const char *dir = std::getenv("TESSAVIEW_RESOURCES");
    const std::string name = "GraphPropertiesPopupUIR.uir";
    return (dir && dir[0]) ? std::string(dir) + "/" + name : name;
}

// Linear scan for the first element whose "id" matches; an entry with no integer id reads as -1
// and so matches only a search for -1. The returned pointer points into `array` and is valid only
// while that array lives.
const Json *Find(const Json &array, int id)
{
    for (const Json &e : array.toArray())
        if (e.value("id").toInt(-1) == id)
            return &e;
    return nullptr;
}

TEST(GraphPopupUir, TheDialogAndItsSheetsAtTheirNumbers)
{
    Json doc;
    // ReadFile reports failure by throwing JsonError; FAIL() returns from the test, so the checks
    // below never run on an empty document.
    try {
        doc = Json::ReadFile(PopupPath());
    } catch (const JsonError &e) {
        FAIL() << e.what();
    }
    const Json &panels = doc.value("panels");
    // Pins the header's panel numbers, so a renumbered header breaks the build instead of letting
    // the lookups below silently test a different panel.
    static_assert(RES_PNL_GRAPH == 3 && RES_PNL_GRAPH_GENERAL == 2 && RES_PNL_GRAPH_XAXIS == 4
                  && RES_PNL_GRAPH_YAXIS == 5 && RES_PNL_GRAPH_CURSORS == 1);
    struct Expected {
        int panel, control;
        const char *type;
    };
    // Each row gives a panel, a control number and the "type" string the file must hold for it;
    // the general and cursor sheets are addressed by literal numbers.
    std::vector<Expected> expected = {
        {RES_PNL_GRAPH, GRAPH_TABS, "canvas"},   {RES_PNL_GRAPH, GRAPH_OK, "command"},
        {RES_PNL_GRAPH, GRAPH_APPLY, "command"}, {RES_PNL_GRAPH, GRAPH_CANCEL, "command"},
        {RES_PNL_GRAPH_GENERAL, 2, "string"},    {RES_PNL_GRAPH_GENERAL, 3, "command"},
        {RES_PNL_GRAPH_GENERAL, 4, "numeric"},   {RES_PNL_GRAPH_GENERAL, 5, "numeric"},
        {RES_PNL_GRAPH_GENERAL, 6, "toggle"},    {RES_PNL_GRAPH_GENERAL, 7, "color"},
        {RES_PNL_GRAPH_GENERAL, 8, "color"},     {RES_PNL_GRAPH_GENERAL, 9, "toggle"},
        {RES_PNL_GRAPH_GENERAL, 10, "toggle"},   {RES_PNL_GRAPH_GENERAL, 11, "toggle"},
        {RES_PNL_GRAPH_GENERAL, 12, "command"},  {RES_PNL_GRAPH_GENERAL, 13, "command"},
        {RES_PNL_GRAPH_CURSORS, 2, "numeric"},   {RES_PNL_GRAPH_CURSORS, 3, "numeric"},
        {RES_PNL_GRAPH_CURSORS, 4, "ring"},      {RES_PNL_GRAPH_CURSORS, 5, "ring"},
        {RES_PNL_GRAPH_CURSORS, 6, "ring"},      {RES_PNL_GRAPH_CURSORS, 7, "color"},
    };
    // Both axis sheets share one layout: 2 string, 3 to 8 numeric, 9 ring, 10 to 17 toggle and 18
    // numeric, which adds 17 rows per sheet.
    for (int sheet : {RES_PNL_GRAPH_XAXIS, RES_PNL_GRAPH_YAXIS}) {
        expected.push_back({sheet, 2, "string"});
        for (int c = 3; c <= 8; ++c)
            expected.push_back({sheet, c, "numeric"});
        expected.push_back({sheet, 9, "ring"});
        for (int c = 10; c <= 17; ++c)
            expected.push_back({sheet, c, "toggle"});
        expected.push_back({sheet, 18, "numeric"});
    }
    // Ties the named ids the program uses to the literal numbers above, e.g. GRAPH_XAXIS_MIN 5
    // lies in the numeric run 3 to 8 and GRAPH_XAXIS_LOG 17 in the toggle run 10 to 17.
    static_assert(GRAPH_OK == 5 && GRAPH_APPLY == 3 && GRAPH_TABS == 2);
    static_assert(GRAPH_GENERAL_LABEL == 2 && GRAPH_GENERAL_NUMBERS_FONT == 13);
    static_assert(GRAPH_XAXIS_MIN == 5 && GRAPH_XAXIS_MAX == 6 && GRAPH_XAXIS_AUTOSCALE == 14
                  && GRAPH_XAXIS_AUTO_DIVISIONS == 15 && GRAPH_XAXIS_AUTO_PRECISION == 16
                  && GRAPH_XAXIS_LOG == 17);
    static_assert(GRAPH_CURSORS_COUNT == 2 && GRAPH_CURSORS_INDEX == 3
                  && GRAPH_CURSORS_POINT_STYLE == 4 && GRAPH_CURSORS_COLOR == 7);
    for (const Expected &e : expected) {
        const Json *panel = Find(panels, e.panel);
        // ASSERT stops the test here because the next line dereferences the panel.
        ASSERT_NE(panel, nullptr) << "panel " << e.panel;
        const Json *control = Find(panel->value("controls"), e.control);
        ASSERT_NE(control, nullptr) << "panel " << e.panel << " control " << e.control;
        EXPECT_EQ(control->value("type").toString(), e.type)
            << "panel " << e.panel << " control " << e.control;
    }

    // The file names one callback, the Cancel button's (the program's tables provide it).
    std::vector<std::string> named;
    // Panels must carry no callback. Each control that has one is recorded as "name on
    // panel/control", so the comparison below also reports where an unexpected name sits.
    for (const Json &p : panels.toArray()) {
        EXPECT_FALSE(p.contains("callback")) << "panel " << p.value("id").toInt();
        for (const Json &c : p.value("controls").toArray())
            if (c.contains("callback"))
                named.push_back(c.value("callback").toString() + " on "
                                + std::to_string(p.value("id").toInt()) + "/"
                                + std::to_string(c.value("id").toInt()));
    }
    // Exact vector equality means the whole file holds precisely this one callback: a second one
    // anywhere, or a missing one, fails.
    EXPECT_EQ(named, std::vector<std::string>{"CancelGraph on 3/" + std::to_string(GRAPH_CANCEL)});

    // Every value a graph gives the rings is one of their items.
    auto values = [&](int panel, int control) {
        // Collects the second element of each item, its value. A missing panel or control yields
        // an empty set, so the comparison fails instead of dereferencing null; a non-integer value
        // reads as -1.
        std::set<int> out;
        const Json *p = Find(panels, panel);
        const Json *c = p ? Find(p->value("controls"), control) : nullptr;
        if (c)
            for (const Json &item : c->value("items").toArray())
                out.insert(item[1].toInt(-1));
        return out;
    };
    const std::set<int> formats = {VAL_DECIMAL_FORMAT, VAL_HEX_FORMAT, VAL_SCIENTIFIC_FORMAT,
                                   VAL_ENGINEERING_FORMAT};
    // Compared as sets, so item order and repeated items do not matter, but any missing or extra
    // value fails.
    EXPECT_EQ(values(RES_PNL_GRAPH_XAXIS, GRAPH_XAXIS_FORMAT), formats);
    EXPECT_EQ(values(RES_PNL_GRAPH_YAXIS, GRAPH_YAXIS_FORMAT), formats);
    EXPECT_EQ(values(RES_PNL_GRAPH_CURSORS, GRAPH_CURSORS_POINT_STYLE),
              (std::set<int>{VAL_EMPTY_SQUARE, VAL_SOLID_SQUARE, VAL_SIMPLE_DOT, VAL_EMPTY_CIRCLE,
                             VAL_SOLID_CIRCLE, VAL_CROSS, VAL_X, VAL_SOLID_DIAMOND, VAL_NO_POINT}));
    EXPECT_EQ(values(RES_PNL_GRAPH_CURSORS, GRAPH_CURSORS_MODE),
              (std::set<int>{VAL_SNAP_TO_POINT, VAL_FREE_FORM}));
    EXPECT_EQ(values(RES_PNL_GRAPH_CURSORS, GRAPH_CURSORS_CROSS_HAIR),
              (std::set<int>{VAL_LONG_CROSS, VAL_VERTICAL_LINE, VAL_HORIZONTAL_LINE, VAL_NO_CROSS,
                             VAL_SHORT_CROSS}));
}

}  // namespace
