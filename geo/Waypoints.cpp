// The waypoint list, its markers and table, and the waypoint list file's text.

#include "geo/Waypoints.h"

#include <charconv>
#include <climits>
#include <cstdio>

#include "engine/Geometry.h"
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

void DrawMarker(const Waypoint &waypoint, const ViewPlacement &view)
{
    SetPen(ATTR_PEN_WIDTH, 5);
    SetPen(ATTR_PEN_COLOR, WaypointBcgColor);
    SetPen(ATTR_PEN_MODE, VAL_COPY_MODE);
    SetPen(ATTR_PEN_STYLE, VAL_SOLID);
    SetPen(ATTR_PEN_FILL_COLOR, WaypointBcgColor);
    const std::optional<Point> p = WaypointMarkerPoint(waypoint, view);
    if (!p)
        return;
    // A dot of width 5 in the outline colour, one of width 4 in the label colour over it.
    CanvasDrawPoint(PnlView, VIEW_CANVAS, *p);
    CanvasDrawPoint(PnlView, VIEW_MAPPED_CANVAS, *p);
    SetPen(ATTR_PEN_WIDTH, 4);
    SetPen(ATTR_PEN_COLOR, WaypointColor);
    SetPen(ATTR_PEN_FILL_COLOR, WaypointColor);
    CanvasDrawPoint(PnlView, VIEW_CANVAS, *p);
    CanvasDrawPoint(PnlView, VIEW_MAPPED_CANVAS, *p);
    SetPen(ATTR_PEN_FILL_COLOR, WaypointBcgColor);
    const Point anchor{p->x + 7, p->y};
    CanvasDrawTextAtPoint(PnlView, VIEW_CANVAS, waypoint.Label.c_str(), "NIAppMetaFont", anchor,
                          VAL_CENTER_LEFT);
    CanvasDrawTextAtPoint(PnlView, VIEW_MAPPED_CANVAS, waypoint.Label.c_str(), "NIAppMetaFont",
                          anchor, VAL_CENTER_LEFT);
}

// Both coordinate cells of a row take the same attribute, column 2 first.
template <typename T> void SetCoordinateCells(int row, int attribute, T column2, T column3)
{
    SetTableCellRangeAttribute(PnlWP, WP_TABLE, MakeRect(row, 2, 1, 1), attribute, column2);
    SetTableCellRangeAttribute(PnlWP, WP_TABLE, MakeRect(row, 3, 1, 1), attribute, column3);
}

void ShowRow(int row, const Waypoint &waypoint)
{
    InsertTableRows(PnlWP, WP_TABLE, row, 1, VAL_USE_MASTER_CELL_TYPE);
    SetTableCellVal(PnlWP, WP_TABLE, MakePoint(1, row), waypoint.Display);
    SetCoordinateCells(row, ATTR_CELL_TYPE, VAL_CELL_NUMERIC, VAL_CELL_NUMERIC);
    if (waypoint.LatLon) {
        SetCoordinateCells(row, ATTR_DATA_TYPE, VAL_DOUBLE, VAL_DOUBLE);
        SetCoordinateCells(row, ATTR_PRECISION, 4, 4);
        SetCoordinateCells(row, ATTR_MIN_VALUE, -90.0, -180.0);
        SetCoordinateCells(row, ATTR_MAX_VALUE, 90.0, 180.0);
        SetCoordinateCells(row, ATTR_CHECK_RANGE, VAL_IGNORE, VAL_IGNORE);
        SetCoordinateCells(row, ATTR_CTRL_VAL, waypoint.Lat, waypoint.Lon);
    } else {
        SetCoordinateCells(row, ATTR_DATA_TYPE, VAL_INTEGER, VAL_INTEGER);
        SetCoordinateCells(row, ATTR_MIN_VALUE, 0, 0);
        // The image's size as it is: a width or height beyond the int range stays a bound.
        SetCoordinateCells(row, ATTR_MAX_VALUE, static_cast<double>(Width),
                           static_cast<double>(Height));
        SetCoordinateCells(row, ATTR_CHECK_RANGE, VAL_COERCE, VAL_COERCE);
        SetCoordinateCells(row, ATTR_CTRL_VAL, waypoint.X, waypoint.Y);
    }
    SetTableCellVal(PnlWP, WP_TABLE, MakePoint(4, row), waypoint.Label);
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
    int row = 0;
    for (const Waypoint &waypoint : WaypointList) {
        ++row;
        if (waypoint.Display)
            DrawMarker(waypoint, view);
        ShowRow(row, waypoint);
    }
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

std::string CutWaypointLabel(std::string_view label)
{
    if (label.size() <= MaxWaypointLabel)
        return std::string(label);
    std::size_t cut = MaxWaypointLabel;
    // The start of the character the last kept byte belongs to.
    std::size_t start = cut - 1;
    for (int back = 0; back < 3 && start > 0 && (Byte(label[start]) & 0xC0) == 0x80; ++back)
        --start;
    const unsigned char lead = Byte(label[start]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    // Only a true UTF-8 character is kept whole; other bytes are cut where the size says.
    bool character = lead >= 0xC0 && start + length <= label.size();
    for (std::size_t j = 1; character && j < length; ++j)
        character = (Byte(label[start + j]) & 0xC0) == 0x80;
    if (character && start + length > cut)
        cut = start;
    return std::string(label.substr(0, cut));
}
