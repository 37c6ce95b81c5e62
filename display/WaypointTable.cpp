// The waypoint window's table as the list gives it.

#include "display/WaypointTable.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/Geometry.h"
#include "geo/Waypoints.h"
#include "platform/UserInterface.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

namespace {

// Lists longer than this fill the table under a progress window: a rebuild of such a list can
// take a noticeable time.
constexpr std::size_t ProgressFrom = 50000;
// Rows filled between two looks at the progress window.
constexpr std::size_t RowsPerStep = 20000;

// The rows first .. first + count - 1 (from 0) of the table from their waypoints: columns 2 and 3
// numbers, typed per row (whole pixels, or degrees with four decimals), the flag and the label.
// A few calls over the whole range, so that the work follows the number of rows. The values go
// in before the ranges: the ranges check what is typed, and the table shows what the list holds.
void ShowRows(std::size_t first, std::size_t count)
{
    const int top = static_cast<int>(first) + 1, rows = static_cast<int>(count);
    const Rect coordinates = MakeRect(top, 2, rows, 2);
    SetTableCellRangeAttribute(PnlWP, WP_TABLE, coordinates, ATTR_CELL_TYPE, VAL_CELL_NUMERIC);
    std::vector<UiValue> cells(2 * count);
    // Columns 2 and 3 of each row take the attribute's value for the row's kind.
    const auto set = [&](int attribute, UiValue pixel2, UiValue pixel3, UiValue degrees2,
                         UiValue degrees3) {
        for (std::size_t i = 0; i < count; ++i) {
            const bool latLon = WaypointList[first + i].LatLon;
            cells[2 * i] = latLon ? degrees2 : pixel2;
            cells[2 * i + 1] = latLon ? degrees3 : pixel3;
        }
        SetTableCellRangeAttributeValues(PnlWP, WP_TABLE, coordinates, attribute, cells);
    };
    set(ATTR_DATA_TYPE, UiValue::Of(VAL_INTEGER), UiValue::Of(VAL_INTEGER), UiValue::Of(VAL_DOUBLE),
        UiValue::Of(VAL_DOUBLE));
    // Rows filled before keep the ranges they had: no range checks the values that go in.
    SetTableCellRangeAttribute(PnlWP, WP_TABLE, coordinates, ATTR_CHECK_RANGE, VAL_IGNORE);

    std::vector<UiValue> values(4 * count);
    for (std::size_t i = 0; i < count; ++i) {
        const Waypoint &w = WaypointList[first + i];
        values[4 * i] = UiValue::Of(w.Display);
        values[4 * i + 1] = UiValue::Of(w.LatLon ? w.Lat : w.X);
        values[4 * i + 2] = UiValue::Of(w.LatLon ? w.Lon : w.Y);
        values[4 * i + 3] = UiValue::Of(ShownWaypointLabel(w.Label));
    }
    SetTableCellRangeAttributeValues(PnlWP, WP_TABLE, MakeRect(top, 1, rows, 4), ATTR_CTRL_VAL,
                                     values);
    values = {};

    // Pixel cells within the image (its width and height as they are: beyond the int range they
    // stay a bound), typed values brought into it; degree cells keep any typed value.
    set(ATTR_PRECISION, UiValue{}, UiValue{}, UiValue::Of(4), UiValue::Of(4));
    set(ATTR_MIN_VALUE, UiValue::Of(0), UiValue::Of(0), UiValue::Of(-90.0), UiValue::Of(-180.0));
    set(ATTR_MAX_VALUE, UiValue::Of(static_cast<double>(Width)),
        UiValue::Of(static_cast<double>(Height)), UiValue::Of(90.0), UiValue::Of(180.0));
    set(ATTR_CHECK_RANGE, UiValue::Of(VAL_COERCE), UiValue::Of(VAL_COERCE), UiValue::Of(VAL_IGNORE),
        UiValue::Of(VAL_IGNORE));
}

}  // namespace

