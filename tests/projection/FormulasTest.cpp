// The projections: forward values against the numerical examples of the USGS working
// manual (Snyder, "Map Projections - A Working Manual", USGS Professional Paper 1395)
// or against the textbook formulas worked in the test, round trips, the false origin,
// the map scale, the failure statuses and the rules of the UTM zones.
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ProjectionTestSupport.h"
#include "projection/isin.h"
#include "projection/keyval.h"
#include "projection/mapx.h"

namespace {

// Checks the projection library through small tables of cases that the tests walk through in
// loops. `desc` builds each map description as plain text, and `make_map` turns it into a `Map`
// handle that the tests use as a boolean and through `->`. `fwd` and `inv` return an `XY` carrying
// a status and two coordinates; after `inv`, x holds latitude and y holds longitude.
// `references()` pairs descriptions with expected forward values. `samples()` gives one
// description per canonical projection name and is reused by the round-trip, false-origin, scale
// and failure tests. The integerized sinusoidal grid is also driven directly through
// `Isin_for_init`, `Isin_fwd`, `Isin_inv` and `Isin_for_free`, and each grid is freed after use.
constexpr double kPi = 3.14159265358979323846;
// Degrees-to-radians factor: every expected value converts degrees with it before any
// trigonometry.
constexpr double D = kPi / 180.0;

// Clarke 1866, as in the manual's ellipsoidal examples.
const std::string kClarke =
    "Map Equatorial Radius: 6378206.4\nMap Eccentricity Squared: 0.00676866\n";

// The key lines are appended without a separator, so every key fragment must already end in a
// newline; the tests rely on this when they concatenate `s.keys` with extra keys.
std::string desc(const std::string &projection, const std::string &keys)
{
    return "Map Projection: " + projection + "\n" + keys;
}

// One forward check: a description, an input point in degrees, the expected x/y, and a tolerance
// that `ForwardMatchesReferences` scales by max(1, |expected|).
struct Reference {
    const char *what;
    std::string text;
    double lat, lon;
    double x, y;
    // This acts as an absolute bound for expected values below 1 in magnitude and as a relative
    // one above. For example, 5e-8 on x = 1.8325957 allows about 9.2e-8.
    double tolerance;
};

// The manual entries come first, with their printed values. They are followed by closed-form
// values computed here in double, which are held to 1e-9.
std::vector<Reference> references()
{
    std::vector<Reference> r;
    // Manual examples, values as printed there.
    r.push_back({"Mercator sphere (manual)",
                 desc("Mercator", "Map Reference Latitude: 0\nMap Reference Longitude: 180W\n"
                                  "Map Second Reference Latitude: 0\nMap Equatorial Radius: 1\n"),
                 35, -75, 1.8325957, 0.6528366, 5e-8});
    r.push_back(
        {"transverse Mercator ellipsoid (manual)",
         desc("Transverse Mercator Ellipsoid",
              "Map Reference Latitude: 0\nMap Reference Longitude: -75\nMap Center Scale: 0.9996\n"
                  + kClarke),
         40.5, -73.5, 127106.5, 4484124.4, 0.05});
    r.push_back({"Lambert conformal conic ellipsoid (manual)",
                 desc("Lambert Conformal Conic Ellipsoid",
                      "Map Reference Latitude: 33\nMap Second Reference Latitude: 45\nMap "
                      "Reference Longitude: -96\n"
                      "Map Origin Latitude: 23\n"
                          + kClarke),
                 35, -75, 1894410.9, 1564649.5, 0.05});
    r.push_back({"Albers ellipsoid (manual)",
                 desc("Albers Conic Equal-Area Ellipsoid",
                      "Map Reference Latitude: 29.5\nMap Second Reference Latitude: 45.5\n"
                      "Map Reference Longitude: -96\nMap Origin Latitude: 23\n"
                          + kClarke),
                 35, -75, 1885472.7, 1535925.0, 0.05});
    r.push_back(
        {"Albers sphere (manual)",
         desc("Albers Conic Equal-Area",
              "Map Reference Latitude: 29.5\nMap Second Reference Latitude: 45.5\n"
              "Map Reference Longitude: -96\nMap Origin Latitude: 23\nMap Equatorial Radius: 1\n"),
         35, -75, 0.2952720, 0.2416774, 5e-8});
    r.push_back({"azimuthal equal-area sphere (manual)",
                 desc("Azimuthal Equal-Area", "Map Reference Latitude: 40\nMap Reference "
                                              "Longitude: -100\nMap Equatorial Radius: 3\n"),
                 -20, 100, -4.2339303, 4.0257775, 5e-8});
    r.push_back({"azimuthal equal-area ellipsoid (manual)",
                 desc("Azimuthal Equal-Area Ellipsoid",
                      "Map Reference Latitude: 40\nMap Reference Longitude: -100\n" + kClarke),
                 30, -110, -965932.1, -1056814.9, 0.05});
    r.push_back({"polar stereographic ellipsoid (manual)",
                 desc("Polar Stereographic Ellipsoid",
                      "Map Reference Latitude: -90\nMap Second Reference Latitude: -71\nMap "
                      "Reference Longitude: -100\n"
                      "Map Equatorial Radius: 6378388\nMap Eccentricity Squared: 0.00672267\n"),
                 -75, 150, -1540033.6, -560526.4, 0.05});

    // Textbook formulas, worked here. Sphere of radius R = 6371.228 / 25 map units.
    const double R = 6371.228 / 25.0;
    // These entries give no radius, so the expected values assume the description's default radius
    // of 6371.228 divided by the scale of 25.
    const std::string sph = "Map Scale: 25\n";
    {
        // No standard parallel is given, so k = cos 30 expects true scale at 30 degrees by
        // default. The point at 30W lies 20 degrees west of the 10W central meridian, so dl = -20
        // degrees.
        const double phi = 50 * D, dl = (-30 - (-10)) * D, k = std::cos(30 * D);
        r.push_back(
            {"Mercator sphere, true scale at 30",
             desc("Mercator", "Map Reference Latitude: 0\nMap Reference Longitude: -10\n" + sph),
             50, -30, R * dl * k, R * k * std::log(std::tan(kPi / 4 + phi / 2)), 1e-9});
    }
    {
        // Spherical transverse Mercator: with b = cos(phi) sin(dl), x = k0 R atanh(b) and y = k0 R
        // atan(tan phi / cos dl). The reference latitude is 0, so nothing is subtracted from y.
        const double phi = 40.5 * D, dl = 1.5 * D, b = std::cos(phi) * std::sin(dl);
        r.push_back(
            {"transverse Mercator sphere",
             desc("Transverse Mercator", "Map Reference Latitude: 0\nMap Reference Longitude: -75\n"
                                         "Map Center Scale: 0.9996\n"
                                             + sph),
             40.5, -73.5, 0.9996 * R * 0.5 * std::log((1 + b) / (1 - b)),
             0.9996 * R * std::atan(std::tan(phi) / std::cos(dl)), 1e-9});
    }
    {
        // Orthographic formulas centred on 40N 100W; the point at 110W gives dl = -10 degrees.
        const double phi = 30 * D, phi0 = 40 * D, dl = -10 * D;
        r.push_back(
            {"orthographic",
             desc("Orthographic",
                  "Map Reference Latitude: 40\nMap Reference Longitude: -100\n" + sph),
             30, -110, R * std::cos(phi) * std::sin(dl),
             R * (std::cos(phi0) * std::sin(phi) - std::sin(phi0) * std::cos(phi) * std::cos(dl)),
             1e-9});
    }
    {
        // Sinusoidal about 90W: the point at 75W gives dl = 15 degrees, and y is simply R phi.
        const double phi = -50 * D, dl = 15 * D;
        r.push_back(
            {"sinusoidal",
             desc("Sinusoidal", "Map Reference Latitude: 0\nMap Reference Longitude: -90\n" + sph),
             -50, -75, R * dl * std::cos(phi), R * phi, 1e-9});
    }
    {
        // Newton iteration on 2 theta + sin 2 theta = pi sin phi, starting from theta = phi. The
        // divisor 2 + 2 cos 2 theta stays well away from zero at 35S, so 50 steps are far more
        // than needed.
        const double phi = -35 * D, dl = 15 * D;
        double th = phi;
        for (int i = 0; i < 50; ++i)
            th -= (2 * th + std::sin(2 * th) - kPi * std::sin(phi)) / (2 + 2 * std::cos(2 * th));
        r.push_back(
            {"Mollweide",
             desc("Mollweide", "Map Reference Latitude: 0\nMap Reference Longitude: -90\n" + sph),
             -35, -75, R * 2 * std::sqrt(2.0) / kPi * dl * std::cos(th),
             R * std::sqrt(2.0) * std::sin(th), 1e-9});
    }
    {
        // No parallel is given, so c = cos 30 encodes the expected default standard parallel of
        // 30. Here dl = 80 - (-75) = 155 degrees.
        const double phi = 35 * D, dl = 155 * D, c = std::cos(30 * D);
        r.push_back({"cylindrical equal-area sphere, default parallel 30",
                     desc("Cylindrical Equal-Area",
                          "Map Reference Latitude: 0\nMap Reference Longitude: -75\n" + sph),
                     35, 80, R * dl * c, R * std::sin(phi) / c, 1e-9});
    }
    {
        // With the standard parallel at 45, only x is scaled by cos 45; y stays R phi.
        const double phi = 35 * D, dl = 20 * D, c = std::cos(45 * D);
        r.push_back({"cylindrical equidistant",
                     desc("Cylindrical Equidistant",
                          "Map Reference Latitude: 0\nMap Reference Longitude: 0\n"
                          "Map Second Reference Latitude: 45\n"
                              + sph),
                     35, 20, R * dl * c, R * phi, 1e-9});
    }
    {
        // k0 = (1 + sin 70) / 2 moves true scale from the pole to 70N, and rho = 2 R k0 tan(pi/4 -
        // phi/2). With dl = 30 - (-45) = 75 degrees, y = -rho cos dl puts points on the central
        // meridian below the pole.
        const double phi = 75 * D, dl = (30 - (-45)) * D;
        const double k0 = (1 + std::sin(70 * D)) / 2;
        const double rho = 2 * R * k0 * std::tan(kPi / 4 - phi / 2);
        r.push_back({"polar stereographic sphere, true scale at 70N",
                     desc("Polar Stereographic",
                          "Map Reference Latitude: 90\nMap Reference Longitude: -45\n"
                          "Map Second Reference Latitude: 70\n"
                              + sph),
                     75, 30, rho * std::sin(dl), -rho * std::cos(dl), 1e-9});
    }
    {
        // Ellipsoidal form with a = 6378.137 / 25 from the given radius and the scale. k0 =
        // cos(phis) / sqrt(1 - e2 sin^2 phis) with phis = 30, q is the authalic function of
        // latitude, and x uses dl = 60 - 10 = 50 degrees.
        const double e2 = 0.00669438, e = std::sqrt(e2), a = 6378.137 / 25.0;
        const double phi = 40 * D, s = std::sin(phi), ps = 30 * D;
        const double k0 = std::cos(ps) / std::sqrt(1 - e2 * std::sin(ps) * std::sin(ps));
        const double q =
            (1 - e2) * (s / (1 - e2 * s * s) - 1 / (2 * e) * std::log((1 - e * s) / (1 + e * s)));
        r.push_back({"cylindrical equal-area ellipsoid, default parallel 30",
                     desc("Cylindrical Equal-Area Ellipsoid",
                          "Map Reference Latitude: 0\nMap Reference Longitude: 10\nMap Equatorial "
                          "Radius: 6378.137\n"
                          "Map Eccentricity Squared: 0.00669438\n"
                              + sph),
                     40, 60, a * k0 * 50 * D, a * q / (2 * k0), 1e-9});
    }
    {
        // Inside the band between 40 deg 44' N and S the homolosine is the sinusoidal of
        // its lobe: north lobes centred on 100W and 30E, south lobes on 160W, 60W, 20E, 140E.
        struct Lobe {
            // A point and the central meridian of its lobe. The expected x is the sinusoidal x
            // about that centre plus the centre itself, in radians on the unit sphere; for {10,
            // 50, 30} that is 20 degrees times cos 10, plus 30 degrees. These entries use the name
            // Goode Homolosine, while `samples()` uses Interrupted Homolosine.
            double lat, lon, centre;
        } lobes[] = {{10, 50, 30},    {20, -120, -100}, {-10, -170, -160},
                     {-30, -70, -60}, {-5, 0, 20},      {-25, 100, 140}};
        for (const Lobe &l : lobes) {
            r.push_back(
                {"interrupted homolosine, sinusoidal band",
                 desc("Goode Homolosine", "Map Reference Latitude: 0\nMap Reference Longitude: 0\n"
                                          "Map Equatorial Radius: 1\n"),
                 l.lat, l.lon, (l.lon - l.centre) * D * std::cos(l.lat * D) + l.centre * D,
                 l.lat * D, 1e-9});
        }
    }
    return r;
}

// Each reference must bind and project with status 0. The ASSERTs end the whole test at the first
// entry that fails, so later entries go unchecked until it passes.
TEST(Projections, ForwardMatchesReferences)
{
    for (const Reference &ref : references()) {
        Map m = make_map(ref.text);
        ASSERT_TRUE(m) << ref.what;
        XY p = fwd(m, ref.lat, ref.lon);
        ASSERT_EQ(p.status, 0) << ref.what;
        EXPECT_NEAR(p.x, ref.x, ref.tolerance * std::max(1.0, std::fabs(ref.x))) << ref.what;
        EXPECT_NEAR(p.y, ref.y, ref.tolerance * std::max(1.0, std::fabs(ref.y))) << ref.what;
    }
}

// Every projection, with a description and a few points where it is defined.
struct Sample {
    const char *name;
    std::string keys;
    // (latitude, longitude) pairs in degrees. Each one must project, invert and return to within
    // 1e-7 degrees, so only points inside the projection's domain belong here.
    std::vector<std::pair<double, double>> points;
};

// The point sets follow each projection's domain: `globe` for world-wide maps, `north` for the
// north polar aspect, `near` for the azimuthal and conic maps centred around 30N 0E, and `zone`
// for points near the 15E central meridian of the transverse Mercator and UTM entries.
std::vector<Sample> samples()
{
    const std::vector<std::pair<double, double>> globe = {{-60, -150}, {-30, -60}, {0, 0},
                                                          {30, 45},    {60, 170},  {75, -20}};
    const std::vector<std::pair<double, double>> north = {
        {40, -100}, {60, 0}, {70, 120}, {85, -45}, {89, 179}};
    const std::vector<std::pair<double, double>> near = {
        {10, -10}, {30, 20}, {50, -40}, {60, 5}, {35, 0}};
    const std::vector<std::pair<double, double>> zone = {
        {0, 15}, {10, 12}, {45, 17}, {-40, 14}, {70, 18}};
    const std::string ref = "Map Reference Latitude: 30\nMap Reference Longitude: 0\n";
    const std::string conic = "Map Reference Latitude: 30\nMap Second Reference Latitude: 60\nMap "
                              "Reference Longitude: 0\n";
    // The entry count is pinned to 19 in `EveryCanonicalNameBindsAndRoundTrips`, so adding a
    // projection here means updating that count as well.
    return {
        {"Azimuthal Equal-Area", ref, near},
        {"Cylindrical Equal-Area", ref, globe},
        {"Mercator", ref, {{-60, -150}, {-30, -60}, {0, 0}, {30, 45}, {60, 170}}},
        {"Mollweide", ref, globe},
        {"Orthographic", ref, near},
        {"Sinusoidal", ref, globe},
        {"Cylindrical Equidistant", ref, globe},
        {"Polar Stereographic", "Map Reference Latitude: 90\nMap Reference Longitude: -45\n",
         north},
        {"Polar Stereographic Ellipsoid",
         "Map Reference Latitude: 90\nMap Reference Longitude: -45\n"
         "Map Second Reference Latitude: 70\n",
         north},
        {"Azimuthal Equal-Area Ellipsoid", ref, near},
        {"Cylindrical Equal-Area Ellipsoid", ref, globe},
        {"Lambert Conformal Conic Ellipsoid", conic, near},
        {"Interrupted Homolosine",
         "Map Reference Latitude: 0\nMap Reference Longitude: 0\n",
         {{-60, -150}, {-30, -60}, {10, 10}, {30, 45}, {60, 170}, {75, -20}}},
        {"Albers Conic", conic, near},
        {"Albers Conic Ellipsoid", conic, near},
        {"Integerized Sinusoidal", "Map Reference Longitude: 0\n", globe},
        {"Transverse Mercator", "Map Reference Latitude: 0\nMap Reference Longitude: 15\n", zone},
        {"Transverse Mercator Ellipsoid",
         "Map Reference Latitude: 0\nMap Reference Longitude: 15\n", zone},
        {"UTM", "Map UTM Zone: 33\n", zone},
    };
}

// Binds every canonical name from `samples()`, then sends each point forward and back; `inv`
// returns latitude in x and longitude in y.
TEST(Projections, EveryCanonicalNameBindsAndRoundTrips)
{
    std::vector<Sample> all = samples();
    EXPECT_EQ(all.size(), 19u);
    for (const Sample &s : all) {
        Map m = make_map(desc(s.name, s.keys));
        ASSERT_TRUE(m) << s.name;
        for (auto [lat, lon] : s.points) {
            XY p = fwd(m, lat, lon);
            ASSERT_EQ(p.status, 0) << s.name << " at " << lat << "," << lon;
            XY back = inv(m, p.x, p.y);
            ASSERT_EQ(back.status, 0) << s.name << " at " << lat << "," << lon;
            EXPECT_NEAR(back.x, lat, 1e-7) << s.name << " at " << lat << "," << lon;
            EXPECT_NEAR(back.y, lon, 1e-7) << s.name << " at " << lat << "," << lon;
        }
    }
}

// An explicit zero false origin is compared against (1000, -500): the forward difference must be
// exactly that shift, and the shifted map must still invert to the original point.
TEST(Projections, FalseOriginIsAddedOnce)
{
    for (const Sample &s : samples()) {
        Map plain =
            make_map(desc(s.name, s.keys + "Map False Easting: 0\nMap False Northing: 0\n"));
        Map shifted =
            make_map(desc(s.name, s.keys + "Map False Easting: 1000\nMap False Northing: -500\n"));
        ASSERT_TRUE(plain && shifted) << s.name;
        for (auto [lat, lon] : s.points) {
            XY a = fwd(plain, lat, lon), b = fwd(shifted, lat, lon);
            ASSERT_EQ(a.status, 0) << s.name;
            ASSERT_EQ(b.status, 0) << s.name;
            EXPECT_NEAR(b.x - a.x, 1000.0, 1e-6) << s.name;
            EXPECT_NEAR(b.y - a.y, -500.0, 1e-6) << s.name;
            XY back = inv(shifted, b.x, b.y);  // subtracted once on the way back
            ASSERT_EQ(back.status, 0) << s.name;
            EXPECT_NEAR(back.x, lat, 1e-7) << s.name;
            EXPECT_NEAR(back.y, lon, 1e-7) << s.name;
        }
    }
}

// Map Scale divides the projected coordinates, so scale 2 must give half of scale 1. The
// integerized sinusoidal keeps factor 1. The mirrored map checks that scaling happens before the
// false origin is added: for example, a.x = 10 gives -10 * 0.5 + 3 = -2.
TEST(Projections, DoublingTheScaleHalvesXAndY)
{
    for (const Sample &s : samples()) {
        const std::string zero = "Map False Easting: 0\nMap False Northing: 0\n";
        Map one = make_map(desc(s.name, s.keys + zero + "Map Scale: 1\n"));
        Map two = make_map(desc(s.name, s.keys + zero + "Map Scale: 2\n"));
        // This map has no zero false-origin keys; it sets the origin to (3, 4) together with scale
        // -2.
        Map mirrored = make_map(
            desc(s.name, s.keys + "Map False Easting: 3\nMap False Northing: 4\nMap Scale: -2\n"));
        ASSERT_TRUE(one && two && mirrored) << s.name;
        // The integerized sinusoidal neither halves nor mirrors, so its expected mirrored value is
        // a plus the offsets.
        const bool isin = std::string(s.name) == "Integerized Sinusoidal";
        for (auto [lat, lon] : s.points) {
            XY a = fwd(one, lat, lon), b = fwd(two, lat, lon);
            ASSERT_EQ(a.status, 0) << s.name;
            ASSERT_EQ(b.status, 0) << s.name;
            const double f = isin ? 1.0 : 0.5;  // the grid keeps radius units
            EXPECT_NEAR(b.x, a.x * f, 1e-9 * std::max(1.0, std::fabs(a.x))) << s.name;
            EXPECT_NEAR(b.y, a.y * f, 1e-9 * std::max(1.0, std::fabs(a.y))) << s.name;
            // A negative scale mirrors the map; the false origin is still added once.
            XY c = fwd(mirrored, lat, lon);
            ASSERT_EQ(c.status, 0) << s.name;
            EXPECT_NEAR(c.x, (isin ? a.x : -a.x * f) + 3.0, 1e-9 * std::max(1.0, std::fabs(a.x)))
                << s.name;
            EXPECT_NEAR(c.y, (isin ? a.y : -a.y * f) + 4.0, 1e-9 * std::max(1.0, std::fabs(a.y)))
                << s.name;
            XY back = inv(mirrored, c.x, c.y);
            ASSERT_EQ(back.status, 0) << s.name;
            EXPECT_NEAR(back.x, lat, 1e-7) << s.name;
            EXPECT_NEAR(back.y, lon, 1e-7) << s.name;
        }
    }
}

// The central meridian is 170, so -170 lies 20 degrees east across the antimeridian and must give
// a positive x. The inverse must report -170, not 190.
TEST(Projections, InverseLongitudesLieInRange)
{
    Map m =
        make_map(desc("Sinusoidal", "Map Reference Latitude: 0\nMap Reference Longitude: 170\n"));
    ASSERT_TRUE(m);
    XY p = fwd(m, 10, -170);  // 20 degrees east of the central meridian, across 180
    ASSERT_EQ(p.status, 0);
    EXPECT_GT(p.x, 0.0);
    XY back = inv(m, p.x, p.y);
    EXPECT_NEAR(back.y, -170.0, 1e-9);
    // Longitudes far outside -180..180 still convert, as their equivalent.
    XY far = fwd(m, 10, -170 + 360.0 * 1e6);
    ASSERT_EQ(far.status, 0);
    EXPECT_NEAR(far.x, p.x, 1e-3);
}

// Each check expects a nonzero status where the point is outside the projection's domain.
TEST(Projections, FailureStatuses)
{
    Map ortho = make_map(
        desc("Orthographic", "Map Reference Latitude: 40\nMap Reference Longitude: -100\n"));
    EXPECT_EQ(fwd(ortho, 30, -110).status, 0);
    // (-40, 80) is the antipode of the 40N 100W centre, and (-55, -100) lies on the central
    // meridian 95 degrees from the centre; both are beyond the visible hemisphere.
    EXPECT_NE(fwd(ortho, -40, 80).status, 0);  // the far hemisphere
    EXPECT_NE(fwd(ortho, -55, -100).status, 0);

    Map tm = make_map(desc("Transverse Mercator",
                           "Map Reference Latitude: 0\nMap Reference Longitude: 15\n"
                           "Map False Easting: 7\nMap False Northing: 9\n"));
    // On the equator, 90 degrees from the 15E central meridian, the point is a pole of the
    // transverse cylinder. The test expects status -1 with the outputs set to the false origin (7,
    // 9).
    XY pole_of_tm = fwd(tm, 0, 105);
    EXPECT_EQ(pole_of_tm.status, -1);
    EXPECT_EQ(pole_of_tm.x, 7.0);
    EXPECT_EQ(pole_of_tm.y, 9.0);

    Map goode =
        make_map(desc("Goode Homolosine", "Map Reference Latitude: 0\nMap Reference Longitude: 0\n"
                                          "Map Equatorial Radius: 1\n"));
    ASSERT_TRUE(goode);
    // Above the pole, and in the gap between the southern lobes of 60W and 20E at 60S
    // (the lobes meet at 20W, where each is narrowest).
    EXPECT_NE(inv(goode, 0.0, 3.0).status, 0);
    EXPECT_EQ(inv(goode, -20 * D, 10 * D).status, 0);
    const double gap_x = -20 * D + 0.3, gap_y = -1.2;
    EXPECT_NE(inv(goode, gap_x, gap_y).status, 0);

    Map merc =
        make_map(desc("Mercator", "Map Reference Latitude: 0\nMap Reference Longitude: 0\n"));
    // Latitude 95 is outside -90..90 and must fail.
    EXPECT_NE(fwd(merc, 95, 0).status, 0);

    // The raw entry points must reject NaN or infinite input in either coordinate for every
    // projection, for both the forward and the inverse direction.
    for (const Sample &s : samples()) {
        Map m = make_map(desc(s.name, s.keys));
        ASSERT_TRUE(m) << s.name;
        double x = 0, y = 0;
        EXPECT_NE(forward_xy_mapx(m.get(), std::nan(""), 0, &x, &y), 0) << s.name;
        EXPECT_NE(forward_xy_mapx(m.get(), 10, INFINITY, &x, &y), 0) << s.name;
        EXPECT_NE(inverse_xy_mapx(m.get(), std::nan(""), 0, &x, &y), 0) << s.name;
        EXPECT_NE(inverse_xy_mapx(m.get(), 0, -INFINITY, &x, &y), 0) << s.name;
    }
}

// Only polar aspects may be set up: a reference latitude of 89.5 must fail at `make_map` and print
// exactly this message, latitude field width included.
TEST(Projections, PolarAspectOnly)
{
    for (const char *name : {"Polar Stereographic", "Polar Stereographic Ellipsoid"}) {
        StderrCapture cap;
        Map m = make_map(desc(name, "Map Reference Latitude: 89.5\nMap Reference Longitude: 0\n"));
        EXPECT_FALSE(m) << name;
        EXPECT_EQ(cap.take(), "mapx: only polar aspects allowed: lat0 =   89.50\n") << name;
    }
    Map south = make_map(
        desc("Polar Stereographic", "Map Reference Latitude: -90\nMap Reference Longitude: 0\n"));
    ASSERT_TRUE(south);
    // With no second reference latitude, `lat1` must equal the reference latitude, putting true
    // scale at the pole.
    EXPECT_EQ(south->lat1, -90.0);  // true scale at the pole by default
    // On the south aspect the central meridian runs up the map, and on the north aspect it runs
    // down, matching the worked reference above.
    XY p = fwd(south, -80, 0);      // on the central meridian: straight up from the pole
    EXPECT_NEAR(p.x, 0.0, 1e-9);
    EXPECT_GT(p.y, 0.0);
    Map north = make_map(
        desc("Polar Stereographic", "Map Reference Latitude: 90\nMap Reference Longitude: 0\n"));
    XY q = fwd(north, 80, 0);  // straight down
    EXPECT_NEAR(q.x, 0.0, 1e-9);
    EXPECT_LT(q.y, 0.0);
}

TEST(Projections, DefaultsForParametersNotGiven)
{
    // Compares two descriptions at one point with `EXPECT_DOUBLE_EQ`. Because the lambda returns
    // void, a failing ASSERT inside it only leaves the lambda, and the test moves on to the next
    // comparison.
    auto same_forward = [](const std::string &a, const std::string &b, double lat, double lon) {
        Map ma = make_map(a), mb = make_map(b);
        ASSERT_TRUE(ma && mb) << a;
        XY pa = fwd(ma, lat, lon), pb = fwd(mb, lat, lon);
        ASSERT_EQ(pa.status, 0) << a;
        ASSERT_EQ(pb.status, 0) << b;
        EXPECT_DOUBLE_EQ(pa.x, pb.x) << a;
        EXPECT_DOUBLE_EQ(pa.y, pb.y) << a;
    };
    const std::string ref = "Map Reference Latitude: 40\nMap Reference Longitude: -100\n";
    // The ellipsoidal cylindrical equal-area takes the sphere form's default parallel.
    same_forward(
        desc("Cylindrical Equal-Area Ellipsoid", ref),
        desc("Cylindrical Equal-Area Ellipsoid", ref + "Map Second Reference Latitude: 30\n"), 50,
        -80);
    // A conic with one standard parallel given is the one-parallel cone.
    same_forward(
        desc("Lambert Conformal Conic Ellipsoid", ref),
        desc("Lambert Conformal Conic Ellipsoid", ref + "Map Second Reference Latitude: 40\n"), 50,
        -80);
    // Giving only the reference latitude must match giving the same latitude again as the second
    // parallel.
    same_forward(desc("Albers Conic", ref),
                 desc("Albers Conic", ref + "Map Second Reference Latitude: 40\n"), 50, -80);
    // With the map origin given in x/y, the conics' latitude of origin is the reference latitude.
    for (const char *conic :
         {"Lambert Conformal Conic Ellipsoid", "Albers Conic", "Albers Conic Ellipsoid"}) {
        // A second parallel at 55 makes these true two-parallel cones, so the comparison isolates
        // the origin-latitude default.
        const std::string two = ref + "Map Second Reference Latitude: 55\n";
        same_forward(desc(conic, two + "Map Origin X: 0\nMap Origin Y: 0\n"),
                     desc(conic, two + "Map Origin Latitude: 40\n"), 50, -80);
    }
    Map cea = make_map(desc("Cylindrical Equal-Area Ellipsoid", ref));
    // The default standard parallels are checked directly through `lat1`: 30 for the ellipsoidal
    // cylindrical equal-area and 0 for the cylindrical equidistant.
    EXPECT_EQ(cea->lat1, 30.0);
    Map eqc = make_map(desc("Cylindrical Equidistant", ref));
    EXPECT_EQ(eqc->lat1, 0.0);
}

// With eccentricity 0 the ellipsoidal transverse Mercator must match the sphere bit for bit, which
// is why EXPECT_EQ is used. `map_radius` must already include the 0.9996 centre scale.
TEST(Projections, TransverseMercatorEllipsoidWithoutFlatteningIsTheSphere)
{
    const std::string keys = "Map Reference Latitude: 10\nMap Reference Longitude: 15\nMap Center "
                             "Scale: 0.9996\nMap Equatorial Radius: 6371\n";
    Map ell = make_map(desc("Transverse Mercator Ellipsoid", keys + "Map Eccentricity: 0\n"));
    Map sph = make_map(desc("Transverse Mercator", keys));
    ASSERT_TRUE(ell && sph);
    EXPECT_EQ(ell->map_radius, 6371.0 * 0.9996);
    for (auto [lat, lon] : {std::pair{0.0, 15.0}, {40.0, 20.0}, {-30.0, 5.0}}) {
        XY a = fwd(ell, lat, lon), b = fwd(sph, lat, lon);
        EXPECT_EQ(a.status, 0);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
    }
    // Its far point fails the same way as the sphere's.
    EXPECT_EQ(fwd(ell, 0, 105).status, -1);
}

// The spherical transverse Mercator on an Earth-sized sphere in metres: points near the
// equator against the textbook formulas worked in long double, and round trips both ways, to
// the millimetre. The description without flattening takes the same road.
TEST(Projections, SphericalTransverseMercatorToTheMillimetre)
{
    // The reference values are computed in long double with the centre scale folded into R, so
    // their own rounding stays far below the 1 mm tolerance.
    constexpr long double R = 6371228.0L * 0.9996L,
                          Dl = 3.14159265358979323846264338327950288L / 180.0L;
    const std::string keys =
        "Map Reference Longitude: 15\nMap Center Scale: 0.9996\nMap Equatorial Radius: 6371228\n"
        "Map False Easting: 500000\nMap False Northing: 100\n";
    // `lat0` is the reference latitude; its arc R * lat0 is subtracted from the expected y, so the
    // 10N setup shifts y.
    struct Setup {
        const char *what;
        std::string text;
        double lat0;
    };
    const Setup setups[] = {
        {"sphere", desc("Transverse Mercator", "Map Reference Latitude: 0\n" + keys), 0.0},
        {"sphere, origin at 10N",
         desc("Transverse Mercator", "Map Reference Latitude: 10\n" + keys), 10.0},
        {"ellipsoid without flattening",
         desc("Transverse Mercator Ellipsoid",
              "Map Reference Latitude: 0\nMap Eccentricity: 0\n" + keys),
         0.0},
    };
    // The latitudes go down to 1e-9 degrees to exercise the equator closely, and the longitude
    // offsets reach 85 degrees from the central meridian.
    const double lats[] = {0.0, 1e-9, -1e-7, 1e-5, -0.001, 0.01, -0.1, 0.5};
    const double offsets[] = {1e-6, 0.001, -0.5, 1.0, -3.0, 6.0, 10.0, -30.0, 60.0, -85.0};
    for (const Setup &s : setups) {
        Map m = make_map(s.text);
        ASSERT_TRUE(m) << s.what;
        for (double lat : lats) {
            for (double dl : offsets) {
                SCOPED_TRACE(testing::Message() << s.what << " at " << lat << ", 15 + " << dl);
                const long double phi = lat * Dl, lam = dl * Dl, b = std::cos(phi) * std::sin(lam);
                const long double x = 500000.0L + R * 0.5L * std::log((1.0L + b) / (1.0L - b));
                const long double y =
                    100.0L + R * (std::atan(std::tan(phi) / std::cos(lam)) - s.lat0 * Dl);
                XY p = fwd(m, lat, 15.0 + dl);
                ASSERT_EQ(p.status, 0);
                EXPECT_NEAR(p.x, double(x), 1e-3);
                EXPECT_NEAR(p.y, double(y), 1e-3);
                XY back = inv(m, p.x, p.y);
                ASSERT_EQ(back.status, 0);
                // Angular errors are turned into metres: Dl * R metres per degree of latitude,
                // times cos(lat) for longitude. The 1e-3 bound is therefore one millimetre on the
                // ground.
                EXPECT_NEAR((back.x - lat) * double(Dl * R), 0.0, 1e-3);
                EXPECT_NEAR((back.y - (15.0 + dl)) * double(Dl * R) * std::cos(lat * double(Dl)),
                            0.0, 1e-3);
            }
        }
        // Map points to latitude/longitude and back, near the central meridian and the equator
        // and far from both.
        for (double x :
             {500000.0, 500000.001, 499999.0, 520000.0, 300000.0, 2500000.0, -4000000.0}) {
            // The grid includes map points far from the meridian and the equator. Each must invert
            // with status 0 and project back to itself within a millimetre.
            for (double y : {100.0, 100.0005, 99.0, 1000.0, -50000.0, 3000000.0, -7000000.0}) {
                SCOPED_TRACE(testing::Message() << s.what << " at x " << x << ", y " << y);
                XY ll = inv(m, x, y);
                ASSERT_EQ(ll.status, 0);
                XY p = fwd(m, ll.x, ll.y);
                ASSERT_EQ(p.status, 0);
                EXPECT_NEAR(p.x, x, 1e-3);
                EXPECT_NEAR(p.y, y, 1e-3);
            }
        }
    }
}

// The expected zones follow zone = floor((lon + 180) / 6) + 1, negative in the southern
// hemisphere, with central meridian 6 |zone| - 183. For 18.4E this gives floor(198.4 / 6) + 1 = 34
// and 6 * 34 - 183 = 21.
TEST(Projections, UtmZones)
{
    Map cape =
        make_map(desc("UTM", "Map Reference Latitude: -33.9\nMap Reference Longitude: 18.4\n"));
    ASSERT_TRUE(cape);
    EXPECT_EQ(cape->utm_zone, -34);
    EXPECT_EQ(cape->lon0, 21.0);
    EXPECT_EQ(cape->lat0, 0.0);
    EXPECT_EQ(cape->false_easting, 500000.0);
    EXPECT_EQ(cape->false_northing, 10000000.0);
    EXPECT_EQ(cape->origin_lat, 0.0);
    EXPECT_EQ(cape->origin_lon, 21.0);

    struct Zone {
        const char *keys;
        int zone;
        double lon0;
    } zones[] = {
        {"Map Reference Latitude: 10\nMap Reference Longitude: 200\n", 4, -159},  // 200 is 160W
        {"Map Reference Latitude: 10\nMap Reference Longitude: 180\n", 1, -177},
        {"Map Reference Latitude: 10\nMap Reference Longitude: -180\n", 1, -177},
        {"Map Reference Latitude: 10\nMap Reference Longitude: 179.9\n", 60, 177},
        {"Map Reference Latitude: 10\nMap Reference Longitude: -190\n", 59, 171},  // 190W is 170E
        {"Map UTM Zone: 33\n", 33, 15},
        {"Map UTM Zone: -60\n", -60, 177},
    };
    for (const Zone &z : zones) {
        Map m = make_map(desc("UTM", z.keys));
        ASSERT_TRUE(m) << z.keys;
        EXPECT_EQ(m->utm_zone, z.zone) << z.keys;
        EXPECT_EQ(m->lon0, z.lon0) << z.keys;
        // Only negative, southern zones get the 10,000,000 false northing.
        EXPECT_EQ(m->false_northing, z.zone < 0 ? 10000000.0 : 0.0) << z.keys;
    }

    {
        StderrCapture cap;
        // Zones outside -60..60 must fail with this exact message.
        EXPECT_FALSE(make_map(desc("UTM", "Map UTM Zone: 61\n")));
        EXPECT_EQ(cap.take(), "mapx: UTM zone must be in the range -60 to 60: utm_zone = 61\n");
    }
    {
        StderrCapture cap;
        // With no zone given, both reference latitude and longitude are required; a latitude alone
        // fails with this two-line message.
        EXPECT_FALSE(make_map(desc("UTM", "Map Reference Latitude: 10\n")));
        EXPECT_EQ(cap.take(), "mapx: map reference latitude and longitude must be specified\n"
                              "      if utm_zone is 0.\n");
    }

    // UTM is the ellipsoidal transverse Mercator of its zone with the UTM false origin.
    Map utm = make_map(desc("UTM", "Map UTM Zone: -18\n" + kClarke));
    Map tm = make_map(
        desc("Transverse Mercator Ellipsoid",
             "Map Reference Latitude: 0\nMap Reference Longitude: -75\nMap Center Scale: 0.9996\n"
                 + kClarke));
    ASSERT_TRUE(utm && tm);
    XY u = fwd(utm, -40.5, -73.5), t = fwd(tm, -40.5, -73.5);
    EXPECT_NEAR(u.x, t.x + 500000.0, 1e-6);
    EXPECT_NEAR(u.y, t.y + 10000000.0, 1e-6);
    EXPECT_NEAR(t.x, 127106.5, 0.05);  // the manual's example, mirrored south
    EXPECT_NEAR(t.y, -4484124.4, 0.05);
}

// The wrappers report a math error through errno, but only one raised during the conversion
// itself; a value left over from earlier must not fail the call.
TEST(Projections, ConversionStatusFollowsErrno)
{
    Map m = make_map(desc("Sinusoidal", "Map Reference Latitude: 0\nMap Reference Longitude: 0\n"));
    ASSERT_TRUE(m);
    // A stale error indicator from elsewhere does not fail a good conversion.
    errno = EDOM;
    double x = 0, y = 0;
    EXPECT_EQ(forward_xy_mapx(m.get(), 10, 10, &x, &y), 0);
    errno = ERANGE;
    // The inputs are passed by value, so writing the results back into x and y is allowed.
    EXPECT_EQ(inverse_xy_mapx(m.get(), x, y, &x, &y), 0);

    // A forward operation that meets a math error reports it through errno.
    m->forward = [](mapx_record *, double, double, double *px, double *py) {
        *px = std::log(-1.0);
        *py = 0.0;
        errno = EDOM;
        return 0;
    };
    EXPECT_EQ(forward_xy_mapx(m.get(), 10, 10, &x, &y), -1);
    double u = 0, v = 0;
    EXPECT_EQ(forward_mapx(m.get(), 10, 10, &u, &v), -1);
}

// --- integerized sinusoidal ---------------------------------------------------------------

TEST(IntegerizedSinusoidal, GridAnchors)
{
    // The cell size is pi R / nzone, so the 21600 rows span pole to pole and each pole must map to
    // y = +/- R pi / 2.
    const double R = 6371007.181;
    isin_grid *g = Isin_for_init(R, 0.0, 21600, 1);
    ASSERT_NE(g, nullptr);
    EXPECT_NEAR(g->cell, 926.6254331, 1e-6);
    EXPECT_DOUBLE_EQ(g->cell, kPi * R / 21600);

    double x = 0, y = 0;
    ASSERT_EQ(Isin_fwd(g, 90, 0, &x, &y), 0);
    EXPECT_DOUBLE_EQ(y, R * kPi / 2);
    ASSERT_EQ(Isin_fwd(g, -90, 0, &x, &y), 0);
    EXPECT_DOUBLE_EQ(y, -R * kPi / 2);

    // Every row holds a whole number of cells; at the row centres x stays within one
    // cell of the plain sinusoidal.
    for (double lat : {-89.99583333333333, -60.00416666666667, -0.004166666666666667,
                       0.004166666666666667, 30.004166666666666, 75.00416666666666}) {
        for (double lon : {-179.0, -90.0, -1.0, 0.0, 45.0, 179.9}) {
            ASSERT_EQ(Isin_fwd(g, lat, lon, &x, &y), 0);
            const double sinusoidal = R * lon * D * std::cos(lat * D);
            EXPECT_LE(std::fabs(x - sinusoidal), g->cell) << lat << "," << lon;
        }
    }
    // The equator rows hold 2 x nzone cells (their cosine rounds to 1), as wide as the
    // equator itself.
    EXPECT_EQ(g->rows.back().ncol, 43200);
    EXPECT_EQ(g->rows.front().ncol, 3);
    Isin_for_free(g);
}

// For odd-width rows, the `justify` argument decides the layout: 0 and 1 keep 3 columns and put
// the central meridian half a cell east or west, while 2 gives 2 columns centred on it.
TEST(IntegerizedSinusoidal, JustifyRuleForOddRows)
{
    // nzone 2: one row per hemisphere centred on 45 degrees, 2 x 2 x cos 45 = 2.83 -> 3 columns.
    const double R = 1.0;
    // With R = 1 and nzone 2, one cell is pi / 2.
    const double cell = kPi / 2;
    struct Case {
        int justify;
        long ncol;
        double x_at_centre;  // x of the central meridian, in cells
    } cases[] = {{0, 3, 0.5}, {1, 3, -0.5}, {2, 2, 0.0}};
    for (const Case &c : cases) {
        isin_grid *g = Isin_for_init(R, 0.0, 2, c.justify);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->rows[0].ncol, c.ncol) << c.justify;
        double x = 0, y = 0;
        ASSERT_EQ(Isin_fwd(g, 45, 0, &x, &y), 0);
        EXPECT_NEAR(x / cell, c.x_at_centre, 1e-12) << c.justify;
        // The row spans its whole number of cells from the antimeridian west to east.
        double west = 0, east = 0;
        Isin_fwd(g, 45, -180, &west, &y);
        // The east end stops just short of 180, so the span from -180 measures the row's full
        // width of `ncol` cells.
        Isin_fwd(g, 45, 179.999999999, &east, &y);
        EXPECT_NEAR((east - west) / cell, static_cast<double>(c.ncol), 1e-9) << c.justify;
        Isin_for_free(g);
    }
}

