// Projection inits, forward and inverse operations. The standard projections are
// computed by PROJ, but for the sphere's transverse Mercator, worked here in closed form;
// what is ours are the parameter defaults, the checks, the statuses and the messages
// around it. The integerized sinusoidal grid lives in isin.cpp.
#include "projection/projections.h"

#include <proj.h>

#include <cerrno>
#include <cmath>
#include <string>

#include "projection/cnum.h"
#include "projection/isin.h"
#include "projection/keyval.h"

using tv::cnum::eprintf;
using tv::cnum::format_double;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kNotGiven = 999.0;

void silent_log(void *, int, const char *) {}

const char *display_of(const mapx_record *map);

// Builds the map's PROJ object from a "+proj=..." text; the previous one goes.
int set_proj(mapx_record *map, const std::string &definition)
{
    if (map->proj) {
        proj_destroy(map->proj);
        map->proj = nullptr;
    }
    if (map->proj_ctx == nullptr) {
        map->proj_ctx = proj_context_create();
        if (map->proj_ctx == nullptr) {
            eprintf("mapx: %s: cannot set up the projection\n", display_of(map));
            return -1;
        }
        proj_log_func(map->proj_ctx, nullptr, silent_log);
        proj_log_level(map->proj_ctx, PJ_LOG_NONE);
    }
    int saved = errno;
    map->proj = proj_create(map->proj_ctx, definition.c_str());
    if (map->proj == nullptr) {
        int err = proj_context_errno(map->proj_ctx);
        eprintf("mapx: %s: parameters rejected: %s\n", display_of(map),
                proj_context_errno_string(map->proj_ctx, err));
        errno = saved;
        return -1;
    }
    errno = saved;
    return 0;
}

struct proj_text {
    std::string s;
    proj_text &operator()(const char *key, double value)
    {
        s += " +";
        s += key;
        s += '=';
        s += format_double(value);
        return *this;
    }
};

// PROJ works on the size of the radius, without false origin; the sign of the map
// scale (a mirrored map) and the false easting and northing are applied around it in
// proj_forward and proj_inverse.
double radius_sign(const mapx_record *map)
{
    return map->map_radius < 0.0 ? -1.0 : 1.0;
}

// "+proj=NAME" on the sphere of radius map_radius.
proj_text sphere(const mapx_record *map, const char *proj)
{
    proj_text t{std::string("+proj=") + proj};
    t("R", std::fabs(map->map_radius));
    return t;
}

// The same on the map's ellipsoid (semi-major axis map_radius).
proj_text ellipsoid(const mapx_record *map, const char *proj)
{
    proj_text t{std::string("+proj=") + proj};
    t("a", std::fabs(map->map_radius))("es", map->eccentricity * map->eccentricity);
    return t;
}

bool ellipsoid_usable(const mapx_record *map)
{
    if (std::isfinite(map->eccentricity) && std::fabs(map->eccentricity) < 1.0)
        return true;
    eprintf("mapx: %s: eccentricity must be below 1: %f\n", display_of(map), map->eccentricity);
    return false;
}

int proj_forward(mapx_record *map, double lat, double lon, double *x, double *y)
{
    if (!std::isfinite(lat) || !std::isfinite(lon))
        return -1;
    PJ_COORD in = proj_coord(mapx_normalize_lon(lon) * kDeg, lat * kDeg, 0.0, 0.0);
    PJ_COORD out = proj_trans(map->proj, PJ_FWD, in);
    if (proj_errno(map->proj) != 0 || !std::isfinite(out.xy.x) || !std::isfinite(out.xy.y)) {
        proj_errno_reset(map->proj);
        return -1;
    }
    const double sign = radius_sign(map);
    *x = sign * out.xy.x + map->false_easting;
    *y = sign * out.xy.y + map->false_northing;
    return 0;
}

