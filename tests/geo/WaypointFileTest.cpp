// The waypoint list file's text: what the reader takes from each kind of line, what the writer
// writes, and that a list comes back whole, also under a locale with decimal commas.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "geo/Waypoints.h"
#include "projection/ProjectionTestSupport.h"

namespace {

struct Expected {
    int display, latLon;
    double first, second;  // X and Y, or Lat and Lon
    std::string label;
};

// Only the coordinate pair that the expected latLon flag selects is compared, so the unused pair
// of a parsed waypoint may hold anything without failing this check.
void ExpectWaypoint(const Waypoint &w, const Expected &e)
{
    EXPECT_EQ(w.Display, e.display);
    EXPECT_EQ(w.LatLon, e.latLon);
    if (e.latLon) {
        EXPECT_EQ(w.Lat, e.first);
        EXPECT_EQ(w.Lon, e.second);
    } else {
        EXPECT_EQ(w.X, e.first);
        EXPECT_EQ(w.Y, e.second);
    }
    EXPECT_EQ(w.Label, e.label);
}

}  // namespace

// Each case feeds one whole file text to ParseWaypoints and lists, in order, the waypoints it must
// yield. An empty list means that every line of the text is dropped.
TEST(WaypointFileReader, EachKindOfLine)
{
    // At 300 bytes this is longer than the 254-byte cut, so its case checks both the cut and that
    // the rest of the line does not become a waypoint of its own.
    const std::string longLabel(300, 'L');
    const struct {
        const char *name;
        std::string text;
        std::vector<Expected> waypoints;
    } cases[] = {
        {"a '.' in the first coordinate: latitude/longitude",
         "1,10.0,20,A\n",
         {{1, 1, 10, 20, "A"}}},
        {"none there: pixels, the second coordinate read as a whole number",
         "Y,10,20.5,A\n",
         {{1, 0, 10, 20, "A"}}},
        {"only the flag's first character counts",
         "Yes,5,6,B\nx,5,6,K\nn,1,2,N\ny,1,2,y\n",
         {{1, 0, 5, 6, "B"}, {0, 0, 5, 6, "K"}, {0, 0, 1, 2, "N"}, {1, 0, 1, 2, "y"}}},
        {"blanks stay in the label", "Y, 5, 6, D\n", {{1, 0, 5, 6, " D"}}},
        {"empty fields do not count", "Y,,5,6,E\n,Y,5,6\n", {{1, 0, 5, 6, "E"}}},
        {"too few fields, only commas, short lines", "Y,1\n,,,,,\nY,1,2\nab\n", {}},
        {"comments; a blank before '#' is no comment",
         "# c,1,2,x\n #,1,2,x\n",
         {{0, 0, 1, 2, "x"}}},
        {"a last line without a line break keeps its last character",
         "Y,1,2,AB",
         {{1, 0, 1, 2, "AB"}}},
        {"CR-LF line ends", "Y,1,2,A\r\nN,3.5,4,B\r\n", {{1, 0, 1, 2, "A"}, {0, 1, 3.5, 4, "B"}}},
        {"the label is the rest of the line, commas and all",
         "Y,1,2,a,b,,c\nY,1,2,,x\n",
         {{1, 0, 1, 2, "a,b,,c"}, {1, 0, 1, 2, ",x"}}},
        {"an empty label", "Y,1,2,\n", {{1, 0, 1, 2, ""}}},
        {"a long line is one waypoint, its label cut at 254 bytes",
         "Y,1,2," + longLabel + "\nY,3,4,Z\n",
         {{1, 0, 1, 2, std::string(254, 'L')}, {1, 0, 3, 4, "Z"}}},
        {"whole numbers as atoi reads them, held at the int range's ends",
         "Y,abc,-7x,A\nY,99999999999,-99999999999,B\nY, +12,\t-3,C\n",
         {{1, 0, 0, -7, "A"}, {1, 0, INT_MAX, INT_MIN, "B"}, {1, 0, 12, -3, "C"}}},
        {"real numbers as atof reads them", "Y,1.5e1x,abc,A\n", {{1, 1, 15, 0, "A"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const WaypointFileContent read = ParseWaypoints(c.text);
        // The size is asserted first because the loop below indexes read.list by the expected
        // list's indices.
        ASSERT_EQ(read.list.size(), c.waypoints.size());
        // read.latLonLines must count the lines read as latitude/longitude. Summing the expected
        // 0/1 flags gives that count: for example 1 in the CR-LF case.
        int latLon = 0;
        for (std::size_t i = 0; i < c.waypoints.size(); ++i) {
            SCOPED_TRACE(i);
            ExpectWaypoint(read.list[i], c.waypoints[i]);
            latLon += c.waypoints[i].latLon;
        }
        EXPECT_EQ(read.latLonLines, latLon);
    }
}

TEST(WaypointFileReader, ALabelIsCutBetweenCharacters)
{
    // 253 ASCII bytes then a two-byte character: it would straddle the cut, so it goes whole.
    const std::string tail = std::string(253, 'a') + "\xC3\xA9" + "zz";
    // The trailing "zz" goes as well: everything from the straddling character on is dropped.
    EXPECT_EQ(CutWaypointLabel(tail), std::string(253, 'a'));
    // 252 bytes then the character: it ends at byte 254 and stays.
    const std::string fits = std::string(252, 'a') + "\xC3\xA9" + "zz";
    EXPECT_EQ(CutWaypointLabel(fits), std::string(252, 'a') + "\xC3\xA9");
    // A three-byte character starting at byte 253.
    const std::string three = std::string(252, 'a') + "\xE2\x82\xAC" + "z";
    EXPECT_EQ(CutWaypointLabel(three), std::string(252, 'a'));
    // Bytes that are no UTF-8 are cut where the size says.
    const std::string latin = std::string(300, '\xE9');
    EXPECT_EQ(CutWaypointLabel(latin), std::string(254, '\xE9'));
}

TEST(WaypointLabelShown, UTF8AsItIsAnythingElseAsWindows1252)
{
    // Each case pairs a label's stored bytes with the UTF-8 text shown for it. The mixed,
    // over-long, surrogate and cut-short cases check that a label failing UTF-8 anywhere is
    // converted byte by byte, even its valid-looking sequences.
    const struct {
        const char *name;
        std::string label, shown;
    } cases[] = {
        {"ASCII", "WayPoint001", "WayPoint001"},
        {"UTF-8 of two, three and four bytes", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x97\xBB",
         "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x97\xBB"},
        {"Latin letters", "Caf\xE9 Z\xFCrich", "Caf\xC3\xA9 Z\xC3\xBCrich"},
        {"the 0x80 row", "\x80\x8C\x96\x9F", "\xE2\x82\xAC\xC5\x92\xE2\x80\x93\xC5\xB8"},
        {"bytes Windows-1252 leaves unassigned", "\x81\x9D", "\xC2\x81\xC2\x9D"},
        // One byte that is not UTF-8 makes the whole label Windows-1252, its UTF-8-like pairs too.
        {"mixed", "\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9"},
        {"an over-long form", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"a surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"a character cut short", "ab\xE2\x82", "ab\xC3\xA2\xE2\x80\x9A"},
        {"empty", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownWaypointLabel(c.label), c.shown);
    }
}

TEST(WaypointFileWriter, TwoCommentLinesThenOneLinePerWaypoint)
{
    // Default-constructed waypoints have Display set and LatLon clear, as the "Y" flag and
    // whole-number output of entries 0 and 2 show.
    std::vector<Waypoint> list(3);
    list[0].X = 120;
    list[0].Y = 45;
    list[0].Label = "WayPoint001";
    list[1].Display = 0;
    list[1].LatLon = 1;
    list[1].Lat = 45.5;
    list[1].Lon = -73.25;
    list[1].Label = "Home";
    list[2].X = -3;
    list[2].Y = 2147483647;
    list[2].Label = "a, b";
    // Latitude and longitude are written with six decimals, pixels as whole numbers, and the label
    // unquoted, commas and all.
    EXPECT_EQ(FormatWaypoints(list), "# Waypoint list of Tessaview.exe\n"
                                     "# Display Y/N, Lat or X, Lon or Y, Label\n"
                                     "Y,120,45,WayPoint001\n"
                                     "N,45.500000,-73.250000,Home\n"
                                     "Y,-3,2147483647,a, b\n");
    // An empty list writes only the two comment lines, so WaypointFileHeader must be exactly those
    // two lines.
    EXPECT_EQ(FormatWaypoints({}), WaypointFileHeader);
}

namespace {

// These are edge values for a write-then-read trip. Every real number has at most six decimals, so
// the six-decimal text reads back as the same double. The labels hold commas, a leading comma, a
// '#' and the longest uncut length.
std::vector<Waypoint> SampleList()
{
    std::vector<Waypoint> list;
    // For pixel waypoints a and b are converted to int. Every value given there, INT_MAX included,
    // is a whole number that a double holds exactly, so nothing is lost.
    auto add = [&](int display, int latLon, double a, double b, std::string label) {
        Waypoint w;
        w.Display = display;
        w.LatLon = latLon;
        if (latLon) {
            w.Lat = a;
            w.Lon = b;
        } else {
            w.X = static_cast<int>(a);
            w.Y = static_cast<int>(b);
        }
        w.Label = std::move(label);
        list.push_back(std::move(w));
    };
    add(1, 0, 0, 0, "origin");
    add(0, 1, -45.123456, 179.5, "south, east");
    add(1, 1, 0.25, -0.000001, "");
    add(1, 0, 3999, 2999, ",leading comma");
    add(0, 0, -1, INT_MAX, "caf\xC3\xA9 # not a comment");
    // At 254 bytes this is the longest label the reader keeps uncut.
    add(1, 1, 89.999999, -180, std::string(254, 'w'));
    return list;
}

// All fields are compared, the unused coordinate pair too. So the reader must leave that pair as a
// default-constructed Waypoint has it.
void ExpectSameList(const std::vector<Waypoint> &read, const std::vector<Waypoint> &written)
{
    ASSERT_EQ(read.size(), written.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].Display, written[i].Display);
        EXPECT_EQ(read[i].LatLon, written[i].LatLon);
        EXPECT_EQ(read[i].Lat, written[i].Lat);
        EXPECT_EQ(read[i].Lon, written[i].Lon);
        EXPECT_EQ(read[i].X, written[i].X);
        EXPECT_EQ(read[i].Y, written[i].Y);
        EXPECT_EQ(read[i].Label, written[i].Label);
    }
}

}  // namespace

TEST(WaypointFileRoundTrip, AListComesBackWholeInOrder)
{
    const std::vector<Waypoint> list = SampleList();
    ExpectSameList(ParseWaypoints(FormatWaypoints(list)).list, list);
}

// The reader tells latitude/longitude lines by a '.' in the first coordinate. A decimal comma in
// the written text would therefore turn those lines into pixel lines.
TEST_F(CommaLocale, WaypointNumbersAreWrittenAndReadInTheCLocale)
{
    const std::vector<Waypoint> list = SampleList();
    const std::string text = FormatWaypoints(list);
    EXPECT_NE(text.find("N,-45.123456,179.500000,south, east\n"), std::string::npos) << text;
    ExpectSameList(ParseWaypoints(text).list, list);
    // A file written elsewhere reads the same here.
    std::setlocale(LC_ALL, "C");
    const std::string inC = FormatWaypoints(list);
    EXPECT_EQ(text, inC);
}
