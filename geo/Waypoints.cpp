// The waypoint list, its markers and table, and the waypoint list file's text.

#include "geo/Waypoints.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>

#include "engine/Geometry.h"
#include "engine/Text.h"
#include "geo/Cover.h"
#include "projection/cnum.h"
#include "resources/Panels.h"
#include "resources/TessaviewIds.h"

std::vector<Waypoint> WaypointList;
int WaypointsChanged = 0;
int WaypointsShown = 0;
int WaypointColor = 0x00FF00;
int WaypointBcgColor = 0x000000;
std::string WaypointPathName;

namespace {

unsigned char Byte(char c)
{
    return static_cast<unsigned char>(c);
}

void SetPen(int attribute, int value)
{
    SetCtrlAttribute(PnlView, VIEW_CANVAS, attribute, value);
    SetCtrlAttribute(PnlView, VIEW_MAPPED_CANVAS, attribute, value);
}

// The pens of both view canvases as the markers of one drawing leave them: a setting the pens
// already hold is not made again (each marker sets the same few pens as the one before it).
class MarkerPens {
public:
    void Set(int attribute, int value)
    {
        for (Held &h : held)
            if (h.attribute == attribute) {
                if (h.value == value)
                    return;
                h.value = value;
                SetPen(attribute, value);
                return;
            }
        held.push_back({attribute, value});
        SetPen(attribute, value);
    }

private:
    struct Held {
        int attribute, value;
    };
    std::vector<Held> held;
};

// The parts of a marker left in sight by the markers drawn after it.
enum : unsigned char { DotsSeen = 1, LabelSeen = 2 };

// Where a marker's label goes: left-aligned 7 pixels right of its dot, centred on its row.
Point LabelAnchor(Point p)
{
    return {p.x + 7, p.y};
}

// The marker's dots (a dot of width 5 in the outline colour, one of width 4 in the label colour
// over it) and its label (in the label colour on the outline colour), the parts asked for.
void DrawMarker(const std::string &label, Point p, unsigned char parts, MarkerPens &pens)
{
    pens.Set(ATTR_PEN_MODE, VAL_COPY_MODE);
    pens.Set(ATTR_PEN_STYLE, VAL_SOLID);
    if (parts & DotsSeen) {
        pens.Set(ATTR_PEN_WIDTH, 5);
        pens.Set(ATTR_PEN_COLOR, WaypointBcgColor);
        CanvasDrawPoint(PnlView, VIEW_CANVAS, p);
        CanvasDrawPoint(PnlView, VIEW_MAPPED_CANVAS, p);
        pens.Set(ATTR_PEN_WIDTH, 4);
    }
    pens.Set(ATTR_PEN_COLOR, WaypointColor);
    if (parts & DotsSeen) {
        CanvasDrawPoint(PnlView, VIEW_CANVAS, p);
        CanvasDrawPoint(PnlView, VIEW_MAPPED_CANVAS, p);
    }
    pens.Set(ATTR_PEN_FILL_COLOR, WaypointBcgColor);
    if (parts & LabelSeen) {
        CanvasDrawTextAtPoint(PnlView, VIEW_CANVAS, label.c_str(), "NIAppMetaFont", LabelAnchor(p),
                              VAL_CENTER_LEFT);
        CanvasDrawTextAtPoint(PnlView, VIEW_MAPPED_CANVAS, label.c_str(), "NIAppMetaFont",
                              LabelAnchor(p), VAL_CENTER_LEFT);
    }
}

// The pens as drawing every shown marker leaves them: those of a label after its dots, or of a
// marker's outline where the last shown waypoint has no marker point.
void EndMarkerPens(bool placed, MarkerPens &pens)
{
    pens.Set(ATTR_PEN_WIDTH, placed ? 4 : 5);
    pens.Set(ATTR_PEN_COLOR, placed ? WaypointColor : WaypointBcgColor);
    pens.Set(ATTR_PEN_MODE, VAL_COPY_MODE);
    pens.Set(ATTR_PEN_STYLE, VAL_SOLID);
    pens.Set(ATTR_PEN_FILL_COLOR, WaypointBcgColor);
}

// What of each shown marker stays in sight once all are drawn, in list order: going from the
// last back to the first, a label or a pair of dots whose every pixel on the canvases the
// labels after it cover (labels are opaque boxes, unless their background is transparent) is
// not drawn, and the canvases end as they would with every marker drawn. Sets the marker points
// of those with a part in sight.
std::vector<unsigned char> PartsInSight(const ViewPlacement &view, std::size_t n,
                                        std::vector<Point> &points)
{
    int width = 0, height = 0;
    for (int canvas : {VIEW_CANVAS, VIEW_MAPPED_CANVAS}) {
        int w = 0, h = 0;
        GetCtrlAttribute(PnlView, canvas, ATTR_WIDTH, &w);
        GetCtrlAttribute(PnlView, canvas, ATTR_HEIGHT, &h);
        width = std::max(width, w);
        height = std::max(height, h);
    }
    CoverMask mask(width, height);
    const bool opaque = WaypointBcgColor != VAL_TRANSPARENT;
    std::vector<unsigned char> parts(n, 0);
    points.assign(n, Point{});
    for (std::size_t i = n; i-- > 0;) {
        if (!WaypointList[i].Display)
            continue;
        const std::optional<Point> p = WaypointMarkerPoint(WaypointList[i], view);
        if (!p)
            continue;
        points[i] = *p;
        Rect box{};
        GetTextRectAtPoint(ShownWaypointLabel(WaypointList[i].Label).c_str(), "NIAppMetaFont",
                           LabelAnchor(*p), VAL_CENTER_LEFT, &box);
        if (!mask.Covered(box.left, box.top, box.width, box.height))
            parts[i] |= LabelSeen;
        if (opaque)
            mask.Cover(box.left, box.top, box.width, box.height);
        // The dots lie within 2 pixels of the point.
        if (!mask.Covered(static_cast<long long>(p->x) - 2, static_cast<long long>(p->y) - 2, 5, 5))
            parts[i] |= DotsSeen;
    }
    return parts;
}

// Lists longer than this fill the table and draw their markers under a progress window: a
// rebuild of such a list can take a noticeable time.
constexpr std::size_t ProgressFrom = 50000;
// Rows filled and markers drawn between two looks at the progress window.
constexpr std::size_t RowsPerStep = 20000;

// The rows first .. first + count - 1 (from 0) of the table from their waypoints: columns 2 and 3
// numbers, typed per row (whole pixels, or degrees with four decimals), the flag and the label.
// A few calls over the whole range, so that the work follows the number of rows. The values go
// in before the ranges: the ranges check what is typed, and the table shows what the list holds.
void FillRows(std::size_t first, std::size_t count)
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
    set(ATTR_DATA_TYPE, UiValue::Of(VAL_INTEGER), UiValue::Of(VAL_INTEGER),
        UiValue::Of(VAL_DOUBLE), UiValue::Of(VAL_DOUBLE));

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
    set(ATTR_CHECK_RANGE, UiValue::Of(VAL_COERCE), UiValue::Of(VAL_COERCE),
        UiValue::Of(VAL_IGNORE), UiValue::Of(VAL_IGNORE));
}

