// The map handle: finding and reading a description file, the bounds, the rotated
// u/v coordinates, and files that differ only in line ends or in the user's locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "ProjectionTestSupport.h"
#include "support/FifoWatchdog.h"
#include "projection/keyval.h"
#include "projection/search_path.h"
#include "projection/mapx.h"

namespace {

// Last line init_mapx writes to stderr whenever it gives up on a description, including after a
// lower-level message such as an open error or a failed value conversion; most expected outputs
// below end with it.
const std::string kFailLine = "init_mapx: error reading map projection parameters file\n";

// Keyed description with a ';' comment on the first line and after the scale value, and with
// bounds given with hemisphere letters. With scale 25 it gives map_radius 6378.273 / 25 =
// 255.13092 map units. With no Map Origin X/Y, x0 and y0 are taken from the origin point, here the
// pole.
const std::string kNorth = "; NSIDC-style north polar grid\n"
                           "Map Projection:              Polar Stereographic Ellipsoid\n"
                           "Map Reference Latitude:      90.0\n"
                           "Map Reference Longitude:     -45.0\n"
                           "Map Second Reference Latitude: 70.0\n"
                           "Map Eccentricity:            0.081816153\n"
                           "Map Equatorial Radius:       6378.273\n"
                           "Map Scale:                   25.0  ; km per map unit\n"
                           "Map Origin Latitude:         90.0\n"
                           "Map Origin Longitude:        -45.0\n"
                           "Map Southern Bound:          30.0N\n"
                           "Map Northern Bound:          90.0N\n"
                           "Map Western Bound:           180.0W\n"
                           "Map Eastern Bound:           180.0E\n"
                           "Map Graticule Latitude Interval: 10\n";

// init_mapx stores the projection name upper-cased with blanks removed. It keeps the path it
// opened and leaves mpp_file open, and Map's deleter closes it through close_mapx. The derived
// radii and powers of the eccentricity are checked against the same formulas computed here.
TEST(InitMapx, ReadsAFileAndKeepsItOpen)
{
    TempDir dir;
    std::string path = dir.write("north.mpp", kNorth);
    Map m(init_mapx(path.c_str()));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->projection_name, "POLARSTEREOGRAPHICELLIPSOID");
    EXPECT_EQ(m->mpp_filename, path);
    ASSERT_NE(m->mpp_file, nullptr);
    EXPECT_EQ(m->scale, 25.0);
    EXPECT_EQ(m->south, 30.0);
    // Equatorial radius in map units, so it shrinks as Map Scale (km per unit) grows.
    EXPECT_DOUBLE_EQ(m->map_radius, 6378.273 / 25.0);
    EXPECT_DOUBLE_EQ(m->eccentricity_squared, 0.081816153 * 0.081816153);
    // Polar radius b = a * sqrt(1 - e^2) in km, not divided by the scale.
    EXPECT_DOUBLE_EQ(m->polar_radius, 6378.273 * std::sqrt(1 - 0.081816153 * 0.081816153));
    EXPECT_DOUBLE_EQ(m->e4, std::pow(0.081816153, 4));
    // The origin was not given in x/y: it is the pole's map position.
    EXPECT_NEAR(m->x0, 0.0, 1e-9);
    EXPECT_NEAR(m->y0, 0.0, 1e-9);
    EXPECT_EQ(m->lat_interval, 10.0);

