#pragma once

// Tables (platform/UserInterface.h): rows of typed cells, their values and attributes.

#include <vector>
#include "platform/UiBasics.h"
#include "platform/UiValue.h"

// ---------------------------------------------------------------------------------------
// Tables: rows of typed cells; rows and columns are numbered from 1. A cell is addressed by
// MakePoint(column, row), a range of cells by MakeRect(top row, left column, rows, columns).
// An edit by the user raises EVENT_COMMIT (eventData1 = row, eventData2 = column) once the
// edit is over, so the callback may rebuild the table; values set in code raise nothing.

inline constexpr int ATTR_CELL_TYPE = 1580;
inline constexpr int ATTR_COLUMN_WIDTH = 1700;         // int pixels, set and read
inline constexpr int ATTR_COLUMN_ACTUAL_WIDTH = 1701;  // int pixels as shown, read only
inline constexpr int VAL_CELL_NUMERIC = 0;
inline constexpr int VAL_CELL_STRING = 1;
inline constexpr int VAL_USE_MASTER_CELL_TYPE = -1;  // InsertTableRows: the columns' kinds
inline constexpr int VAL_TABLE_MAX_STRING = 254;     // longest text of a cell

// Inserts count rows before row index (index rows + 1 or -1: at the end).
int InsertTableRows(int panel, int control, int index, int count, int cellType);
// Deletes count rows from row index on (-1: to the last row).
int DeleteTableRows(int panel, int control, int index, int count);
int GetNumTableRows(int panel, int control, int *rows);
int GetNumTableColumns(int panel, int control, int *columns);
int SetTableCellValue(int panel, int control, Point cell, const UiValue &value);
int GetTableCellValue(int panel, int control, Point cell, UiValue &value);
template <typename T> inline int SetTableCellVal(int panel, int control, Point cell, T value)
{
    return SetTableCellValue(panel, control, cell, tv_ui_detail::ToValue(value));
}
template <typename T> inline int GetTableCellVal(int panel, int control, Point cell, T *out)
{
    UiValue v;
    return tv_ui_detail::Take(GetTableCellValue(panel, control, cell, v), v, out);
}
// Cell attributes: ATTR_CELL_TYPE, ATTR_DATA_TYPE (VAL_INTEGER or VAL_DOUBLE for numbers),
// ATTR_PRECISION, ATTR_MIN_VALUE, ATTR_MAX_VALUE, ATTR_CHECK_RANGE (VAL_IGNORE keeps a
// typed value outside the range, VAL_NOTIFY refuses it, VAL_COERCE brings it into the
// range), ATTR_MAX_ENTRY_LENGTH (texts), ATTR_CTRL_VAL.
int SetTableCellRangeAttributeValue(int panel, int control, Rect range, int attribute,
                                    const UiValue &value);
int GetTableCellAttributeValue(int panel, int control, Point cell, int attribute, UiValue &value);
// The attribute of every cell of the range, each cell its own value: values holds one per cell,
// row by row from the top left (range.height x range.width of them); a value of no kind
// (UiValue{}) leaves its cell's setting as it is. Every cell takes its setting or none does
// (UIEBadAttributeValue when the count does not match). One call for a whole table of rows,
// however many: ATTR_CTRL_VAL fills their values.
int SetTableCellRangeAttributeValues(int panel, int control, Rect range, int attribute,
                                     const std::vector<UiValue> &values);
template <typename T>
inline int SetTableCellRangeAttribute(int panel, int control, Rect range, int attribute, T value)
{
    return SetTableCellRangeAttributeValue(panel, control, range, attribute,
                                           tv_ui_detail::ToValue(value));
}
template <typename T>
inline int SetTableCellAttribute(int panel, int control, Point cell, int attribute, T value)
{
    return SetTableCellRangeAttributeValue(panel, control, Rect{cell.y, cell.x, 1, 1}, attribute,
                                           tv_ui_detail::ToValue(value));
}
template <typename T>
inline int GetTableCellAttribute(int panel, int control, Point cell, int attribute, T *out)
{
    UiValue v;
    return tv_ui_detail::Take(GetTableCellAttributeValue(panel, control, cell, attribute, v), v,
                              out);
}
// Column attributes: ATTR_COLUMN_WIDTH, ATTR_COLUMN_ACTUAL_WIDTH, ATTR_LABEL_TEXT (header).
int SetTableColumnAttributeValue(int panel, int control, int column, int attribute,
                                 const UiValue &value);
int GetTableColumnAttributeValue(int panel, int control, int column, int attribute, UiValue &value);
template <typename T>
inline int SetTableColumnAttribute(int panel, int control, int column, int attribute, T value)
{
    return SetTableColumnAttributeValue(panel, control, column, attribute,
                                        tv_ui_detail::ToValue(value));
}
template <typename T>
inline int GetTableColumnAttribute(int panel, int control, int column, int attribute, T *out)
{
    UiValue v;
    return tv_ui_detail::Take(GetTableColumnAttributeValue(panel, control, column, attribute, v), v,
                              out);
}
int SetActiveTableCell(int panel, int control, Point cell);
int GetActiveTableCell(int panel, int control, Point *cell);