TEST(IntegerizedSinusoidal, RoundTripsAndBadParameters)
{
    // Uses a non-zero central meridian (-30) and 86400 rows. The loop steps of 11.9 and 23.3
    // degrees scatter the points off the row and column boundaries.
    isin_grid *g = Isin_for_init(6371007.181, -30.0, 86400, 1);
    ASSERT_NE(g, nullptr);
    for (double lat = -89.5; lat <= 89.5; lat += 11.9) {
        for (double lon = -179.5; lon <= 179.5; lon += 23.3) {
            double x = 0, y = 0, la = 0, lo = 0;
            ASSERT_EQ(Isin_fwd(g, lat, lon, &x, &y), 0);
            ASSERT_EQ(Isin_inv(g, x, y, &la, &lo), 0);
            EXPECT_NEAR(la, lat, 1e-9);
            EXPECT_NEAR(lo, lon, 1e-9);
        }
    }
    double la = 0, lo = 0;
    // y = 2R is beyond the pole at pi R / 2, about 1.571R. x = 3.5R is beyond the widest half-row,
    // pi R, about 3.142R.
    EXPECT_NE(Isin_inv(g, 0.0, 6371007.181 * 2.0, &la, &lo), 0);  // beyond the pole
    EXPECT_NE(Isin_inv(g, 6371007.181 * 3.5, 0.0, &la, &lo), 0);  // beyond the row's end
    Isin_for_free(g);

    struct Bad {
        double radius;
        long nzone;
        int justify;
    } bad[] = {{0.0, 86400, 1},
               {NAN, 86400, 1},
               {1.0, 3, 1},
               {1.0, 0, 1},
               {1.0, 86400, 3},
               {1.0, -2, 1},
               {1.0, ISIN_MAX_NZONE + 2, 1}};
    for (const Bad &b : bad) {
        StderrCapture cap;
        EXPECT_EQ(Isin_for_init(b.radius, 0.0, b.nzone, b.justify), nullptr);
        std::string err = cap.take();
        // `rfind` at position 0 returns 0 only when the message starts with the prefix.
        EXPECT_EQ(err.rfind("Isin_for_init: ", 0), 0u) << err;
    }
}