    // A forward then inverse trip at 75N, 0E must come back within 1e-9. inv returns latitude in x
    // and longitude in y.
    XY p = fwd(m, 75, 0);
    ASSERT_EQ(p.status, 0);
    XY back = inv(m, p.x, p.y);
    EXPECT_NEAR(back.x, 75, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
}

// Each case pairs a file with the exact stderr text expected from a failed init_mapx. A missing
// file prints path and strerror first. Malformed fixed-line files print only the init line. An
// unknown projection lists the valid names. Bounds outside [-180, 360] are reported, including a
// NaN west. So are bounds spanning more than 360 degrees, and a scale that does not convert. A NaN
// west is printed as "nan".
TEST(InitMapx, FailuresEndWithTheInitLine)
{
    TempDir dir;
    const std::string missing = dir.dir() + "/missing.mpp";
    struct Case {
        std::string path;
        std::string err;
    } cases[] = {
        {missing, missing + ": " + std::strerror(ENOENT) + "\n" + kFailLine},
        {dir.write("nine.mpp", "Mercator\n1\n2\n3\n4\n5\n6\n7\n8\n"), kFailLine},
        {dir.write(
             "unknown.mpp",
             "Map Projection: Albers\nMap Reference Latitude: 0\nMap Reference Longitude: 0\n"),
         "mapx: unknown projection ALBERS\nvalid types are:\n"},
        {dir.write(
             "bounds.mpp",
             "Map Projection: Mercator\nMap Reference Latitude: 0\nMap Reference Longitude: 0\n"
             "Map Western Bound: 190W\nMap Eastern Bound: 0\n"),
         "mapx: illegal bounds: west=-190.000000, east=0.000000\n"
         "           should be >= -180 and <= 360\n"
             + kFailLine},
        {dir.write(
             "span.mpp",
             "Map Projection: Mercator\nMap Reference Latitude: 0\nMap Reference Longitude: 0\n"
             "Map Western Bound: 180W\nMap Eastern Bound: 190E\n"),
         "mapx: illegal bounds: west=-180.000000, east=190.000000\n"
         "           bounds cannot span > 360 degrees.\n"
             + kFailLine},
        {dir.write(
             "nanbound.mpp",
             "Map Projection: Mercator\nMap Reference Latitude: 0\nMap Reference Longitude: 0\n"
             "Map Western Bound: nan\n"),
         "mapx: illegal bounds: west=nan, east=180.000000\n"
         "           should be >= -180 and <= 360\n"
             + kFailLine},
        // A handle that would convert nothing is refused.
        {dir.write(
             "scale.mpp",
             "Map Projection: Mercator\nMap Reference Latitude: 0\nMap Reference Longitude: 0\n"
             "Map Scale: two\n"),
         "get_value_keyval: can't retrieve value <Map Scale>\n" + kFailLine},
        {dir.write("zero.mpp", "Mercator\n0 0\n0\n0\n0 0\n-90 90\n-180 180\n30 30\n0 0\n1 0 0\n"),
         kFailLine},
        {dir.write(
             "inf.mpp",
             "Map Projection: Mercator\nMap Reference Latitude: 0\nMap Reference Longitude: 0\n"
             "Map Equatorial Radius: inf\n"),
         kFailLine},
        {dir.write("shape.mpp",
                   "Map Projection: Mercator Transverse Ellipsoid\nMap Reference Latitude: 0\n"
                   "Map Reference Longitude: 0\nMap Eccentricity Squared: -0.5\n"),
         kFailLine},
    };
    // Stderr is captured fresh for each case so one case's messages cannot leak into the next
    // comparison.
    for (const Case &c : cases) {
        StderrCapture cap;
        EXPECT_EQ(init_mapx(c.path.c_str()), nullptr) << c.path;
        std::string err = cap.take();
        // Only the unknown-projection expectation is a short text starting with "mapx: unknown".
        // For it, just the leading lines are compared, plus the init line at the end and a total
        // of 22 newlines. rfind(x, 0) == 0 is a starts-with test.
        if (c.err.size() < 60 && c.err.rfind("mapx: unknown", 0) == 0) {
            // The 21-line list sits between the first lines and the init line.
            EXPECT_EQ(err.rfind(c.err, 0), 0u) << err;
            EXPECT_EQ(err.substr(err.size() - kFailLine.size()), kFailLine);
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 22);
        } else {
            EXPECT_EQ(err, c.err) << c.path;
        }
    }
}

