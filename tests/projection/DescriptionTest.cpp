// The description readers: key/value keys with their defaults and checks, the
// projection names, and the older fixed-line layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "ProjectionTestSupport.h"
#include "projection/keyval.h"
#include "projection/mapx.h"

namespace {

// The label text of a description, loaded the way init_mapx loads a file.
std::string label_of(const std::string &text)
{
    // fmemopen takes a non-const buffer, so the text is copied. The copy stays alive until fclose.
    std::string copy = text;
    std::FILE *fp = fmemopen(copy.data(), copy.size(), "r");
    if (fp == nullptr)
        throw std::runtime_error("fmemopen failed");
    // Empty text gets an empty label directly, and get_label_keyval is not called for it.
    std::optional<std::string> label =
        copy.empty() ? std::optional<std::string>("") : get_label_keyval(nullptr, fp, 0);
    std::fclose(fp);
    // A label that cannot be read throws, so the calling test stops rather than parsing nothing.
    if (!label)
        throw std::runtime_error("label failed");
    return *label;
}

// Result of one read: the success flag from read_mpp_keys, the record it filled, and everything it
// wrote to stderr.
struct Read {
    int ok = 0;
    mapx_record rec;
    std::string err;
};

Read read_keys(const std::string &text)
{
    Read r;
    std::string label = label_of(text);
    // The capture starts after label_of, so err holds only the messages from read_mpp_keys.
    StderrCapture cap;
    r.ok = read_mpp_keys(&r.rec, label);
    r.err = cap.take();
    return r;
}

// Smallest description that reads successfully: a projection plus both required reference keys.
// 45W reads as -45, as the RequiredReferencePoint test shows.
const std::string kPolar = "Map Projection: Polar Stereographic\n"
                           "Map Reference Latitude: 90N\n"
                           "Map Reference Longitude: 45W\n";

// --- names -----------------------------------------------------------------------------

TEST(ProjectionNames, NormaliseAndResolveAliases)
{
    // The names show the normalising rules. Letters are upper-cased and blanks, hyphens,
    // underscores and parentheses are dropped, so "Polar Stereographic (Ellipsoid)" becomes
    // POLARSTEREOGRAPHICELLIPSOID. Aliases such as "utm" and "Goode Homolosine" then resolve to
    // one canonical name. A tab survives and an apostrophe stays, while a newline ends the name,
    // so "Mercator\nSinusoidal" gives MERCATOR.
    struct Case {
        const char *given;
        const char *canonical;
    } cases[] = {
        {"Polar Stereographic (Ellipsoid)", "POLARSTEREOGRAPHICELLIPSOID"},
        {"ellipsoid-polar_stereographic", "POLARSTEREOGRAPHICELLIPSOID"},
        {"  Polar Stereographic  ", "POLARSTEREOGRAPHIC"},
        {"stereographic polar", "POLARSTEREOGRAPHIC"},
        {"utm", "UNIVERSALTRANSVERSEMERCATOR"},
        {"UTM Ellipsoid", "UNIVERSALTRANSVERSEMERCATOR"},
        {"Universal Transverse Mercator", "UNIVERSALTRANSVERSEMERCATOR"},
        {"Interrupted Homolosine", "INTERUPTEDHOMOLOSINEEQUALAREA"},
        {"Goode Homolosine", "INTERUPTEDHOMOLOSINEEQUALAREA"},
        {"Goode's Homolosine", "GOODE'SHOMOLOSINE"},
        {"Lambert Conformal Conic", "LAMBERTCONFORMALCONIC"},
        {"Lambert Conformal Conic (Ellipsoid)", "LAMBERTCONICCONFORMALELLIPSOID"},
        {"Albers", "ALBERS"},
        {"Albers Conic", "ALBERSCONICEQUALAREA"},
        {"Equal-Area Conic Ellipsoid", "ALBERSCONICEQUALAREAELLIPSOID"},
        {"Polar\tStereographic", "POLAR\tSTEREOGRAPHIC"},
        {"Mercator\nSinusoidal", "MERCATOR"},
        {"foo bar", "FOOBAR"},
        {"isin", "INTEGERIZEDSINUSOIDAL"},
        {"Equal-Area Azimuthal", "AZIMUTHALEQUALAREA"},
        {"Equidistant Cylindrical", "CYLINDRICALEQUIDISTANT"},
        {"Mercator Transverse (Ellipsoid)", "TRANSVERSEMERCATORELLIPSOID"},
        {"mollweide", "MOLLWEIDE"},
        {"Ortho\xe9graphic", "ORTHO\xe9GRAPHIC"},  // only a-z change case
    };
    for (const Case &c : cases)
        EXPECT_EQ(normalize_projection_name(c.given), c.canonical) << c.given;
}

// With the quiet flag 0, an unknown name prints the normalised name and then the list of valid
// types. With flag 1 it prints nothing. Both calls return nullptr.
TEST(ProjectionNames, UnknownNameListsTheValidTypes)
{
    const std::string text =
        "Map Projection: foo bar\nMap Reference Latitude: 0\nMap Reference Longitude: 0\n";
    {
        StderrCapture cap;
        EXPECT_EQ(new_mapx(label_of(text), 0), nullptr);
        EXPECT_EQ(cap.take(), "mapx: unknown projection FOOBAR\n"
                              "valid types are:\n"
                              " Albers Conic Equal-Area\n"
                              " Albers Conic Equal-Area Ellipsoid\n"
                              " Azimuthal Equal-Area\n"
                              " Azimuthal Equal-Area Ellipsoid\n"
                              " Cylindrical Equal-Area\n"
                              " Cylindrical Equal-Area Ellipsoid\n"
                              " Cylindrical Equidistant\n"
                              " Integerized Sinusoidal\n"
                              " Interupted Homolosine Equal-Area\n"
                              " Lambert Conic Conformal Ellipsoid\n"
                              " Mercator\n"
                              " Mollweide\n"
                              " Orthographic\n"
                              " Polar Stereographic\n"
                              " Polar Stereographic Ellipsoid\n"
                              " Sinusoidal\n"
                              " Transverse Mercator\n"
                              " Transverse Mercator Ellipsoid\n"
                              " Universal Transverse Mercator\n");
    }
    StderrCapture quiet;
    EXPECT_EQ(new_mapx(label_of(text), 1), nullptr);
    EXPECT_EQ(quiet.take(), "");
}

// A trailing tab stays part of the name and makes it unknown, while surrounding spaces are
// trimmed. "   Mercator   " still reads as MERCATOR.
TEST(ProjectionNames, TabAfterTheNameStaysInIt)
{
    StderrCapture cap;
    EXPECT_EQ(new_mapx(label_of("Map Projection: Mercator\t\nMap Reference Latitude: 0\n"
                                "Map Reference Longitude: 0\n"),
                       1),
              nullptr);
    // The output of the refused call is taken and discarded, so it does not reach the test log.
    cap.take();
    Read r = read_keys(
        "Map Projection:   Mercator   \nMap Reference Latitude: 0\nMap Reference Longitude: 0\n");
    EXPECT_EQ(r.rec.projection_name, "MERCATOR");
}

// --- key/value descriptions --------------------------------------------------------------

TEST(DescriptionKeys, RequiredReferencePoint)
{
    // A missing or unconvertible reference latitude or longitude fails with two messages: the
    // reader's and mapx's. UTM and Integerized Sinusoidal may omit both, but a value that is given
    // and fails to convert still fails, even for UTM.
    struct Case {
        std::string text;
        int ok;
        std::string err;
    } cases[] = {
        {"Map Projection: Polar Stereographic\nMap Reference Longitude: 0\n", 0,
         "get_field_keyval: <Map Reference Latitude> not found\n"
         "mapx: Map Reference Latitude is a required field\n"},
        {"Map Projection: Polar Stereographic\nMap Reference Latitude: 90\n", 0,
         "get_field_keyval: <Map Reference Longitude> not found\n"
         "mapx: Map Reference Longitude is a required field\n"},
        {"Map Projection: Polar Stereographic\nMap Reference Latitude: abc\nMap Reference "
         "Longitude: 0\n",
         0,
         "get_value_keyval: can't retrieve value <Map Reference Latitude>\n"
         "mapx: Map Reference Latitude is a required field\n"},
        {"Map Projection: UTM\nMap Reference Latitude: abc\n", 0,
         "get_value_keyval: can't retrieve value <Map Reference Latitude>\n"
         "mapx: Map Reference Latitude is a required field\n"},
        {"Map Projection: UTM\n", 1, ""},
        {"Map Projection: Integerized Sinusoidal\n", 1, ""},
        {kPolar, 1, ""},
    };
    for (const Case &c : cases) {
        Read r = read_keys(c.text);
        EXPECT_EQ(r.ok, c.ok) << c.text;
        EXPECT_EQ(r.err, c.err) << c.text;
    }
    // When the reference point is omitted, UTM gets 999 for lat0 and lon0 and Integerized
    // Sinusoidal gets 0. kPolar's 90N and 45W give 90 and -45.
    Read utm = read_keys("Map Projection: UTM\n");
    EXPECT_EQ(utm.rec.lat0, 999.0);
    EXPECT_EQ(utm.rec.lon0, 999.0);
    Read isin = read_keys("Map Projection: Integerized Sinusoidal\n");
    EXPECT_EQ(isin.rec.lat0, 0.0);
    EXPECT_EQ(isin.rec.lon0, 0.0);
    Read polar = read_keys(kPolar);
    EXPECT_EQ(polar.rec.lat0, 90.0);
    EXPECT_EQ(polar.rec.lon0, -45.0);
}

TEST(DescriptionKeys, OriginPair)
{
    // Each origin coordinate needs its partner. Giving only one fails with a message naming the
    // missing key.
    Read only_x = read_keys(kPolar + "Map Origin X: 10\n");
    EXPECT_EQ(only_x.ok, 0);
    EXPECT_EQ(only_x.err, "mapx: Map Origin Y must be specified if Map Origin X is specified\n");

    Read only_y = read_keys(kPolar + "Map Origin Y: 10\n");
    EXPECT_EQ(only_y.ok, 0);
    EXPECT_EQ(only_y.err, "mapx: Map Origin X must be specified if Map Origin Y is specified\n");

    // A value that does not convert still counts as given: it left its zero.
    Read bad_x = read_keys(kPolar + "Map Origin X: abc\n");
    EXPECT_EQ(bad_x.ok, 0);
    EXPECT_EQ(bad_x.err, "get_value_keyval: can't retrieve value <Map Origin X>\n"
                         "mapx: Map Origin Y must be specified if Map Origin X is specified\n");

    // With neither X nor Y given, both stay at 3.4028234663852886e+38, the largest float widened
    // to double. The origin point then defaults to the reference point, here 90 and -45.
    Read neither = read_keys(kPolar);
    EXPECT_EQ(neither.rec.x0, 3.4028234663852886e+38);
    EXPECT_EQ(neither.rec.y0, 3.4028234663852886e+38);
    EXPECT_EQ(neither.rec.origin_lat, 90.0);
    EXPECT_EQ(neither.rec.origin_lon, -45.0);

    Read given_point = read_keys(kPolar + "Map Origin Latitude: 80N\nMap Origin Longitude: 10E\n");
    EXPECT_EQ(given_point.rec.origin_lat, 80.0);
    EXPECT_EQ(given_point.rec.origin_lon, 10.0);

    // When X and Y are both given, the origin latitude and longitude are left at 999.
    Read given_xy = read_keys(kPolar + "Map Origin X: 1\nMap Origin Y: 2\n");
    EXPECT_EQ(given_xy.ok, 1);
    EXPECT_EQ(given_xy.rec.x0, 1.0);
    EXPECT_EQ(given_xy.rec.y0, 2.0);
    EXPECT_EQ(given_xy.rec.origin_lat, 999.0);
    EXPECT_EQ(given_xy.rec.origin_lon, 999.0);

    // For UTM the origin point is not taken from the reference point, so it stays at 999 even
    // though the reference is given.
    Read utm =
        read_keys("Map Projection: UTM\nMap Reference Latitude: 10\nMap Reference Longitude: 10\n");
    EXPECT_EQ(utm.rec.origin_lat, 999.0);
    EXPECT_EQ(utm.rec.origin_lon, 999.0);
}

// Only the southern bound is given, and 60S reads as -60. The key name matches in lower case too.
// Every other field shows its default.
TEST(DescriptionKeys, DefaultsOfTheOtherKeys)
{
    Read r = read_keys(kPolar + "map southern bound: 60S\n");
    ASSERT_EQ(r.ok, 1);
    const mapx_record &m = r.rec;
    EXPECT_EQ(m.south, -60.0);
    EXPECT_EQ(m.north, 90.0);
    EXPECT_EQ(m.west, -180.0);
    EXPECT_EQ(m.east, 180.0);
    EXPECT_EQ(m.lat1, 999.0);
    EXPECT_EQ(m.lon1, 999.0);
    EXPECT_EQ(m.rotation, 0.0);
    EXPECT_EQ(m.scale, 1.0);
    EXPECT_EQ(m.isin_nzone, 86400);
    EXPECT_EQ(m.isin_justify, 1);
    EXPECT_EQ(m.false_easting, 0.0);
    EXPECT_EQ(m.false_northing, 0.0);
    EXPECT_EQ(m.lat_interval, 30.0);
    EXPECT_EQ(m.lon_interval, 30.0);
    EXPECT_EQ(m.cil_detail, 1);
    EXPECT_EQ(m.bdy_detail, 0);
    EXPECT_EQ(m.riv_detail, 0);
    EXPECT_EQ(m.center_scale, 1.0);
    EXPECT_EQ(m.utm_zone, 0);

    // UTM leaves the false easting and northing as not given and uses 0.9996 as the centre scale,
    // where other projections use 0 and 1.
    Read utm = read_keys("Map Projection: UTM\n");
    EXPECT_EQ(utm.rec.false_easting, KEYVAL_NOT_GIVEN);
    EXPECT_EQ(utm.rec.false_northing, KEYVAL_NOT_GIVEN);
    EXPECT_EQ(utm.rec.center_scale, 0.9996);

    // A value that does not convert leaves its zero, and the reading goes on.
    Read bad_scale = read_keys(kPolar + "Map Scale: two\nMap Rotation: 15\n");
    EXPECT_EQ(bad_scale.ok, 1);
    EXPECT_EQ(bad_scale.rec.scale, 0.0);
    EXPECT_EQ(bad_scale.rec.rotation, 15.0);
    EXPECT_EQ(bad_scale.err, "get_value_keyval: can't retrieve value <Map Scale>\n");
}

TEST(DescriptionKeys, EarthShape)
{
    struct Case {
        const char *name;
        const char *keys;
        int ok;
        double e;
        double a;
    } cases[] = {
        {"UTM", "", 1, 0.081819190843, 6378137.0},
        {"Integerized Sinusoidal", "", 1, 999.0, 6371007.181},
        {"Polar Stereographic Ellipsoid", "", 1, 0.082271673, 6378.2064},
        {"Polar Stereographic", "", 1, 0.0, 6371.228},
        {"Polar Stereographic", "Map Eccentricity: 0\n", 1, 0.0, 6371.228},
        {"Polar Stereographic", "Map Equatorial Radius: 6371.0\n", 1, 0.0, 6371.0},
        {"Polar Stereographic Ellipsoid", "Map Eccentricity Squared: 0.0064\n", 1, 0.08, 6378.2064},
        {"Polar Stereographic Ellipsoid",
         "Map Equatorial Radius: 6378.137\nMap Polar Radius: 6356.752\n", 1,
         std::sqrt(1.0 - (6356.752 / 6378.137) * (6356.752 / 6378.137)), 6378.137},
        {"Polar Stereographic Ellipsoid", "Map Polar Radius: 6356.752\nMap Eccentricity: 0.0818\n",
         1, 0.0818, 6356.752 / std::sqrt(1.0 - 0.0818 * 0.0818)},
        // Both given: the eccentricity stands, the square is only recomputed later.
        {"Polar Stereographic Ellipsoid",
         "Map Eccentricity: 0.05\nMap Eccentricity Squared: 0.0064\n", 1, 0.05, 6378.2064},
    };
    for (const Case &c : cases) {
        // Every case shares the same projection line and reference point, and its own shape keys
        // follow them.
        Read r = read_keys(std::string("Map Projection: ") + c.name
                           + "\nMap Reference Latitude: 90\nMap Reference Longitude: 0\n" + c.keys);
        EXPECT_EQ(r.ok, c.ok) << c.name << " / " << c.keys;
        EXPECT_DOUBLE_EQ(r.rec.eccentricity, c.e) << c.name << " / " << c.keys;
        EXPECT_DOUBLE_EQ(r.rec.equatorial_radius, c.a) << c.name << " / " << c.keys;
        EXPECT_EQ(r.err, "") << c.name << " / " << c.keys;
    }
}

// Shape input that is refused. On a spherical projection, any eccentricity, given or derived from
// two radii, fails with the two-line message. On an ellipsoid, an e squared below 0 or above 1, a
// polar radius larger than the equatorial one, or e = 1 fails with no message.
TEST(DescriptionKeys, EarthShapeRefusals)
{
    const std::string sphere_message =
        "mapx: eccentricity specified with spherical map projection\n"
        "       use Ellipsoid version of projection name\n";
    struct Case {
        const char *name;
        const char *keys;
        std::string err;
    } cases[] = {
        {"Polar Stereographic", "Map Eccentricity: 0.08\n", sphere_message},
        // Two different radii derive an eccentricity, which a sphere cannot have.
        {"Polar Stereographic", "Map Equatorial Radius: 6378.137\nMap Polar Radius: 6356.752\n",
         sphere_message},
        // Shapes that describe no ellipse at all.
        {"Polar Stereographic Ellipsoid", "Map Eccentricity Squared: -0.01\n", ""},
        {"Polar Stereographic Ellipsoid", "Map Eccentricity Squared: 1.2\n", ""},
        {"Polar Stereographic Ellipsoid", "Map Equatorial Radius: 6000\nMap Polar Radius: 6500\n",
         ""},
        {"Polar Stereographic Ellipsoid", "Map Polar Radius: 6356.752\nMap Eccentricity: 1\n", ""},
    };
    for (const Case &c : cases) {
        Read r = read_keys(std::string("Map Projection: ") + c.name
                           + "\nMap Reference Latitude: 90\nMap Reference Longitude: 0\n" + c.keys);
        EXPECT_EQ(r.ok, 0) << c.name << " / " << c.keys;
        EXPECT_EQ(r.err, c.err) << c.name << " / " << c.keys;
    }
}

// Grid lines that are not map keys, placed before and after the map keys, are ignored. The record
// read from the grid text matches the one read from the map keys alone.
TEST(DescriptionKeys, GpdWithForeignLinesReadsLikeMpp)
{
    const std::string keys = kPolar + "Map Scale: 25\nMap Equatorial Radius: 6371.228\n";
    const std::string gpd = "Grid Width: 304\nGrid Height: 448\nGrid Map Origin Column: 153.5\n"
                            + keys + "Grid Map Units per Cell: 1\n";
    Read a = read_keys(keys);
    Read b = read_keys(gpd);
    ASSERT_EQ(a.ok, 1);
    ASSERT_EQ(b.ok, 1);
    EXPECT_EQ(b.rec.scale, 25.0);
    EXPECT_EQ(b.rec.lat0, a.rec.lat0);
    EXPECT_EQ(b.rec.equatorial_radius, a.rec.equatorial_radius);
}

TEST(DescriptionKeys, KeyWithBlankBeforeColonFallsToFixedLines)
{
    // "Map Projection :" is no field, so the text is read line by line: its first line
    // becomes the name.
    Read r = read_keys("Map Projection : Polar Stereographic\n90 0\n0\n1\n0 0\n-90 90\n-180 "
                       "180\n30 30\n0 0\n1 0 0\n");
    EXPECT_EQ(r.ok, 1);
    // The whole first line becomes the name: its blanks are dropped and the colon is kept.
    EXPECT_EQ(r.rec.projection_name, "MAPPROJECTION:POLARSTEREOGRAPHIC");
}

// --- fixed-line descriptions -----------------------------------------------------------

const char *kFixedBody = "90 -45\n0\n25\n90 0\n60 90\n-180 180\n10 15\n70 -45\n2 1\n";

TEST(FixedLines, TenLinesWithDefaults)
{
    // Each field appears in kFixedBody's order. The fields the body does not give (lat1,
    // riv_detail, eccentricity squared, polar radius, origin x and y, false offsets, UTM and ISin
    // settings) show their defaults.
    Read r = read_keys(std::string("Polar Stereographic\n") + kFixedBody);
    ASSERT_EQ(r.ok, 1);
    const mapx_record &m = r.rec;
    EXPECT_EQ(m.projection_name, "POLARSTEREOGRAPHIC");
    EXPECT_EQ(m.lat0, 90.0);
    EXPECT_EQ(m.lon0, -45.0);
    EXPECT_EQ(m.lat1, 999.0);
    EXPECT_EQ(m.lon1, 999.0);
    EXPECT_EQ(m.rotation, 0.0);
    EXPECT_EQ(m.scale, 25.0);
    EXPECT_EQ(m.origin_lat, 90.0);
    EXPECT_EQ(m.origin_lon, 0.0);
    EXPECT_EQ(m.south, 60.0);
    EXPECT_EQ(m.north, 90.0);
    EXPECT_EQ(m.west, -180.0);
    EXPECT_EQ(m.east, 180.0);
    EXPECT_EQ(m.lat_interval, 10.0);
    EXPECT_EQ(m.lon_interval, 15.0);
    EXPECT_EQ(m.label_lat, 70.0);
    EXPECT_EQ(m.label_lon, -45.0);
    EXPECT_EQ(m.cil_detail, 2);
    EXPECT_EQ(m.bdy_detail, 1);
    EXPECT_EQ(m.riv_detail, 0);
    EXPECT_EQ(m.equatorial_radius, 6371.228);
    EXPECT_EQ(m.eccentricity, 0.082271673);
    EXPECT_EQ(m.eccentricity_squared, 999.0);
    EXPECT_EQ(m.polar_radius, 0.0);
    EXPECT_EQ(m.x0, KEYVAL_NOT_GIVEN);
    EXPECT_EQ(m.y0, KEYVAL_NOT_GIVEN);
    EXPECT_EQ(m.false_easting, 0.0);
    EXPECT_EQ(m.false_northing, 0.0);
    EXPECT_EQ(m.center_scale, 1.0);
    EXPECT_EQ(m.utm_zone, 0);
    EXPECT_EQ(m.isin_nzone, 86400);
    EXPECT_EQ(m.isin_justify, 1);
    EXPECT_EQ(r.err, "");
}

// Projection-dependent defaults in the fixed layout. Unlike the key/value reader, plain Mercator
// and Polar Stereographic get the ellipsoid eccentricity 0.082271673.
TEST(FixedLines, ProjectionDefaults)
{
    struct Case {
        const char *name;
        double a, e, fe, k0;
    } cases[] = {
        {"UTM", 6378137.0, 0.081819190843, KEYVAL_NOT_GIVEN, 0.9996},
        {"Integerized Sinusoidal", 6371007.181, 999.0, 0.0, 1.0},
        {"Mercator", 6371.228, 0.082271673, 0.0, 1.0},
    };
    for (const Case &c : cases) {
        Read r = read_keys(std::string(c.name) + "\n" + kFixedBody);
        ASSERT_EQ(r.ok, 1) << c.name;
        EXPECT_EQ(r.rec.equatorial_radius, c.a) << c.name;
        EXPECT_EQ(r.rec.eccentricity, c.e) << c.name;
        EXPECT_EQ(r.rec.false_easting, c.fe) << c.name;
        EXPECT_EQ(r.rec.false_northing, c.fe) << c.name;
        EXPECT_EQ(r.rec.center_scale, c.k0) << c.name;
    }
}

// Each case gives the expected flag and the fields that are checked: lat0, lon0, lat1, south,
// north, radius and eccentricity. In the first case "abc 80" leaves both south and north at their
// defaults of -90 and 90, even though 80 follows.
TEST(FixedLines, LineRules)
{
    struct Case {
        std::string text;
        int ok;
        double lat0, lon0, lat1, south, north, a, e;
    } cases[] = {
        // Conversion stops at the first value that is not a number.
        {"Mercator\n70 -45\n0\n1\n0 0\nabc 80\n-180 180\n30 30\n0 0\n1 0 0\n", 1, 70, -45, 999, -90,
         90, 6371.228, 0.082271673},
        // Lines 11 and 12.
        {std::string("Mercator\n") + kFixedBody + "6378.137\n", 1, 90, -45, 999, 60, 90, 6378.137,
         0.082271673},
        {std::string("Mercator\n") + kFixedBody + "radius\n0.05\n", 1, 90, -45, 999, 60, 90,
         6371.228, 0.05},
        {std::string("Mercator\n") + kFixedBody + "6000\nnone\n", 1, 90, -45, 999, 60, 90, 6000,
         0.082271673},
        {std::string("Mercator\n") + kFixedBody + "6000\n0.01\n1\n2\n", 1, 90, -45, 999, 60, 90,
         6000, 0.01},
        // Comment lines do not count, wherever they stand; a last line without newline is a line.
        {"# a comment\n;another\nMercator\n#x\n10 20 30\n0\n1\n0 0\n-80 80\n-180 180\n30 30\n0 "
         "0\n1 0 0",
         1, 10, 20, 30, -80, 80, 6371.228, 0.082271673},
        // A comment after blanks is an ordinary line: its values take their defaults
        // and the lines after it shift down by one.
        {"Mercator\n   # not a comment line\n10 20\n0\n1\n0 0\n-80 80\n-180 180\n30 30\n0 0\n", 1,
         0, 0, 999, 0, 0, 6371.228, 0.082271673},
        // An empty line is a line of defaults.
        {"Mercator\n\n0\n1\n0 0\n\n-180 180\n30 30\n0 0\n1 0 0\n", 1, 0, 0, 999, -90, 90, 6371.228,
         0.082271673},
        // Nine counted lines are not enough.
        {"Mercator\n10 20\n0\n1\n0 0\n-80 80\n-180 180\n30 30\n0 0\n", 0, 0, 0, 0, 0, 0, 0, 0},
        {"# only a comment\n", 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        Read r = read_keys(c.text);
        EXPECT_EQ(r.ok, c.ok) << c.text;
        EXPECT_EQ(r.err, "") << c.text;
        // The fields of failing cases are not compared.
        if (!c.ok)
            continue;
        EXPECT_EQ(r.rec.lat0, c.lat0) << c.text;
        EXPECT_EQ(r.rec.lon0, c.lon0) << c.text;
        EXPECT_EQ(r.rec.lat1, c.lat1) << c.text;
        EXPECT_EQ(r.rec.south, c.south) << c.text;
        EXPECT_EQ(r.rec.north, c.north) << c.text;
        EXPECT_EQ(r.rec.equatorial_radius, c.a) << c.text;
        EXPECT_EQ(r.rec.eccentricity, c.e) << c.text;
    }
}

TEST(FixedLines, DetailLineAndLongLines)
{
    // A detail line with two values sets cil and bdy, and riv keeps its 0.
    Read r = read_keys("Mercator\n10 20\n0\n1\n0 0\n-80 80\n-180 180\n30 30\n0 0\n2 1\n");
    EXPECT_EQ(r.rec.cil_detail, 2);
    EXPECT_EQ(r.rec.bdy_detail, 1);
    EXPECT_EQ(r.rec.riv_detail, 0);
    // An integer out of range ends the line's conversion like any other bad value.
    Read big =
        read_keys("Mercator\n10 20\n0\n1\n0 0\n-80 80\n-180 180\n30 30\n0 0\n5 99999999999 3\n");
    // 99999999999 does not fit an int, so reading stops there. bdy and riv stay 0 although a 3
    // follows.
    EXPECT_EQ(big.rec.cil_detail, 5);
    EXPECT_EQ(big.rec.bdy_detail, 0);
    EXPECT_EQ(big.rec.riv_detail, 0);
    // A line longer than 255 characters is read whole.
    Read wide = read_keys("Mercator\n" + std::string(300, ' ')
                          + "10 20\n0\n1\n0 0\n-80 80\n-180 180\n30 30\n0 0\n1\n");
    EXPECT_EQ(wide.rec.lat0, 10.0);
    EXPECT_EQ(wide.rec.lon0, 20.0);
}

// A semicolon after the name does not make the line a comment. The name normalises to
// POLARSTEREOGRAPHIC; with the word after it gone, and it is refused as unknown.
TEST(FixedLines, NameLineComment)
{
    StderrCapture cap;
    EXPECT_EQ(new_mapx(label_of(std::string("Polar Stereographic ; north\n") + kFixedBody), 0),
              nullptr);
    std::string err = cap.take();
    // Only the first line of the error is compared, because the list of valid types follows it.
    EXPECT_EQ(err.substr(0, err.find('\n') + 1), "mapx: unknown projection POLARSTEREOGRAPHIC;\n");
}

// The misspelt key is no field, so the text is read as fixed lines and its whole first line
// becomes the unknown name.
TEST(FixedLines, MisspeltProjectionKey)
{
    StderrCapture cap;
    EXPECT_EQ(new_mapx(label_of("Map Projektion: Polar Stereographic\nMap Reference Latitude: 90\n"
                                "Map Reference Longitude: 0\n"
                                + std::string(kFixedBody)),
                       0),
              nullptr);
    std::string err = cap.take();
    EXPECT_EQ(err.substr(0, err.find('\n') + 1),
              "mapx: unknown projection MAPPROJEKTION:POLARSTEREOGRAPHIC\n");
}

TEST(FixedLines, NextLineFromBuffer)
{
    // Lines starting with # or ; are skipped. An empty line is returned as an empty string, and a
    // last line without a newline is still returned, with the position ending at text.size().
    const std::string text = "# c\na\n\n;x\nb";
    std::string line;
    std::size_t pos = next_line_from_buffer(text, 0, line);
    EXPECT_EQ(line, "a");
    pos = next_line_from_buffer(text, pos, line);
    EXPECT_EQ(line, "");
    pos = next_line_from_buffer(text, pos, line);
    EXPECT_EQ(line, "b");
    EXPECT_EQ(pos, text.size());
    // npos comes back at the end of the text, for a start position of npos, and for text made only
    // of comment lines.
    EXPECT_EQ(next_line_from_buffer(text, pos, line), std::string::npos);
    EXPECT_EQ(next_line_from_buffer(text, std::string::npos, line), std::string::npos);
    EXPECT_EQ(next_line_from_buffer("#only\n;comments", 0, line), std::string::npos);
}

}  // namespace