int proj_inverse(mapx_record *map, double x, double y, double *lat, double *lon)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return -1;
    const double sign = radius_sign(map);
    PJ_COORD in =
        proj_coord(sign * (x - map->false_easting), sign * (y - map->false_northing), 0.0, 0.0);
    PJ_COORD out = proj_trans(map->proj, PJ_INV, in);
    if (proj_errno(map->proj) != 0 || !std::isfinite(out.lp.lam) || !std::isfinite(out.lp.phi)) {
        proj_errno_reset(map->proj);
        return -1;
    }
    *lat = out.lp.phi / kDeg;
    *lon = mapx_normalize_lon(out.lp.lam / kDeg);
    return 0;
}

// --- sphere forms -------------------------------------------------------------------

int init_azimuthal_equal_area(mapx_record *map)
{
    return set_proj(map, sphere(map, "laea")("lat_0", map->lat0)("lon_0", map->lon0).s);
}

int init_cylindrical_equal_area(mapx_record *map)
{
    if (map->lat1 == kNotGiven)
        map->lat1 = 30.0;
    return set_proj(map, sphere(map, "cea")("lat_ts", map->lat1)("lon_0", map->lon0).s);
}

int init_mercator(mapx_record *map)
{
    if (map->lat1 == kNotGiven)
        map->lat1 = 30.0;
    return set_proj(map, sphere(map, "merc")("lat_ts", map->lat1)("lon_0", map->lon0).s);
}

int init_mollweide(mapx_record *map)
{
    return set_proj(map, sphere(map, "moll")("lon_0", map->lon0).s);
}

int init_orthographic(mapx_record *map)
{
    return set_proj(map, sphere(map, "ortho")("lat_0", map->lat0)("lon_0", map->lon0).s);
}

// The far hemisphere does not show.
int orthographic(mapx_record *map, double lat, double lon, double *x, double *y)
{
    if (!std::isfinite(lat) || !std::isfinite(lon))
        return -1;
    const double phi = lat * kDeg, phi0 = map->lat0 * kDeg;
    const double dlam = (lon - map->lon0) * kDeg;
    const double cos_c =
        std::sin(phi0) * std::sin(phi) + std::cos(phi0) * std::cos(phi) * std::cos(dlam);
    if (cos_c < 0.0)
        return -1;
    return proj_forward(map, lat, lon, x, y);
}

int init_sinusoidal(mapx_record *map)
{
    return set_proj(map, sphere(map, "sinu")("lon_0", map->lon0).s);
}

int init_cylindrical_equidistant(mapx_record *map)
{
    if (map->lat1 == kNotGiven)
        map->lat1 = 0.0;
    return set_proj(map, sphere(map, "eqc")("lat_ts", map->lat1)("lon_0", map->lon0).s);
}

bool polar_aspect(const mapx_record *map)
{
    if (map->lat0 == 90.0 || map->lat0 == -90.0)
        return true;
    eprintf("mapx: only polar aspects allowed: lat0 = %7.2f\n", map->lat0);
    return false;
}

int init_polar_stereographic(mapx_record *map)
{
    if (!polar_aspect(map))
        return -1;
    if (map->lat1 == kNotGiven)
        map->lat1 = map->lat0;
    return set_proj(
        map, sphere(map, "stere")("lat_0", map->lat0)("lat_ts", map->lat1)("lon_0", map->lon0).s);
}

int init_interupted_homolosine_equal_area(mapx_record *map)
{
    return set_proj(map, sphere(map, "igh").s);
}

// Conics: one standard parallel when the second is not given; the latitude of origin
// falls back to the first standard parallel when the description gives none.
void conic_defaults(mapx_record *map)
{
    if (map->lat1 == kNotGiven)
        map->lat1 = map->lat0;
    if (map->origin_lat == kNotGiven)
        map->origin_lat = map->lat0;
}

int init_albers_conic_equal_area(mapx_record *map)
{
    conic_defaults(map);
    return set_proj(map, sphere(map, "aea")("lat_1", map->lat0)("lat_2", map->lat1)(
                             "lat_0", map->origin_lat)("lon_0", map->lon0)
                             .s);
}

// The sphere's transverse Mercator is worked here in closed form, forward and inverse: the
// spherical form of PROJ takes y through the arccosine of a value next to 1 near the
// equator, which loses centimetres on an Earth-sized sphere. PROJ still checks the
// parameters, as it does for every other projection.
int init_transverse_mercator(mapx_record *map)
{
    map->map_radius = map->equatorial_radius / map->scale * map->center_scale;
    proj_text t{"+proj=tmerc +approx"};
    t("R", std::fabs(map->map_radius))("k_0", 1.0)("lat_0", map->lat0)("lon_0", map->lon0);
    return set_proj(map, t.s);
}

