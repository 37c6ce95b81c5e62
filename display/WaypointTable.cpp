// The waypoint window's table as the list gives it.

#include "display/WaypointTable.h"

#include <algorithm>
#include <climits>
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

void ShowWaypointTable()
{
    if (!WaypointsShown)
        return;
    DeleteTableRows(PnlWP, WP_TABLE, 1, -1);
    // The table holds an int's count of rows.
    const std::size_t n = std::min<std::size_t>(WaypointList.size(), INT_MAX);
    if (n == 0)
        return;
    const int dialog =
        n > ProgressFrom ? CreateProgressDialog("Preparing waypoints", "Percent Complete", 1, 1, "")
                         : -1;
    InsertTableRows(PnlWP, WP_TABLE, 1, static_cast<int>(n), VAL_USE_MASTER_CELL_TYPE);
    for (std::size_t first = 0; first < n; first += RowsPerStep) {
        const std::size_t count = std::min(RowsPerStep, n - first);
        ShowRows(first, count);
        if (dialog >= 0)
            UpdateProgressDialog(dialog, static_cast<int>(100 * (first + count) / n), 0);
    }
    if (dialog >= 0)
        DiscardProgressDialog(dialog);
}
