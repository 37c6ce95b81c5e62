// The map handle: a projection description (".mpp" / ".gpd") read into a record that
// converts latitude/longitude (decimal degrees, north and east positive) to map x/y
// (map units, x right, y up) and back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

struct PJconsts;   // PROJ's PJ
struct pj_ctx;     // PROJ's PJ_CONTEXT
struct isin_grid;  // integerized sinusoidal tables (isin.h)

struct mapx_record;
using mapx_handle = mapx_record *;

using mapx_forward_fn = int (*)(mapx_record *, double lat, double lon, double *x, double *y);
using mapx_inverse_fn = int (*)(mapx_record *, double x, double y, double *lat, double *lon);
using mapx_init_fn = int (*)(mapx_record *);

// Description fields keep the names of their "Map ..." keys. Values that a
// description did not give: 999 (lat1, lon1, origin_lat, origin_lon, eccentricity,
// eccentricity_squared), 0 (the two radii), KEYVAL_NOT_GIVEN (x0, y0, and the UTM
// false easting and northing).
struct mapx_record {
    double lat0 = 0.0;
    double lon0 = 0.0;
    double lat1 = 0.0;
    double lon1 = 0.0;
    double rotation = 0.0;
    double scale = 0.0;
    double south = 0.0;
    double north = 0.0;
    double west = 0.0;
    double east = 0.0;
    double origin_lat = 0.0;
    double origin_lon = 0.0;
    double label_lat = 0.0;
    double label_lon = 0.0;
    double lat_interval = 0.0;
    double lon_interval = 0.0;
    std::int32_t cil_detail = 0;
    std::int32_t bdy_detail = 0;
    std::int32_t riv_detail = 0;
    double equatorial_radius = 0.0;
    double polar_radius = 0.0;
    double eccentricity = 0.0;
    double eccentricity_squared = 0.0;
    double x0 = 0.0;
    double y0 = 0.0;
    double false_easting = 0.0;
    double false_northing = 0.0;
    double center_scale = 0.0;
    std::int32_t utm_zone = 0;
    std::int32_t isin_nzone = 0;
    std::int32_t isin_justify = 0;
    double t00 = 0.0, t01 = 0.0, t10 = 0.0, t11 = 0.0;
    double origin_u = 0.0, origin_v = 0.0;
    std::int32_t crosses_180 = 0;
    double e4 = 0.0, e6 = 0.0, e8 = 0.0;

    // Projection working values, set by the projection's init.
    double map_radius = 0.0;     // equatorial_radius / scale (transverse Mercator: x center_scale)
    pj_ctx *proj_ctx = nullptr;  // owned
    PJconsts *proj = nullptr;    // owned: the projection built once per init
    isin_grid *isin_table = nullptr;  // owned; integerized sinusoidal only

    mapx_forward_fn forward = nullptr;
    mapx_inverse_fn inverse = nullptr;
    mapx_init_fn init = nullptr;

    std::string projection_name;    // canonical name
    std::FILE *mpp_file = nullptr;  // owned; set by init_mapx only
    std::string mpp_filename;       // the path the description was opened by
};

// Non-zero: the reader and the projection inits add "> " lines on stderr.
extern std::int32_t mapx_verbose;

// Finds (also along "PATHMPP"), reads and binds a description file. Null on any
// failure, after the reason and "init_mapx: error reading map projection parameters
// file" on stderr.
mapx_handle init_mapx(const char *path);

// A handle from description text, without file. `quiet` suppresses the
// unknown-projection message.
mapx_handle new_mapx(std::string_view text, int quiet);

// Brings bounds and derived values in line with the description fields and reruns the
// projection's init: 0 on success, -1 on failure.
int reinit_mapx(mapx_handle map);

void close_mapx(mapx_handle map);  // null allowed

// The projection's own x/y (false easting and northing included). 0 on success.
int forward_xy_mapx(mapx_handle map, double lat, double lon, double *x, double *y);
int inverse_xy_mapx(mapx_handle map, double x, double y, double *lat, double *lon);

// u/v: x/y turned by the map rotation and moved to the map origin. 0 on success.
int forward_mapx(mapx_handle map, double lat, double lon, double *u, double *v);
int inverse_mapx(mapx_handle map, double u, double v, double *lat, double *lon);

// 1 when the point lies inside the map's bounds (bounds included), else 0.
int within_mapx(mapx_handle map, double lat, double lon);

// The canonical projection name for a free-form one (first line only, blanks and
// "()-_" dropped, a-z upper-cased, aliases resolved). Unknown names come back
// normalised but otherwise unchanged.
std::string normalize_projection_name(std::string_view name);

// The description readers. Both expect a freshly zeroed record; 1 = read, 0 = refused.
int read_mpp_keys(mapx_record *map, std::string_view label);
int read_mpp_fixed_format(mapx_record *map, std::string_view label);

// Delivers the line starting at `pos` (comment lines starting with '#' or ';' are
// skipped) into `line` without its newline; returns the position after it, or npos at
// the end of the text (also for pos == npos).
std::size_t next_line_from_buffer(std::string_view text, std::size_t pos, std::string &line);

// Brings a longitude into -180..180; ends for huge values, leaves NaN and infinities as
// they are.
double mapx_normalize_lon(double lon);