// x = R atanh(cos(lat) sin(dlon)), y = R (atan2(tan(lat), cos(dlon)) - lat0), with R the
// signed map radius and dlon the longitude from the central meridian.
int transverse_mercator(mapx_record *map, double lat, double lon, double *x, double *y)
{
    if (!std::isfinite(lat) || !std::isfinite(lon))
        return -1;
    double phi = lat * kDeg;
    const double dlam = (mapx_normalize_lon(lon) - map->lon0) * kDeg;
    const double b = std::cos(phi) * std::sin(dlam);
    if (std::fabs(std::fabs(b) - 1.0) < 1e-07) {
        // The two points where the central meridian's great circle meets the equator
        // 90 degrees away go to infinity.
        *x = map->false_easting;
        *y = map->false_northing;
        return -1;
    }
    // Latitudes past a pole by more than rounding are refused, the rest held at the pole.
    if (std::fabs(phi) - kPi / 2 > 1e-12)
        return -1;
    if (std::fabs(phi) > kPi / 2)
        phi = std::copysign(kPi / 2, phi);
    // + 0.0 makes a latitude of -0 a +0, so that the far side of the equator gives y = +pi R
    // whatever the sign of the zero.
    const double along = std::atan2(std::tan(phi) + 0.0, std::cos(dlam));
    *x = map->map_radius * std::atanh(b) + map->false_easting;
    *y = map->map_radius * (along - map->lat0 * kDeg) + map->false_northing;
    return 0;
}

// lat = asin(sin(D) / cosh(x')), lon = lon0 + atan2(sinh(x'), cos(D)), where x' and y' are
// x and y in radius units and D = y' + lat0.
int inverse_transverse_mercator(mapx_record *map, double x, double y, double *lat, double *lon)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return -1;
    const double xr = (x - map->false_easting) / map->map_radius;
    const double d = (y - map->false_northing) / map->map_radius + map->lat0 * kDeg;
    *lat = std::asin(std::sin(d) / std::cosh(xr)) / kDeg;
    *lon = mapx_normalize_lon(map->lon0 + std::atan2(std::sinh(xr), std::cos(d)) / kDeg);
    return 0;
}

// --- ellipsoid forms ----------------------------------------------------------------

int init_polar_stereographic_ellipsoid(mapx_record *map)
{
    if (!polar_aspect(map))
        return -1;
    if (map->lat1 == kNotGiven)
        map->lat1 = map->lat0;
    if (!ellipsoid_usable(map))
        return -1;
    return set_proj(
        map,
        ellipsoid(map, "stere")("lat_0", map->lat0)("lat_ts", map->lat1)("lon_0", map->lon0).s);
}

int init_azimuthal_equal_area_ellipsoid(mapx_record *map)
{
    if (!ellipsoid_usable(map))
        return -1;
    return set_proj(map, ellipsoid(map, "laea")("lat_0", map->lat0)("lon_0", map->lon0).s);
}

int init_cylindrical_equal_area_ellipsoid(mapx_record *map)
{
    if (map->lat1 == kNotGiven)
        map->lat1 = 30.0;
    if (!ellipsoid_usable(map))
        return -1;
    return set_proj(map, ellipsoid(map, "cea")("lat_ts", map->lat1)("lon_0", map->lon0).s);
}

int init_lambert_conic_conformal_ellipsoid(mapx_record *map)
{
    conic_defaults(map);
    if (!ellipsoid_usable(map))
        return -1;
    return set_proj(map, ellipsoid(map, "lcc")("lat_1", map->lat0)("lat_2", map->lat1)(
                             "lat_0", map->origin_lat)("lon_0", map->lon0)
                             .s);
}

int init_albers_conic_equal_area_ellipsoid(mapx_record *map)
{
    conic_defaults(map);
    if (!ellipsoid_usable(map))
        return -1;
    return set_proj(map, ellipsoid(map, "aea")("lat_1", map->lat0)("lat_2", map->lat1)(
                             "lat_0", map->origin_lat)("lon_0", map->lon0)
                             .s);
}

