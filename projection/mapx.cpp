// The map handle: built from a description file or text, brought in line with its fields,
// and its conversions between latitude/longitude and map coordinates.
#include "projection/mapx.h"

#include <cerrno>
#include <cmath>
#include <new>
#include <optional>

#include "projection/cnum.h"
#include "projection/keyval.h"
#include "projection/projections.h"
#include "projection/search_path.h"

using tv::cnum::eprintf;
using tv::cnum::report_errno;

std::int32_t mapx_verbose = 0;

namespace {

constexpr double kPi = 3.14159265358979323846;

void print_unknown_projection(const std::string &name)
{
    eprintf("mapx: unknown projection %s\n", name.c_str());
    eprintf("valid types are:\n");
    // Listed by name, not in binding order.
    static const char *const kValidTypes[] = {"ALBERSCONICEQUALAREA",
                                              "ALBERSCONICEQUALAREAELLIPSOID",
                                              "AZIMUTHALEQUALAREA",
                                              "AZIMUTHALEQUALAREAELLIPSOID",
                                              "CYLINDRICALEQUALAREA",
                                              "CYLINDRICALEQUALAREAELLIPSOID",
                                              "CYLINDRICALEQUIDISTANT",
                                              "INTEGERIZEDSINUSOIDAL",
                                              "INTERUPTEDHOMOLOSINEEQUALAREA",
                                              "LAMBERTCONICCONFORMALELLIPSOID",
                                              "MERCATOR",
                                              "MOLLWEIDE",
                                              "ORTHOGRAPHIC",
                                              "POLARSTEREOGRAPHIC",
                                              "POLARSTEREOGRAPHICELLIPSOID",
                                              "SINUSOIDAL",
                                              "TRANSVERSEMERCATOR",
                                              "TRANSVERSEMERCATORELLIPSOID",
                                              "UNIVERSALTRANSVERSEMERCATOR"};
    // The outer loop over the names sets the printing order, and the inner loop prints each name's
    // display form from the bindings; a name without a binding prints nothing.
    for (const char *type : kValidTypes) {
        for (const mapx_projection &p : mapx_projections) {
            if (std::string_view(p.name) == type)
                eprintf("%s\n", p.display);
        }
    }
}

}  // namespace

double mapx_normalize_lon(double lon)
{
    // Values already in -180..180, and infinities or NaN, pass unchanged.
    if (!std::isfinite(lon) || (lon >= -180.0 && lon <= 180.0))
        return lon;
    // fmod is exact, so this matches adding or subtracting 360 until the value is in
    // range, without looping.
    lon = std::fmod(lon, 360.0);
    // fmod keeps the sign: 540 gives 180, which stays; 370 gives 10; -190 stays -190 and becomes
    // 170.
    if (lon > 180.0)
        lon -= 360.0;
    if (lon < -180.0)
        lon += 360.0;
    return lon;
}

// --- the handle -----------------------------------------------------------------------

mapx_handle new_mapx(std::string_view text, int quiet)
{
    mapx_record *map = new (std::nothrow) mapx_record;
    if (map == nullptr) {
        errno = ENOMEM;
        report_errno("new_mapx");
        return nullptr;
    }
    if (!read_mpp_keys(map, text)) {
        close_mapx(map);
        return nullptr;
    }
    // The first binding whose name equals projection_name supplies init, forward and inverse; when
    // none matches, init is tested for null below.
    for (const mapx_projection &p : mapx_projections) {
        if (map->projection_name == p.name) {
            map->init = p.init;
            map->forward = p.forward;
            map->inverse = p.inverse;
            break;
        }
    }
    if (map->init == nullptr) {
        if (!quiet)
            print_unknown_projection(map->projection_name);
        close_mapx(map);
        return nullptr;
    }
    // Any failure in reinit_mapx discards the whole handle through close_mapx, which also releases
    // what init may have set up.
    if (reinit_mapx(map) != 0) {
        close_mapx(map);
        return nullptr;
    }
    return map;
}

