// The generated ids header against Tessaview.uir: each named panel, control and menu entry has
// the constant of its name, and that constant is the number the file gives it.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/UirFile.h"
#include "resources/TessaviewIds.h"

namespace {

// UirIds adds nothing to UirFile; it exists so that both tests report under a suite of their own
// while using the file helpers PanelNamed, Panels, MenuEntries and Str.
class UirIds : public UirFile {};

// Every name of the file, the constant the generated header makes of it, and the number the
// entry has always had. The check runs both ways: each constant must be the id that this
// test's own reading of the file finds under that name (a generator that mis-numbers,
// misspells or mixes up two entries fails here, or does not compile), and each name in the
// file must have its row, so that a new name comes with its check. A renumbered entry fails
// on the last column.
struct NamedPanel {
    const char *name;
    // Both numbers take part in each row's check: constant is compared with the id the file gives
    // the name, and with number. So a row such as {"PnlPrf", RES_PNL_PRF, 8} passes only when the
    // file gives PnlPrf the id 8 and the header also makes RES_PNL_PRF 8.
    int constant, number;
};
struct NamedControl {
    // A control's name alone does not pick one entry: FILE_NAME stands under PnlGrid, PnlMap and
    // PnlProp with different constants and numbers. The search therefore runs only in the
    // "controls" of the panel named here.
    const char *panel;
    const char *name;
    int constant, number;
};
struct NamedMenuEntry {
    // Menu entries carry no panel. They are searched as one flat list from MenuEntries(), and the
    // completeness check keys them as "menu/NAME".
    const char *name;
    int constant, number;
};

// The ids run from 1 to 11 with no 7. For the final set comparison to pass, the file can have no
// named panel with id 7, because any named panel missing from this table breaks it.
const std::vector<NamedPanel> kNamedPanels = {
    {"PnlCtrl", RES_PNL_CTRL, 1}, {"PnlGrid", RES_PNL_GRID, 2}, {"PnlHist", RES_PNL_HIST, 3},
    {"PnlMap", RES_PNL_MAP, 4},   {"PnlOgl", RES_PNL_OGL, 5},   {"PnlOpt", RES_PNL_OPT, 6},
    {"PnlPrf", RES_PNL_PRF, 8},   {"PnlProp", RES_PNL_PROP, 9}, {"PnlView", RES_PNL_VIEW, 10},
    {"PnlWP", RES_PNL_WP, 11},
};

// Rows need not follow id order (REDRAW, 26, sits between ZOOM, 11, and XMIN, 12). Each row is
// looked up by name, and its key goes into a std::set, so reordering rows changes nothing.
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

// The constants share one namespace. Two entries with the same name anywhere in the menus would
// make found 2 and fail that row's ASSERT_EQ, even when their ids agree.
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

// Each row of the three tables is checked against the file and leaves a key in tabled. The same
// kinds of keys are then built from the file into inFile, and the two sets must be equal.
TEST_F(UirIds, GeneratedIdsAreTheIdsOfTheirNames)
{
    // Keys have three shapes: a panel's name alone, "Panel/CONTROL" for a control, and "menu/NAME"
    // for a menu entry. They must be spelled exactly as the keys built from the file below, or the
    // final comparison fails for every entry.
    std::set<std::string> tabled;
    for (const auto &p : kNamedPanels) {
        // SCOPED_TRACE adds the row's name to any failure inside this iteration, since the checks
        // themselves print only numbers.
        SCOPED_TRACE(p.name);
        tabled.insert(p.name);
        auto panel = PanelNamed(p.name);
        // ASSERT_TRUE returns from the whole test before panel-> is used on a panel the file
        // lacks.
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->value("id").toInt(), p.constant);
        // Together with the check above, this gives a three-way agreement of file id, header
        // constant and literal.
        EXPECT_EQ(p.constant, p.number);
    }
    for (const auto &c : kNamedControls) {
        // The trace separates panel and control with a space; the key on the next line uses "/",
        // which is what the file-side keys use.
        SCOPED_TRACE(std::string(c.panel) + " " + c.name);
        tabled.insert(std::string(c.panel) + "/" + c.name);
        auto panel = PanelNamed(c.panel);
        ASSERT_TRUE(panel);
        // found counts every match instead of stopping at the first, so a name doubled within one
        // panel fails rather than quietly taking the last id. id is meaningful only when found
        // ends at 1.
        int found = 0, id = 0;
        // Judging by the reader's fallbacks, a panel with no "controls" array gives an empty array
        // here, so found stays 0 and the assert below fails.
        for (const auto &v : panel->value("controls").toArray())
            if (Str(v, "name") == c.name) {
                ++found;
                id = v.value("id").toInt();
            }
        // ASSERT_EQ ends the test at the first name that is missing or doubled, since id would be
        // meaningless after it.
        ASSERT_EQ(found, 1);
        EXPECT_EQ(id, c.constant);
        EXPECT_EQ(c.constant, c.number);
    }
    for (const auto &m : kNamedMenuEntries) {
        SCOPED_TRACE(m.name);
        // The "menu/" prefix keeps menu keys apart from control keys: the QUIT item becomes
        // "menu/QUIT", while the control is "PnlCtrl/QUIT".
        tabled.insert(std::string("menu/") + m.name);
        int found = 0, id = 0;
        // This is the same counting as for controls, so a menu name given twice also fails.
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
    // Only entries that carry a "name" become keys, so unnamed panels, controls and menu items
    // need no table row.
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
    // Comparing two std::set values compares their sorted contents. A name found in only one of
    // them makes the sets unequal, and gtest prints both sets.
    EXPECT_EQ(inFile, tabled);
}

TEST_F(UirIds, EveryControlAndMenuItemWithACallbackHasAName)
{
    // What the program binds it also addresses: a callback without a name would leave a bare
    // number to the code that reads or sets the control.
    int checked = 0;
    // Every panel must be named whether or not it has callbacks. A nameless panel is reported by
    // its id, the only handle the message has.
    for (const auto &p : Panels()) {
        const Json &panel = p;
        EXPECT_TRUE(panel.contains("name")) << "panel " << panel.value("id").toInt();
        for (const auto &v : panel.value("controls").toArray()) {
            const Json &c = v;
            // Only entries with a "callback" key are checked; controls without one may stay
            // unnamed.
            if (!c.contains("callback"))
                continue;
            ++checked;
            // The message gives the panel's name, the control's id and the callback name, enough
            // to find the entry in the file.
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
    // If the walk reached no controls, for example because "controls" came back as an empty array,
    // every check above would be skipped and the test would pass with nothing tested.
    EXPECT_GT(checked, 100);  // the walk did reach the controls and the items
}

}  // namespace