int transverse_mercator_ellipsoid(mapx_record *map, double lat, double lon, double *x, double *y)
{
    return proj_forward(map, lat, lon, x, y);
}

int inverse_transverse_mercator_ellipsoid(mapx_record *map, double x, double y, double *lat,
                                          double *lon)
{
    return proj_inverse(map, x, y, lat, lon);
}

int init_transverse_mercator_ellipsoid(mapx_record *map)
{
    if (map->eccentricity_squared < 1e-05) {
        // Too little flattening for the series: the sphere does the work.
        map->forward = transverse_mercator;
        map->inverse = inverse_transverse_mercator;
        return init_transverse_mercator(map);
    }
    map->forward = transverse_mercator_ellipsoid;
    map->inverse = inverse_transverse_mercator_ellipsoid;
    if (!ellipsoid_usable(map))
        return -1;
    proj_text t{"+proj=tmerc +approx"};
    t("a", std::fabs(map->map_radius))("es", map->eccentricity_squared)("k_0", map->center_scale);
    t("lat_0", map->lat0)("lon_0", map->lon0);
    return set_proj(map, t.s);
}

int init_universal_transverse_mercator(mapx_record *map)
{
    if (map->utm_zone < -60 || map->utm_zone > 60) {
        eprintf("mapx: UTM zone must be in the range -60 to 60: utm_zone = %d\n", map->utm_zone);
        return -1;
    }
    if (map->utm_zone == 0) {
        if (map->lat0 == kNotGiven || map->lon0 == kNotGiven || !std::isfinite(map->lat0)
            || !std::isfinite(map->lon0)) {
            eprintf("mapx: map reference latitude and longitude must be specified\n");
            eprintf("      if utm_zone is 0.\n");
            return -1;
        }
        // Any longitude names its zone: bring it into -180..180 first, then 180 itself
        // belongs to zone 1.
        map->lon0 = mapx_normalize_lon(map->lon0);
        if (map->lon0 >= 180.0)
            map->lon0 -= 360.0;
        const int zone = static_cast<int>((map->lon0 + 180.0) / 6.0 + 1.0);
        map->utm_zone = map->lat0 < 0.0 ? -zone : zone;
    }
    map->lat0 = 0.0;
    map->lon0 = 6.0 * std::abs(map->utm_zone) - 183.0;

    if (map->origin_lat == kNotGiven && map->x0 == KEYVAL_NOT_GIVEN) {
        if (mapx_verbose)
            eprintf("> assuming map origin lat is same as ref. lat %f\n", map->lat0);
        map->origin_lat = map->lat0;
    }
    if (map->origin_lon == kNotGiven && map->x0 == KEYVAL_NOT_GIVEN) {
        if (mapx_verbose)
            eprintf("> assuming map origin lon is same as ref. lon %f\n", map->lon0);
        map->origin_lon = map->lon0;
    }
    if (map->false_easting == KEYVAL_NOT_GIVEN)
        map->false_easting = 500000.0;
    if (map->false_northing == KEYVAL_NOT_GIVEN)
        map->false_northing = map->utm_zone < 0 ? 10000000.0 : 0.0;
    return init_transverse_mercator_ellipsoid(map);
}

// --- integerized sinusoidal -----------------------------------------------------------

int init_integerized_sinusoidal(mapx_record *map)
{
    if (map->isin_table) {
        Isin_for_free(map->isin_table);
        map->isin_table = nullptr;
    }
    map->isin_table =
        Isin_for_init(map->equatorial_radius, map->lon0, map->isin_nzone, map->isin_justify);
    return map->isin_table ? 0 : -1;
}

int integerized_sinusoidal(mapx_record *map, double lat, double lon, double *x, double *y)
{
    double gx = 0.0, gy = 0.0;
    int status = Isin_fwd(map->isin_table, lat, lon, &gx, &gy);
    if (status != 0)
        return status;
    *x = gx + map->false_easting;
    *y = gy + map->false_northing;
    return 0;
}