// atoi's reading: blanks, a sign, digits up to the first other character; 0 without digits.
// Held at the end of the int range beyond it.
int WholeNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        return static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

// atof's reading in the C locale: 0 when the text does not begin with a number.
double RealNumber(std::string_view text)
{
    const std::string copy(text);
    double value = 0.0;
    if (!tv::cnum::read_double(copy.c_str(), &value))
        return 0.0;
    return value;
}

void AppendFixed(std::string &out, double value)
{
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    out.append(text, result.ptr);
}

}  // namespace

std::string WaypointLabel(std::size_t number)
{
    char text[32];
    std::snprintf(text, sizeof text, "WayPoint%03zu", number);
    return text;
}

Waypoint NewWaypointAt(int x, int y)
{
    double lat = 0.0, lon = 0.0;
    SetGridClick(x, y, &lat, &lon);
    Waypoint w;
    if (lat != 0.0 || lon != 0.0) {
        w.LatLon = 1;
        w.Lat = lat;
        w.Lon = lon;
    } else {
        w.LatLon = 0;
        w.X = x;
        w.Y = y;
    }
    w.Display = 1;
    w.Label = WaypointLabel(WaypointList.size() + 1);
    return w;
}

std::optional<Point> MarkerViewPoint(long long c, long long r, const ViewPlacement &view)
{
    const long long zoom = view.zoom > 0 ? view.zoom : 1;
    const long long x = (c - view.xmin) / zoom;
    const long long y = (r - view.ymin) / zoom;
    // The label's anchor lies 7 pixels further right: it must stay a number too.
    if (x < INT_MIN || x > INT_MAX - 7 || y < INT_MIN || y > INT_MAX)
        return std::nullopt;
    return Point{static_cast<int>(x), static_cast<int>(y)};
}

std::optional<Point> WaypointMarkerPoint(const Waypoint &waypoint, const ViewPlacement &view)
{
    if (!waypoint.LatLon)
        return MarkerViewPoint(waypoint.X, waypoint.Y, view);
    int c = 0, r = 0;
    GetGridPos(waypoint.Lat, waypoint.Lon, &c, &r);
    if (IsNoPoint({c, r}))
        return std::nullopt;
    return MarkerViewPoint(c, r, view);
}