// What cannot be a description is refused before it is read: a FIFO at once (its open would wait
// for a writer forever), a folder or a device, and a file longer than the label bound, which is
// then not loaded (a description holds a few hundred bytes).
TEST(InitMapx, RefusesWhatIsNoDescriptionWithoutReadingIt)
{
    // Sets up a FIFO, a description padded to exactly the label bound, and the same description
    // one byte over.
    TempDir dir;
    const std::string fifo = dir.dir() + "/pipe.mpp";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
    std::string padded = kNorth;
    // resize pads kNorth with newlines up to KEYVAL_MAX_LABEL bytes. The blank lines add no keys,
    // so the padded file still describes the same map.
    padded.resize(static_cast<std::size_t>(KEYVAL_MAX_LABEL), '\n');
    const std::string atBound = dir.write("bound.mpp", padded);
    const std::string over = dir.write("over.mpp", padded + "\n");

    {
        // Freed() returning true is taken to mean the open blocked waiting for a writer, which the
        // test counts as a failure.
        FifoWatchdog watchdog(fifo);
        StderrCapture err;
        Map m(init_mapx(fifo.c_str()));
        EXPECT_FALSE(m);
        // The FIFO is reported with EINVAL's text rather than being opened.
        EXPECT_EQ(err.take(), fifo + ": " + std::strerror(EINVAL) + "\n" + kFailLine);
        EXPECT_FALSE(watchdog.Freed()) << "the open waited for a writer";
    }
    struct Case {
        std::string path;
        bool loads;
    } cases[] = {{atBound, true}, {over, false}, {dir.dir(), false}, {"/dev/null", false}};
    for (const Case &c : cases) {
        StderrCapture err;
        Map m(init_mapx(c.path.c_str()));
        const std::string said = err.take();
        EXPECT_EQ(static_cast<bool>(m), c.loads) << c.path;
        if (!c.loads) {
            EXPECT_NE(said.find(kFailLine), std::string::npos) << c.path;
        }
    }
    // The over-long file's message names EFBIG, so the size check runs before any reading.
    StderrCapture err;
    EXPECT_FALSE(init_mapx(over.c_str()));
    EXPECT_EQ(err.take(), over + ": " + std::strerror(EFBIG) + "\n" + kFailLine);

    // A stream handed over is held to the same bound, whatever length is asked for.
    std::FILE *fp = std::fopen(over.c_str(), "r");
    ASSERT_NE(fp, nullptr);
    StderrCapture quiet;
    EXPECT_FALSE(get_label_keyval(nullptr, fp, KEYVAL_MAX_LABEL + 1).has_value());
    EXPECT_TRUE(get_label_keyval(nullptr, fp, KEYVAL_MAX_LABEL).has_value());
    quiet.take();
    std::fclose(fp);
}