int inverse_integerized_sinusoidal(mapx_record *map, double x, double y, double *lat, double *lon)
{
    return Isin_inv(map->isin_table, x - map->false_easting, y - map->false_northing, lat, lon);
}

const char *display_of(const mapx_record *map)
{
    for (const mapx_projection &p : mapx_projections) {
        if (map->projection_name == p.name)
            return p.display + 1;  // without the leading blank
    }
    return map->projection_name.c_str();
}

}  // namespace

const std::array<mapx_projection, 19> mapx_projections = {{
    {"AZIMUTHALEQUALAREA", " Azimuthal Equal-Area", init_azimuthal_equal_area, proj_forward,
     proj_inverse},
    {"CYLINDRICALEQUALAREA", " Cylindrical Equal-Area", init_cylindrical_equal_area, proj_forward,
     proj_inverse},
    {"MERCATOR", " Mercator", init_mercator, proj_forward, proj_inverse},
    {"MOLLWEIDE", " Mollweide", init_mollweide, proj_forward, proj_inverse},
    {"ORTHOGRAPHIC", " Orthographic", init_orthographic, orthographic, proj_inverse},
    {"SINUSOIDAL", " Sinusoidal", init_sinusoidal, proj_forward, proj_inverse},
    {"CYLINDRICALEQUIDISTANT", " Cylindrical Equidistant", init_cylindrical_equidistant,
     proj_forward, proj_inverse},
    {"POLARSTEREOGRAPHIC", " Polar Stereographic", init_polar_stereographic, proj_forward,
     proj_inverse},
    {"POLARSTEREOGRAPHICELLIPSOID", " Polar Stereographic Ellipsoid",
     init_polar_stereographic_ellipsoid, proj_forward, proj_inverse},
    {"AZIMUTHALEQUALAREAELLIPSOID", " Azimuthal Equal-Area Ellipsoid",
     init_azimuthal_equal_area_ellipsoid, proj_forward, proj_inverse},
    {"CYLINDRICALEQUALAREAELLIPSOID", " Cylindrical Equal-Area Ellipsoid",
     init_cylindrical_equal_area_ellipsoid, proj_forward, proj_inverse},
    {"LAMBERTCONICCONFORMALELLIPSOID", " Lambert Conic Conformal Ellipsoid",
     init_lambert_conic_conformal_ellipsoid, proj_forward, proj_inverse},
    {"INTERUPTEDHOMOLOSINEEQUALAREA", " Interupted Homolosine Equal-Area",
     init_interupted_homolosine_equal_area, proj_forward, proj_inverse},
    {"ALBERSCONICEQUALAREA", " Albers Conic Equal-Area", init_albers_conic_equal_area, proj_forward,
     proj_inverse},
    {"ALBERSCONICEQUALAREAELLIPSOID", " Albers Conic Equal-Area Ellipsoid",
     init_albers_conic_equal_area_ellipsoid, proj_forward, proj_inverse},
    {"INTEGERIZEDSINUSOIDAL", " Integerized Sinusoidal", init_integerized_sinusoidal,
     integerized_sinusoidal, inverse_integerized_sinusoidal},
    {"TRANSVERSEMERCATOR", " Transverse Mercator", init_transverse_mercator, transverse_mercator,
     inverse_transverse_mercator},
    {"TRANSVERSEMERCATORELLIPSOID", " Transverse Mercator Ellipsoid",
     init_transverse_mercator_ellipsoid, transverse_mercator_ellipsoid,
     inverse_transverse_mercator_ellipsoid},
    {"UNIVERSALTRANSVERSEMERCATOR", " Universal Transverse Mercator",
     init_universal_transverse_mercator, transverse_mercator_ellipsoid,
     inverse_transverse_mercator_ellipsoid},
}};

void mapx_release_projection(mapx_record *map)
{
    if (map->proj) {
        proj_destroy(map->proj);
        map->proj = nullptr;
    }
    if (map->proj_ctx) {
        proj_context_destroy(map->proj_ctx);
        map->proj_ctx = nullptr;
    }
    if (map->isin_table) {
        Isin_for_free(map->isin_table);
        map->isin_table = nullptr;
    }
}
