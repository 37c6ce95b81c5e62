#pragma once
// The value or an attribute of a control, a panel, a menu item, a table cell or a 3D control,
// read in one call for a test's assertions. A read that fails fails the test, naming what it
// read, and gives -1 of the type asked for (all bits set for an unsigned one), or an empty text.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/OglPlot.h"
#include "platform/UserInterface.h"

namespace tv_test_detail {

using Ids = std::initializer_list<std::pair<const char *, int>>;

// "panel 3 control 7 attribute 9": each id after its name.
inline std::string Named(Ids ids)
{
    std::string s;
    for (const auto &[name, id] : ids)
        s += (s.empty() ? "" : " ") + std::string(name) + " " + std::to_string(id);
    return s;
}

// What read(&value) reads, or -1 (an empty text) with a failure naming the ids when it fails.
template <typename T, typename Read> T ReadOrFail(Read read, Ids ids)
{
    T value{};
    if (const int rc = read(&value); rc != 0) {
        ADD_FAILURE() << "cannot read " << Named(ids) << " (" << rc << ")";
        if constexpr (std::is_arithmetic_v<T>)
            return static_cast<T>(-1);
        else
            return T{};
    }
    return value;
}

}  // namespace tv_test_detail

// The value of a control: an int unless asked for another type.
template <typename T = int> T CtrlVal(int panel, int control)
{
    return tv_test_detail::ReadOrFail<T>([&](T *v) { return GetCtrlVal(panel, control, v); },
                                         {{"the value of panel", panel}, {"control", control}});
}
inline double DoubleVal(int panel, int control)
{
    return CtrlVal<double>(panel, control);
}

// An attribute of a control, of a panel, or of an item of a menu bar: an int unless asked for
// another type.
template <typename T = int> T CtrlAttr(int panel, int control, int attribute)
{
    return tv_test_detail::ReadOrFail<T>(
        [&](T *v) { return GetCtrlAttribute(panel, control, attribute, v); },
        {{"panel", panel}, {"control", control}, {"attribute", attribute}});
}
template <typename T = int> T PanelAttr(int panel, int attribute)
{
    return tv_test_detail::ReadOrFail<T>(
        [&](T *v) { return GetPanelAttribute(panel, attribute, v); },
        {{"panel", panel}, {"attribute", attribute}});
}
inline std::string PanelTitle(int panel)
{
    return PanelAttr<std::string>(panel, ATTR_TITLE);
}
template <typename T = int> T MenuBarAttr(int menuBar, int item, int attribute)
{
    return tv_test_detail::ReadOrFail<T>(
        [&](T *v) { return GetMenuBarAttribute(menuBar, item, attribute, v); },
        {{"menu bar", menuBar}, {"item", item}, {"attribute", attribute}});
}

// A table's number of rows, and a cell's value or attribute (the cell as MakePoint(column, row)).
inline int TableRowCount(int panel, int control)
{
    return tv_test_detail::ReadOrFail<int>(
        [&](int *rows) { return GetNumTableRows(panel, control, rows); },
        {{"the rows of panel", panel}, {"control", control}});
}
template <typename T> T TableCellVal(int panel, int control, Point cell)
{
    return tv_test_detail::ReadOrFail<T>(
        [&](T *v) { return GetTableCellVal(panel, control, cell, v); },
        {{"panel", panel}, {"control", control}, {"column", cell.x}, {"row", cell.y}});
}
template <typename T> T TableCellAttr(int panel, int control, Point cell, int attribute)
{
    return tv_test_detail::ReadOrFail<T>(
        [&](T *v) { return GetTableCellAttribute(panel, control, cell, attribute, v); },
        {{"panel", panel},
         {"control", control},
         {"column", cell.x},
         {"row", cell.y},
         {"attribute", attribute}});
}

// The labels of a list or ring's items, in their order.
inline std::vector<std::string> ListLabels(int panel, int control)
{
    const int count =
        tv_test_detail::ReadOrFail<int>([&](int *n) { return GetNumListItems(panel, control, n); },
                                        {{"the items of panel", panel}, {"control", control}});
    std::vector<std::string> labels;
    for (int i = 0; i < count; i++) {
        char label[256] = "";
        GetLabelFromIndex(panel, control, i, label);
        labels.push_back(label);
    }
    return labels;
}

// The colour of a canvas pixel, 0xRRGGBB.
inline int CanvasPixel(int panel, int canvas, int x, int y)
{
    return tv_test_detail::ReadOrFail<int>(
        [&](int *color) { return CanvasGetPixel(panel, canvas, MakePoint(x, y), color); },
        {{"the pixel of panel", panel}, {"canvas", canvas}, {"x", x}, {"y", y}});
}

// An attribute of a 3D control, or of one of its plots: a double, or an int for a plot, unless
// asked for another type.
template <typename T = double> T OglCtrlAttr(int panel, int oglCtrl, int attribute)
{
    return tv_test_detail::ReadOrFail<T>(
        [&](T *v) { return OGLGetCtrlAttribute(panel, oglCtrl, attribute, v); },
        {{"panel", panel}, {"3D control", oglCtrl}, {"attribute", attribute}});
}
template <typename T = int> T OglPlotAttr(int panel, int oglCtrl, int plot, int attribute)
{
    return tv_test_detail::ReadOrFail<T>(
        [&](T *v) { return OGLGetPlotAttribute(panel, oglCtrl, plot, attribute, v); },
        {{"panel", panel}, {"3D control", oglCtrl}, {"plot", plot}, {"attribute", attribute}});
}