namespace {

// What the table shows: the waypoints its rows were filled from, and the image size that bounds
// their pixel cells. Rows that still show their waypoint are left alone, so that a drawing that
// changes no waypoint costs nothing and the table keeps its current cell.
struct Shown {
    int panel = 0;  // the waypoint window the table belongs to
    std::vector<Waypoint> rows;
    uint32_t width = 0, height = 0;
    // A row whose cells were typed into since it was filled: they show what was typed, which
    // the list may keep otherwise (a label cut), so the row is filled again whatever the list says.
    std::optional<std::size_t> typed;
};
Shown TableShows;

bool Same(const Waypoint &a, const Waypoint &b)
{
    return a.Display == b.Display && a.LatLon == b.LatLon && a.X == b.X && a.Y == b.Y
           && std::memcmp(&a.Lat, &b.Lat, sizeof a.Lat) == 0
           && std::memcmp(&a.Lon, &b.Lon, sizeof a.Lon) == 0 && a.Label == b.Label;
}

int TableRowCount()
{
    int rows = 0;
    GetNumTableRows(PnlWP, WP_TABLE, &rows);
    return rows;
}

// Rows first .. first + count - 1 filled from their waypoints, under a progress window when they
// are many.
void FillRows(std::size_t first, std::size_t count)
{
    const int dialog = count > ProgressFrom ? CreateProgressDialog("Preparing waypoints",
                                                                   "Percent Complete", 1, 1, "")
                                            : -1;
    for (std::size_t done = 0; done < count; done += RowsPerStep) {
        const std::size_t step = std::min(RowsPerStep, count - done);
        ShowRows(first + done, step);
        if (dialog >= 0)
            UpdateProgressDialog(dialog, static_cast<int>(100 * (done + step) / count), 0);
    }
    if (dialog >= 0)
        DiscardProgressDialog(dialog);
}

}  // namespace

void WaypointRowTyped(std::size_t index)
{
    TableShows.typed = index;
}

void ShowWaypointTable()
{
    if (!WaypointsShown)
        return;
    // The table holds an int's count of rows.
    const std::size_t n = std::min<std::size_t>(WaypointList.size(), INT_MAX);
    Shown &shown = TableShows;
    // Another window's table, rows removed or added elsewhere, or another image size: every row
    // is filled again.
    const bool whole = shown.panel != PnlWP
                       || static_cast<std::size_t>(TableRowCount()) != shown.rows.size()
                       || shown.width != Width || shown.height != Height;
    std::size_t first = 0, last = 0;  // the rows to fill: first .. last - 1
    if (whole) {
        last = n;
    } else {
        const std::size_t common = std::min(n, shown.rows.size());
        first = common;
        for (std::size_t i = 0; i < common; ++i)
            if (!Same(WaypointList[i], shown.rows[i])) {
                first = i;
                break;
            }
        last = n;
        if (n == shown.rows.size()) {
            last = first;
            for (std::size_t i = n; i > first; --i)
                if (!Same(WaypointList[i - 1], shown.rows[i - 1])) {
                    last = i;
                    break;
                }
        }
        if (shown.typed && *shown.typed < n) {
            first = std::min(first, *shown.typed);
            last = std::max(last, *shown.typed + 1);
        }
    }
    shown.typed.reset();
    if (!whole && first == last && n == shown.rows.size())
        return;

    Point current{0, 0};
    GetActiveTableCell(PnlWP, WP_TABLE, &current);
    if (whole) {
        DeleteTableRows(PnlWP, WP_TABLE, 1, -1);
        if (n > 0)
            InsertTableRows(PnlWP, WP_TABLE, 1, static_cast<int>(n), VAL_USE_MASTER_CELL_TYPE);
    } else if (n < shown.rows.size()) {
        DeleteTableRows(PnlWP, WP_TABLE, static_cast<int>(n) + 1, -1);
    } else if (n > shown.rows.size()) {
        InsertTableRows(PnlWP, WP_TABLE, -1, static_cast<int>(n - shown.rows.size()),
                        VAL_USE_MASTER_CELL_TYPE);
    }
    if (last > first)
        FillRows(first, last - first);
    shown.rows.assign(WaypointList.begin(), WaypointList.begin() + static_cast<std::ptrdiff_t>(n));
    shown.panel = PnlWP;
    shown.width = Width;
    shown.height = Height;
    // The current cell stays where it was while its row is still there.
    if (current.y >= 1 && static_cast<std::size_t>(current.y) <= n) {
        Point now{0, 0};
        GetActiveTableCell(PnlWP, WP_TABLE, &now);
        if (now.x != current.x || now.y != current.y)
            SetActiveTableCell(PnlWP, WP_TABLE, current);
    }
}