int reinit_mapx(mapx_handle map)
{
    if (map == nullptr || map->init == nullptr)
        return -1;
    // Bounds may run from -180 up to 360, so a map reaching across the antimeridian can be written
    // as 170..190.
    const bool west_ok = map->west >= -180.0 && map->west <= 360.0;
    const bool east_ok = map->east >= -180.0 && map->east <= 360.0;
    if (!west_ok || !east_ok) {
        eprintf("mapx: illegal bounds: west=%lf, east=%lf\n", map->west, map->east);
        eprintf("           should be >= -180 and <= 360\n");
        return -1;
    }
    if (std::fabs(map->east - map->west) > 360.0) {
        eprintf("mapx: illegal bounds: west=%lf, east=%lf\n", map->west, map->east);
        eprintf("           bounds cannot span > 360 degrees.\n");
        return -1;
    }
    // When both bounds lie beyond 180, they shift down together: 190..200 becomes -170..-160,
    // which does not cross 180.
    if (map->west > 180.0 && map->east > 180.0) {
        map->west -= 360.0;
        map->east -= 360.0;
    }
    // This is decided before normalizing: 170..190 sets it because east > 180, after which east
    // becomes -170; 170..-170 sets it because west > east.
    map->crosses_180 = (map->west > map->east || map->east > 180.0) ? 1 : 0;
    map->east = mapx_normalize_lon(map->east);
    map->west = mapx_normalize_lon(map->west);

    map->eccentricity_squared = map->eccentricity * map->eccentricity;
    map->e4 = map->eccentricity_squared * map->eccentricity_squared;
    map->e6 = map->e4 * map->eccentricity_squared;
    map->e8 = map->e4 * map->e4;
    // The polar radius is the semi-minor axis, a x sqrt(1 - e²).
    map->polar_radius = map->equatorial_radius * std::sqrt(1.0 - map->eccentricity_squared);
    map->map_radius = map->equatorial_radius / map->scale;

    // A zero scale or a radius that is no number would build a handle that converts
    // nothing at all.
    if (map->scale == 0.0 || !std::isfinite(map->scale) || !std::isfinite(map->equatorial_radius)
        || !std::isfinite(map->map_radius)) {
        return -1;
    }

    // The state of an earlier init is released first, so reinit_mapx can be called again after
    // fields change.
    mapx_release_projection(map);
    if (map->init(map) != 0)
        return -1;

    // Rotation is given in degrees; forward_mapx applies this matrix to (x, y), and inverse_mapx
    // applies its transpose, which undoes a rotation.
    const double r = kPi * map->rotation / 180.0;
    map->t00 = std::cos(r);
    map->t01 = std::sin(r);
    map->t10 = -std::sin(r);
    map->t11 = std::cos(r);

    // An x0 still holding KEYVAL_NOT_GIVEN means the description set no origin, so it is computed
    // from the origin latitude and longitude; this must follow init because forward needs the
    // projection's state.
    if (map->x0 == KEYVAL_NOT_GIVEN) {
        forward_xy_mapx(map, map->origin_lat, map->origin_lon, &map->x0, &map->y0);
    }
    // The origin in rotated coordinates; forward_mapx subtracts it so that the origin maps to u =
    // v = 0.
    map->origin_u = map->t00 * map->x0 + map->t01 * map->y0;
    map->origin_v = map->t10 * map->x0 + map->t11 * map->y0;
    return 0;
}

void close_mapx(mapx_handle map)
{
    if (map == nullptr)
        return;
    // The handle owns the file that init_mapx stored in it, so it is closed here along with the
    // projection state.
    mapx_release_projection(map);
    if (map->mpp_file)
        std::fclose(map->mpp_file);
    delete map;
}

mapx_handle init_mapx(const char *path)
{
    std::string filename;
    std::FILE *fp = nullptr;
    mapx_handle map = nullptr;
    auto fail = [&]() -> mapx_handle {
        eprintf("init_mapx: error reading map projection parameters file\n");
        if (fp)
            std::fclose(fp);
        return nullptr;
    };

    if (path == nullptr) {
        errno = EINVAL;
        report_errno("init_mapx");
        return fail();
    }
    filename = path;
    // filename, found through the PATHMPP search, is the name kept in the handle on success.
    fp = search_path_fopen(filename, "PATHMPP", "r");
    if (fp == nullptr) {
        report_errno(path);
        return fail();
    }
    // Length 0 loads the whole file; the stream stays open, is kept in the handle on success and
    // closed by fail otherwise.
    std::optional<std::string> label = get_label_keyval(filename.c_str(), fp, 0);
    if (!label)
        return fail();
    map = new_mapx(*label, 0);
    if (map == nullptr)
        return fail();
    map->mpp_filename = std::move(filename);
    map->mpp_file = fp;
    return map;
}

int forward_xy_mapx(mapx_handle map, double lat, double lon, double *x, double *y)
{
    if (map == nullptr || map->forward == nullptr)
        return -1;
    // errno is cleared so that a math error raised inside the projection function makes the result
    // -1 even when the function itself returned 0.
    errno = 0;
    int status = map->forward(map, lat, lon, x, y);
    return errno != 0 ? -1 : status;
}

int inverse_xy_mapx(mapx_handle map, double x, double y, double *lat, double *lon)
{
    if (map == nullptr || map->inverse == nullptr)
        return -1;
    errno = 0;
    int status = map->inverse(map, x, y, lat, lon);
    return errno != 0 ? -1 : status;
}

int forward_mapx(mapx_handle map, double lat, double lon, double *u, double *v)
{
    if (map == nullptr || map->forward == nullptr)
        return -1;
    double x = 0.0, y = 0.0;
    errno = 0;
    // u and v are written even when the projection failed; only the returned status says whether
    // they hold a result.
    int status = map->forward(map, lat, lon, &x, &y);
    *u = map->t00 * x + map->t01 * y - map->origin_u;
    *v = map->t10 * x + map->t11 * y - map->origin_v;
    return errno != 0 ? -1 : status;
}

int inverse_mapx(mapx_handle map, double u, double v, double *lat, double *lon)
{
    if (map == nullptr || map->inverse == nullptr)
        return -1;
    const double uu = u + map->origin_u;
    const double vv = v + map->origin_v;
    // The origin is added back first, then the transpose of the forward rotation turns (u, v) into
    // projection x and y.
    const double x = map->t00 * uu - map->t01 * vv;
    const double y = -map->t10 * uu + map->t11 * vv;
    errno = 0;
    int status = map->inverse(map, x, y, lat, lon);
    return errno != 0 ? -1 : status;
}

int within_mapx(mapx_handle map, double lat, double lon)
{
    if (map == nullptr)
        return 0;
    // NaN fails every comparison and would slip past the range test, so it is tested on its own.
    if (std::isnan(lat) || std::isnan(lon) || lat < map->south || lat > map->north)
        return 0;
    if (!std::isfinite(lon))
        return 0;
    lon = mapx_normalize_lon(lon);
    // For a map that crosses 180, inside means at or east of west, or at or west of east: west 170
    // and east -170 accept 175 and -175 and reject 0.
    if (map->crosses_180)
        return (lon <= map->east || lon >= map->west) ? 1 : 0;
    return (lon >= map->west && lon <= map->east) ? 1 : 0;
}
