// The waypoint list, its marker points, and the waypoint list file's text.

#include "geo/Waypoints.h"

#include <charconv>
#include <climits>
#include <cstdio>

#include "engine/Text.h"
#include "projection/cnum.h"

namespace {

// The waypoints' state at its start values: ResetWaypoints puts this back whole.
struct WaypointState {
    std::vector<Waypoint> list;
    int changed = 0, shown = 0;
    int color = 0x00FF00, bcgColor = 0x000000;
    std::string pathName;
};
WaypointState State;

}  // namespace

std::vector<Waypoint> &WaypointList = State.list;
int &WaypointsChanged = State.changed;
int &WaypointsShown = State.shown;
int &WaypointColor = State.color;
int &WaypointBcgColor = State.bcgColor;
std::string &WaypointPathName = State.pathName;

void ResetWaypoints()
{
    State = WaypointState{};
}

namespace {

unsigned char Byte(char c)
{
    return static_cast<unsigned char>(c);
}

// atoi's reading: blanks, a sign, digits up to the first other character; 0 without digits.
// Held at the end of the int range beyond it.
int ParseLeadingInt(std::string_view text)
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

Waypoint NewWaypointAt(int x, int y, double lat, double lon)
{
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
            w.X = ParseLeadingInt(fields[1]);
            w.Y = ParseLeadingInt(fields[2]);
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