TEST(IntegerizedSinusoidal, ThroughTheHandle)
{
    // ISIN binds through the description with the default radius. The scale of 4 must leave the
    // grid in metres, while the false easting of 1000 is still added once.
    Map m =
        make_map(desc("ISIN", "Map ISin NZone: 21600\nMap False Easting: 1000\nMap Scale: 4\n"));
    ASSERT_TRUE(m);
    ASSERT_NE(m->isin_table, nullptr);
    EXPECT_EQ(m->equatorial_radius, 6371007.181);
    // This row has an even column count, so the central meridian sits on a cell edge at x = 0 and
    // only the false easting remains. Here y = R phi.
    XY p = fwd(m, 0.0041666666666666, 0.0);  // first row north of the equator, even column count
    ASSERT_EQ(p.status, 0);
    EXPECT_NEAR(p.x, 1000.0, 1e-6);  // shifted once, and in metres whatever the scale
    EXPECT_NEAR(p.y, 6371007.181 * 0.0041666666666666 * D, 1e-6);

    StderrCapture cap;
    // An odd row count fails in `Isin_for_init`, and its message passes through to stderr.
    EXPECT_FALSE(make_map(desc("ISIN", "Map ISin NZone: 7\n")));
    std::string err = cap.take();
    EXPECT_EQ(err.rfind("Isin_for_init: ", 0), 0u) << err;
}

}  // namespace