void DisplayWaypoints(const ViewPlacement &view)
{
    if (!WaypointsShown)
        return;
    DeleteTableRows(PnlWP, WP_TABLE, 1, -1);
    // The table holds an int's count of rows.
    const std::size_t n = std::min<std::size_t>(WaypointList.size(), INT_MAX);
    if (n == 0)
        return;
    const int dialog = n > ProgressFrom
                           ? CreateProgressDialog("Preparing waypoints", "Percent Complete", 1, 1, "")
                           : -1;
    InsertTableRows(PnlWP, WP_TABLE, 1, static_cast<int>(n), VAL_USE_MASTER_CELL_TYPE);
    // Each step fills its rows and draws its markers in sight; the markers are drawn in list
    // order. The pens end as the last shown marker leaves them.
    std::vector<Point> points;
    const std::vector<unsigned char> parts = PartsInSight(view, n, points);
    MarkerPens pens;
    for (std::size_t first = 0; first < n; first += RowsPerStep) {
        const std::size_t count = std::min(RowsPerStep, n - first);
        for (std::size_t i = first; i < first + count; ++i)
            if (parts[i])
                DrawMarker(ShownWaypointLabel(WaypointList[i].Label), points[i], parts[i], pens);
        FillRows(first, count);
        if (dialog >= 0)
            UpdateProgressDialog(dialog, static_cast<int>(100 * (first + count) / n), 0);
    }
    for (std::size_t i = n; i-- > 0;)
        if (WaypointList[i].Display) {
            EndMarkerPens(WaypointMarkerPoint(WaypointList[i], view).has_value(), pens);
            break;
        }
    if (dialog >= 0)
        DiscardProgressDialog(dialog);
}

// ---------------------------------------------------------------------------------------
// The file

std::string FormatWaypoints(const std::vector<Waypoint> &list)
{
    std::string out = WaypointFileHeader;
    for (const Waypoint &w : list) {
        out += w.Display ? 'Y' : 'N';
        out += ',';
        if (w.LatLon) {
            AppendFixed(out, w.Lat);
            out += ',';
            AppendFixed(out, w.Lon);
        } else {
            out += std::to_string(w.X);
            out += ',';
            out += std::to_string(w.Y);
        }
        out += ',';
        out += w.Label;
        out += '\n';
    }
    return out;
}

WaypointFileContent ParseWaypoints(std::string_view text)
{
    WaypointFileContent content;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        const bool lineBreak = end != std::string_view::npos;
        std::string_view line = text.substr(pos, (lineBreak ? end : text.size()) - pos);
        pos = lineBreak ? end + 1 : text.size();
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty() && line.front() == '#')
            continue;
        if (line.size() + (lineBreak ? 1 : 0) < 4)
            continue;

        // The first three non-empty fields, each ended by a comma.
        std::string_view fields[3];
        std::size_t p = 0;
        bool complete = true;
        for (std::string_view &field : fields) {
            while (p < line.size() && line[p] == ',')
                ++p;
            const std::size_t comma = line.find(',', p);
            if (p >= line.size() || comma == std::string_view::npos) {
                complete = false;
                break;
            }
            field = line.substr(p, comma - p);
            p = comma + 1;
        }
        if (!complete)
            continue;

        Waypoint w;
        const char flag = fields[0].front();
        w.Display = flag == 'Y' || flag == 'y' || flag == '1';
        w.LatLon = fields[1].find('.') != std::string_view::npos;
        if (w.LatLon) {
            w.Lat = RealNumber(fields[1]);
            w.Lon = RealNumber(fields[2]);
            ++content.latLonLines;
        } else {
            w.X = WholeNumber(fields[1]);
            w.Y = WholeNumber(fields[2]);
        }
        w.Label = CutWaypointLabel(line.substr(p));
        content.list.push_back(std::move(w));
    }
    return content;
}

namespace {

// The length of the well-formed UTF-8 character at text[i], or 0 when none starts there
// (a stray continuation byte, an over-long form, a surrogate, beyond U+10FFFF, cut short).
std::size_t Utf8Character(std::string_view text, std::size_t i)
{
    const unsigned char lead = Byte(text[i]);
    if (lead < 0x80)
        return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else
        return 0;
    if (i + length > text.size())
        return 0;
    const unsigned char second = Byte(text[i + 1]);
    if (second < low || second > high)
        return 0;
    for (std::size_t j = 2; j < length; ++j)
        if ((Byte(text[i + j]) & 0xC0) != 0x80)
            return 0;
    return length;
}

bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8Character(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

// The characters of the Windows-1252 bytes 0x80 to 0x9F; the five bytes it leaves unassigned
// stand for the control characters of the same number, as Windows reads them.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

void AppendUtf8(std::string &out, char16_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string ShownWaypointLabel(std::string_view label)
{
    if (IsUtf8(label))
        return std::string(label);
    std::string shown;
    shown.reserve(label.size() * 2);
    for (const char c : label) {
        const unsigned char b = Byte(c);
        AppendUtf8(shown, b >= 0x80 && b < 0xA0 ? Windows1252High[b - 0x80] : char16_t{b});
    }
    return shown;
}

std::string CutWaypointLabel(std::string_view label)
{
    // Only a true UTF-8 character is kept whole; other bytes are cut where the size says.
    return CutText(label, MaxWaypointLabel, Utf8Cut::WellFormed);
}