// PATHMPP is "a::  b". The empty and blank entries are skipped, folder a lacks the file, and b
// holds it. The directory part of the requested name is dropped, so "elsewhere/grid.gpd" is found
// as b/grid.gpd. The full path that opened is what mpp_filename records.
TEST(SearchPath, FindsTheFileInAPathmppFolder)
{
    TempDir dir;
    const std::string a = dir.dir() + "/a", b = dir.dir() + "/b";
    std::filesystem::create_directories(a);
    dir.write("b/grid.gpd", kNorth);
    ScopedEnv env("PATHMPP", (a + "::  " + b).c_str());

    Map m(init_mapx("elsewhere/grid.gpd"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->mpp_filename, b + "/grid.gpd");

    // search_path_fopen rewrites its name argument in place to the path it opened.
    std::string name = "grid.gpd";
    std::FILE *fp = search_path_fopen(name, "PATHMPP", "r");
    ASSERT_NE(fp, nullptr);
    std::fclose(fp);
    EXPECT_EQ(name, b + "/grid.gpd");
}

// On failure, search_path_fopen leaves in the name the last candidate it built. An unset or
// separator-only variable leaves the name as given. Entries split at both ':' and blanks. The base
// name is what follows the last '/', or the whole name when there is none.
TEST(SearchPath, WhatIsTriedAndLeftInThePath)
{
    struct Case {
        const char *value;  // of the variable; null: not set
        std::string name;
        std::string left;
    } cases[] = {
        {nullptr, "no/such.mpp", "no/such.mpp"},
        {": :  ", "no/such.mpp", "no/such.mpp"},         // only separators: nothing tried
        {"D:\\maps", "no/such.mpp", "\\maps/such.mpp"},  // splits at the colon
        {"/nonexistent1 /nonexistent2", "x.mpp", "/nonexistent2/x.mpp"},
        {"/nonexistent1", "C:\\data\\x.mpp",
         "/nonexistent1/C:\\data\\x.mpp"},  // no '/': the whole name
    };
    for (const Case &c : cases) {
        ScopedEnv env("TV_TEST_MPP_PATH", c.value);
        std::string path = c.name;
        EXPECT_EQ(search_path_fopen(path, "TV_TEST_MPP_PATH", "r"), nullptr) << c.name;
        EXPECT_EQ(path, c.left) << (c.value ? c.value : "(unset)");
    }
}

// Raw west/east text as written in the file, the normalised values expected, and the expected
// crosses_180 flag.
struct Bounds {
    const char *west, *east;
    double w, e;
    int crosses;
};

// Longitudes above 180 are brought down by 360: 190 becomes -170 and 350 becomes -10. 0 to 360
// collapses to 0, 0. In every case listed, crosses_180 is 1 exactly when the normalised east is
// not greater than west. So 180W to 180E, which is -180 to 180, does not cross.
TEST(Bounds, NormalisedAndCrossingTheAntimeridian)
{
    const Bounds cases[] = {
        {"170", "190", 170, -170, 1},   {"190", "200", -170, -160, 0}, {"0", "360", 0, 0, 1},
        {"180W", "180E", -180, 180, 0}, {"100E", "80W", 100, -80, 1},  {"-10", "350", -10, -10, 1},
    };
    for (const Bounds &b : cases) {
        Map m =
            make_map(std::string("Map Projection: Sinusoidal\nMap Reference Latitude: 0\nMap "
                                 "Reference Longitude: 0\n")
                     + "Map Western Bound: " + b.west + "\nMap Eastern Bound: " + b.east + "\n");
        ASSERT_TRUE(m) << b.west << " " << b.east;
        EXPECT_EQ(m->west, b.w) << b.west << " " << b.east;
        EXPECT_EQ(m->east, b.e) << b.west << " " << b.east;
        EXPECT_EQ(m->crosses_180, b.crosses) << b.west << " " << b.east;
    }
}

// For a map from 170 to 190 crossing the antimeridian, both edges count as inside, and so do both
// latitude bounds. Finite longitudes wrap by multiples of 360, so 540 and 180 + 360e9 land on 180.
// NaN, the infinities and 1e300 are outside.
TEST(Bounds, Within)
{
    Map across = make_map(
        "Map Projection: Sinusoidal\nMap Reference Latitude: 0\nMap Reference Longitude: 0\n"
        "Map Western Bound: 170\nMap Eastern Bound: 190\nMap Southern Bound: 10S\n"
        "Map Northern Bound: 20N\n");
    ASSERT_TRUE(across);
    struct Case {
        double lat, lon;
        int inside;
    } cases[] = {
        {0, 180, 1},
        {0, -180, 1},
        {0, 0, 0},
        {0, 170, 1},
        {0, -170, 1},
        {0, 169.9, 0},
        {0, 540, 1},
        {20, 175, 1},
        {-10, 175, 1},
        {20.001, 175, 0},
        {-10.001, 175, 0},
        {NAN, 175, 0},
        {0, NAN, 0},
        {0, INFINITY, 0},
        {0, -INFINITY, 0},
        {0, 1e300, 0},
        {0, 180 + 360.0 * 1e9, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(within_mapx(across.get(), c.lat, c.lon), c.inside) << c.lat << "," << c.lon;

    // A 0 to 360 map accepts every longitude tried, whatever its sign.
    Map whole = make_map(
        "Map Projection: Sinusoidal\nMap Reference Latitude: 0\nMap Reference Longitude: 0\n"
        "Map Western Bound: 0\nMap Eastern Bound: 360\n");
    for (double lon : {-180.0, -90.0, 0.0, 45.0, 179.0})
        EXPECT_EQ(within_mapx(whole.get(), 0, lon), 1) << lon;
    // A map that does not cross has inclusive edges too, and 350 wraps onto its west edge at -10.
    Map plain = make_map(
        "Map Projection: Sinusoidal\nMap Reference Latitude: 0\nMap Reference Longitude: 0\n"
        "Map Western Bound: 10W\nMap Eastern Bound: 20E\n");
    EXPECT_EQ(within_mapx(plain.get(), 0, -10), 1);
    EXPECT_EQ(within_mapx(plain.get(), 0, 20), 1);
    EXPECT_EQ(within_mapx(plain.get(), 0, 21), 0);
    EXPECT_EQ(within_mapx(plain.get(), 0, 350), 1);  // is 10W
}

// With rotation 90 and an x/y origin of 0, forward_mapx gives u = y and v = -x of the unrotated
// forward_xy_mapx result.
TEST(RotatedCoordinates, RotationAndOrigin)
{
    const std::string base = "Map Projection: Polar Stereographic\nMap Reference Latitude: 90\nMap "
                             "Reference Longitude: 0\n";
    Map turned = make_map(base + "Map Rotation: 90\nMap Origin X: 0\nMap Origin Y: 0\n");
    ASSERT_TRUE(turned);
    XY p = fwd(turned, 70, 30);
    double u = 0, v = 0;
    ASSERT_EQ(forward_mapx(turned.get(), 70, 30, &u, &v), 0);
    EXPECT_NEAR(u, p.y, 1e-9);
    EXPECT_NEAR(v, -p.x, 1e-9);

    // Without an origin in x/y, the origin point itself sits at u/v (0, 0).
    Map shifted =
        make_map(base + "Map Origin Latitude: 70\nMap Origin Longitude: 30\nMap Rotation: 30\n");
    ASSERT_TRUE(shifted);
    ASSERT_EQ(forward_mapx(shifted.get(), 70, 30, &u, &v), 0);
    EXPECT_NEAR(u, 0.0, 1e-9);
    EXPECT_NEAR(v, 0.0, 1e-9);
    XY origin = fwd(shifted, 70, 30);
    EXPECT_EQ(shifted->x0, origin.x);
    EXPECT_EQ(shifted->y0, origin.y);

    // inverse_mapx undoes forward_mapx.
    for (auto [lat, lon] : {std::pair{60.0, -100.0}, {80.0, 10.0}, {45.0, 170.0}}) {
        ASSERT_EQ(forward_mapx(shifted.get(), lat, lon, &u, &v), 0);
        double la = 0, lo = 0;
        ASSERT_EQ(inverse_mapx(shifted.get(), u, v, &la, &lo), 0);
        EXPECT_NEAR(la, lat, 1e-9);
        EXPECT_NEAR(lo, lon, 1e-9);
    }
}

// reinit_mapx recomputes from fields changed by hand. With lon0 moved to 20, lon 20 falls on the
// central meridian and x is 0. Scale 2 halves every map coordinate. Scale 0 makes it return -1.
TEST(Reinit, FollowsChangedFields)
{
    Map m = make_map(
        "Map Projection: Sinusoidal\nMap Reference Latitude: 0\nMap Reference Longitude: 0\n");
    ASSERT_TRUE(m);
    XY before = fwd(m, 10, 20);
    m->lon0 = 20;
    m->scale = 2;
    ASSERT_EQ(reinit_mapx(m.get()), 0);
    XY after = fwd(m, 10, 20);
    EXPECT_NEAR(after.x, 0.0, 1e-9);
    EXPECT_NEAR(after.y, before.y / 2, 1e-9);
    m->scale = 0;
    EXPECT_EQ(reinit_mapx(m.get()), -1);
}

TEST(CloseMapx, NullIsFine)
{
    // close_mapx must accept null and return without touching anything.
    close_mapx(nullptr);
}

// Every description field and a few conversions of two handles.
void expect_same_handle(const mapx_record &a, const mapx_record &b)
{
    // Fields are compared with exact equality, and so are two forward_xy_mapx results. The two
    // handles must agree bit for bit, not merely closely.
    EXPECT_EQ(a.projection_name, b.projection_name);
    // A pointer-to-member table lets one loop compare all twenty double fields of the record.
    const double mapx_record::*fields[] = {
        &mapx_record::lat0,         &mapx_record::lon0,
        &mapx_record::lat1,         &mapx_record::lon1,
        &mapx_record::rotation,     &mapx_record::scale,
        &mapx_record::south,        &mapx_record::north,
        &mapx_record::west,         &mapx_record::east,
        &mapx_record::origin_lat,   &mapx_record::origin_lon,
        &mapx_record::lat_interval, &mapx_record::equatorial_radius,
        &mapx_record::eccentricity, &mapx_record::x0,
        &mapx_record::y0,           &mapx_record::false_easting,
        &mapx_record::center_scale, &mapx_record::map_radius};
    for (auto f : fields)
        EXPECT_EQ(a.*f, b.*f);
    for (auto [lat, lon] : {std::pair{45.0, 10.0}, {80.0, -120.0}}) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        // forward_xy_mapx takes a non-const record, so the const reference is cast for the call
        // only.
        EXPECT_EQ(forward_xy_mapx(const_cast<mapx_record *>(&a), lat, lon, &ax, &ay), 0);
        EXPECT_EQ(forward_xy_mapx(const_cast<mapx_record *>(&b), lat, lon, &bx, &by), 0);
        EXPECT_EQ(ax, bx);
        EXPECT_EQ(ay, by);
    }
}

// Both the keyed description and the positional one, which opens with a '#' line and has no final
// newline, are written with LF and with CR-LF ends. The CR-LF copy must load without any stderr
// output and give an identical handle.
TEST(SameHandle, CrLfFileReadsLikeLfFile)
{
    TempDir dir;
    const std::string fixed =
        "# fixed-line twin\nPolar Stereographic Ellipsoid\n90 -45 70\n0\n25\n90 -45\n30 90\n"
        "-180 180\n10 30\n0 0\n1 0 0\n6378.273\n0.081816153";
    for (const std::string &text : {kNorth, fixed}) {
        std::string lf = dir.write("lf.mpp", text);
        std::string crlf = dir.write("crlf.mpp", to_crlf(text));
        Map a(init_mapx(lf.c_str()));
        StderrCapture cap;
        Map b(init_mapx(crlf.c_str()));
        EXPECT_EQ(cap.take(), "");
        ASSERT_TRUE(a && b);
        expect_same_handle(*a, *b);
    }
}

// Under a locale writing decimal commas, both formats still read "6378.273" as exactly that value.
// Switching back to C gives identical handles. After the locale is set to comma again, the bounds
// message still prints "-190.500000" with a point.
TEST_F(CommaLocale, FilesReadAndMessagesPrintAsInTheCLocale)
{
    const std::string fixed = "Polar Stereographic Ellipsoid\n90 -45 70\n0\n25\n90 -45\n30 90\n"
                              "-180 180\n10 30\n0 0\n1 0 0\n6378.273\n0.081816153\n";
    TempDir dir;
    std::string keys_path = dir.write("k.mpp", kNorth);
    std::string fixed_path = dir.write("f.mpp", fixed);
    Map k(init_mapx(keys_path.c_str()));
    Map f(init_mapx(fixed_path.c_str()));
    ASSERT_TRUE(k && f);
    EXPECT_EQ(k->equatorial_radius, 6378.273);
    EXPECT_EQ(f->equatorial_radius, 6378.273);
    EXPECT_EQ(f->eccentricity, 0.081816153);

    std::setlocale(LC_ALL, "C");
    Map kc(init_mapx(keys_path.c_str()));
    Map fc(init_mapx(fixed_path.c_str()));
    ASSERT_TRUE(kc && fc);
    expect_same_handle(*k, *kc);
    expect_same_handle(*f, *fc);

    ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8"));
    std::string bad = dir.write("b.mpp", "Map Projection: Mercator\nMap Reference Latitude: 0\n"
                                         "Map Reference Longitude: 0\nMap Western Bound: 190.5W\n");
    StderrCapture cap;
    EXPECT_EQ(init_mapx(bad.c_str()), nullptr);
    EXPECT_EQ(cap.take(), "mapx: illegal bounds: west=-190.500000, east=180.000000\n"
                          "           should be >= -180 and <= 360\n"
                              + kFailLine);
}

// The verbose flag is global, so it is cleared before the ASSERT. A failing assertion would
// otherwise return early and leave it set for later tests. The four lines report each value taken
// by default when the keys are absent.
TEST(Verbose, InformativeLines)
{
    mapx_verbose = 1;
    StderrCapture cap;
    Map m = make_map("Map Projection: Polar Stereographic Ellipsoid\nMap Reference Latitude: 90\n"
                     "Map Reference Longitude: -45\n");
    std::string err = cap.take();
    mapx_verbose = 0;
    ASSERT_TRUE(m);
    EXPECT_EQ(err, "> assuming map origin lat is same as ref. lat 90.000000\n"
                   "> assuming map origin lon is same as ref. lon -45.000000\n"
                   "> using default eccentricity 0.082272\n"
                   "> using default equatorial radius 6378.206400km\n");
}

}  // namespace
