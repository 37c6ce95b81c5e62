// The grid's positions: the readout's text, the grid-active test, the position of a click, the
// image pixel of a latitude/longitude, and the corner mapping with its negated Y corners, also
// through a real projection description. (The readout shown in the control window:
// tests/app/ClickReadoutTest.cpp.)

#include <climits>
#include <cmath>
#include <string>

#include "GeoTestSupport.h"
#include "engine/Geometry.h"

TEST(LatLonReadout, DegreesMinutesSecondsTruncatedWithTheLetterCarryingTheSign)
{
    const struct {
        double lat, lon;
        const char *text;
    } cases[] = {
        {45.5, -73.25,
         "Click: 45\xC2\xB0"
         "30'00\"N 73\xC2\xB0"
         "15'00\"W"},
        {0.0, 0.0,
         "Click: 0\xC2\xB0"
         "00'00\"S 0\xC2\xB0"
         "00'00\"W"},
        {-0.0, 10.0,
         "Click: 0\xC2\xB0"
         "00'00\"S 10\xC2\xB0"
         "00'00\"E"},
        {-0.5, 0.5,
         "Click: 0\xC2\xB0"
         "30'00\"S 0\xC2\xB0"
         "30'00\"E"},
        // 12.7 is held a hair below itself: every step truncates.
        {12.7, -179.999999,
         "Click: 12\xC2\xB0"
         "41'59\"N 179\xC2\xB0"
         "59'59\"W"},
        {-89.99999, 180.0,
         "Click: 89\xC2\xB0"
         "59'59\"S 180\xC2\xB0"
         "00'00\"E"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LatLonReadout(c.lat, c.lon), c.text);
    }
}

TEST_F(GeoTest, AnInactiveGridGivesAClickNoPositionAndALatLonNoPixel)
{
    for (const GridOff &c : GridOffCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TurnGridOff(c)) << "active before";
        EXPECT_EQ(UsingGrid(), 0);

        const GridClick click = GridClickAt(300, 100);
        EXPECT_FALSE(click.active);
        EXPECT_FALSE(click.valid);
        EXPECT_EQ(click.lat, 0.0);
        EXPECT_EQ(click.lon, 0.0);

        int px = 5, py = 5;
        GetGridPos(10.0, 20.0, &px, &py);
        EXPECT_EQ(px, -1);
        EXPECT_EQ(py, -1);
    }
}

TEST_F(GeoTest, AClickHasItsPositionOrTheProjectionsRefusal)
{
    // Column 301, row 83: longitude 45, latitude 45 in the fixture's mapping.
    GridClick click = GridClickAt(301, 83);
    EXPECT_TRUE(click.active);
    EXPECT_TRUE(click.valid);
    EXPECT_EQ(click.lat, 45.0);
    EXPECT_EQ(click.lon, 45.0);
    EXPECT_EQ(GridClickReadout(click), "Click: 45\xC2\xB0"
                                       "00'00\"N 45\xC2\xB0"
                                       "00'00\"E");
    EXPECT_EQ(GridClickReadout(GridClickAt(0, 0)), "Click: 128\xC2\xB0"
                                                   "00'00\"N 256\xC2\xB0"
                                                   "00'00\"W");

    for (bool nan : {false, true}) {
        SCOPED_TRACE(nan ? "status 0 with a NaN latitude" : "a refused conversion");
        Plain.refuseInverse = !nan;
        Plain.nanInverse = nan;
        click = GridClickAt(301, 83);
        EXPECT_TRUE(click.active);
        EXPECT_FALSE(click.valid);
        EXPECT_EQ(click.lat, 0.0);
        EXPECT_EQ(click.lon, 0.0);
        EXPECT_EQ(GridClickReadout(click), "Click: Invalid lat/lon");
    }
}

TEST_F(GeoTest, ThePixelOfALatitudeLongitudeIsTruncatedTowardZeroAndNotClamped)
{
    const struct {
        const char *name;
        double lat, lon;
        int px, py;
    } cases[] = {
        {"inside", 45.0, 45.0, 301, 83},
        {"half a pixel left of the image", 0.0, -256.5, 0, 128},
        {"one and a half pixels left", 0.0, -257.5, -1, 128},
        {"below the image", -200.0, 0.0, 256, 328},
        {"beyond the int range", 0.0, 3e9, -1, -1},
        {"a NaN position", 0.0, std::nan(""), -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int px = 7, py = 7;
        GetGridPos(c.lat, c.lon, &px, &py);
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
    }
    Plain.refuse = [](double, double) { return true; };
    int px = 7, py = 7;
    GetGridPos(45.0, 45.0, &px, &py);
    EXPECT_EQ(px, -1);
    EXPECT_EQ(py, -1);
}

TEST_F(GeoTest, TheYCornersHoldTheMapYNegated)
{
    // Top edge at map y 1000, bottom edge at 0, over 100 rows; left edge at x 500, right at 700
    // over 200 columns.
    Width = 200;
    Height = 100;
    UpLeftX = 500, LowRightX = 700;
    UpLeftY = -1000, LowRightY = 0;
    double x = 0, y = 0;
    ImageToMap(0, 0, &x, &y);
    EXPECT_EQ(x, 500.0);
    EXPECT_EQ(y, 1000.0);
    ImageToMap(200, 100, &x, &y);
    EXPECT_EQ(x, 700.0);
    EXPECT_EQ(y, 0.0);
    ImageToMap(50, 25, &x, &y);
    EXPECT_EQ(x, 550.0);
    EXPECT_EQ(y, 750.0);
    double c = 0, r = 0;
    MapToImage(550.0, 750.0, &c, &r);
    EXPECT_EQ(c, 50.0);
    EXPECT_EQ(r, 25.0);
    // The lowest row is negated in 64 bits.
    ImageToMap(0, INT_MIN, &x, &y);
    EXPECT_DOUBLE_EQ(y, 2147483648.0 * 10 + 1000);
}

TEST_F(GeoTest, AClickedPixelComesBackThroughARealDescription)
{
    // An equidistant cylindrical map on a sphere whose radius makes map units degrees of arc.
    mapx_handle map = new_mapx("Map Projection: Cylindrical Equidistant\n"
                               "Map Reference Latitude: 0\nMap Reference Longitude: 0\n"
                               "Map Equatorial Radius: 57.29577951308232\nMap Scale: 1\n",
                               0);
    ASSERT_NE(map, nullptr);
    SetGridMap(map);
    Width = 4000;
    Height = 3000;
    UpLeftX = -20, LowRightX = 20;   // 40 degrees of longitude over 4000 columns
    UpLeftY = -50, LowRightY = -20;  // from latitude 50 at the top to 20 at the bottom
    for (const auto &[px, py] : {std::pair{0, 0}, {1999, 1500}, {3999, 2999}, {123, 2345}}) {
        SCOPED_TRACE(px);
        const GridClick click = GridClickAt(px, py);
        ASSERT_TRUE(click.valid);
        const double lat = click.lat, lon = click.lon;
        EXPECT_NEAR(lat, 50 - py * 0.01, 1e-9);
        EXPECT_NEAR(lon, -20 + px * 0.01, 1e-9);
        int cx = 0, cy = 0;
        GetGridPos(lat, lon, &cx, &cy);
        // The way back may land a hair below the whole number.
        EXPECT_TRUE(cx == px || cx == px - 1) << cx;
        EXPECT_TRUE(cy == py || cy == py - 1) << cy;
    }
}
