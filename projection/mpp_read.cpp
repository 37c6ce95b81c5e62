// The description readers: the ".mpp" / ".gpd" key/value reader, the older fixed-line
// reader it falls back to, and the projection names with their aliases.
#include "projection/mapx.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <type_traits>

#include "projection/cnum.h"
#include "projection/keyval.h"

using tv::cnum::eprintf;

namespace {

// Marker for a description value that was not given. It is compared exactly, which holds because
// the readers write it from the default text "999" or assign it directly.
constexpr double kNotGiven = 999.0;
// Canonical names, compared with the normalised projection name to choose the UTM and integerized
// sinusoidal defaults and rules below.
constexpr const char *kUTM = "UNIVERSALTRANSVERSEMERCATOR";
constexpr const char *kISIN = "INTEGERIZEDSINUSOIDAL";
// Default for "Map Projection". When it comes back unchanged, the key is absent and the text is
// read as a fixed-line description.
constexpr const char *kFallThrough = "-+-keyval_FALL_THRU_STRING-+-";

// Each form is an already-normalised spelling: upper case, with no blanks or "()-_". Only such
// strings can match the output of normalize_projection_name.
struct alias_row {
    const char *canonical;
    std::initializer_list<const char *> forms;
};

// Searched in order, and the first matching form wins. Names absent from the table, such as
// MERCATOR or MOLLWEIDE, pass through normalize_projection_name unchanged and are still valid
// canonical names.
const alias_row kAliases[] = {
    {"AZIMUTHALEQUALAREA",
     {"AZIMUTHALEQUALAREA", "AZIMUTHALEQUALAREASPHERE", "EQUALAREAAZIMUTHALSPHERE",
      "SPHEREAZIMUTHALEQUALAREA", "SPHEREEQUALAREAAZIMUTHAL", "EQUALAREAAZIMUTHAL"}},
    {"CYLINDRICALEQUALAREA", {"EQUALAREACYLINDRICAL", "CYLINDRICALEQUALAREA"}},
    {"CYLINDRICALEQUIDISTANT", {"CYLINDRICALEQUIDISTANT", "EQUIDISTANTCYLINDRICAL"}},
    {"POLARSTEREOGRAPHIC", {"POLARSTEREOGRAPHIC", "STEREOGRAPHICPOLAR"}},
    {"POLARSTEREOGRAPHICELLIPSOID",
     {"POLARSTEREOGRAPHICELLIPSOID", "ELLIPSOIDPOLARSTEREOGRAPHIC", "STEREOGRAPHICPOLARELLIPSOID",
      "ELLIPSOIDSTEREOGRAPHICPOLAR"}},
    {"AZIMUTHALEQUALAREAELLIPSOID",
     {"AZIMUTHALEQUALAREAELLIPSOID", "ELLIPSOIDAZIMUTHALEQUALAREA", "EQUALAREAAZIMUTHALELLIPSOID",
      "ELLIPSOIDEQUALAREAAZIMUTHAL"}},
    {"CYLINDRICALEQUALAREAELLIPSOID",
     {"CYLINDRICALEQUALAREAELLIPSOID", "ELLIPSOIDCYLINDRICALEQUALAREA",
      "EQUALAREACYLINDRICALELLIPSOID", "ELLIPSOIDEQUALAREACYLINDRICAL"}},
    {"LAMBERTCONICCONFORMALELLIPSOID",
     {"LAMBERTCONICCONFORMALELLIPSOID", "LAMBERTCONFORMALCONICELLIPSOID",
      "ELLIPSOIDLAMBERTCONICCONFORMAL", "ELLIPSOIDLAMBERTCONFORMALCONIC"}},
    {"INTERUPTEDHOMOLOSINEEQUALAREA",
     {"INTERUPTEDHOMOLOSINEEQUALAREA", "GOODESINTERUPTEDHOMOLOSINE", "GOODEHOMOLOSINEEQUALAREA",
      "GOODESHOMOLOSINEEQUALAREA", "INTERUPTEDHOMOLOSINE", "GOODEINTERRUPTEDHOMOLOSINE",
      "INTERRUPTEDHOMOLOSINEEQUALAREA", "GOODESINTERRUPTEDHOMOLOSINE", "INTERRUPTEDHOMOLOSINE",
      "GOODEHOMOLOSINE", "GOODESHOMOLOSINE"}},
    {"ALBERSCONICEQUALAREA",
     {"ALBERSCONICEQUALAREA", "ALBERSCONICEQUALAREASPHERE", "ALBERSEQUALAREACONIC",
      "CONICEQUALAREA", "EQUALAREACONIC", "ALBERSCONIC", "ALBERSEQUALAREA"}},
    {"ALBERSCONICEQUALAREAELLIPSOID",
     {"ALBERSCONICEQUALAREAELLIPSOID", "ELLIPSOIDALBERSCONICEQUALAREA",
      "ALBERSEQUALAREACONICELLIPSOID", "CONICEQUALAREAELLIPSOID", "EQUALAREACONICELLIPSOID",
      "ALBERSCONICELLIPSOID", "ALBERSEQUALAREAELLIPSOID"}},
    {"INTEGERIZEDSINUSOIDAL", {"INTEGERIZEDSINUSOIDAL", "ISIN", "ISINUS"}},
    {"TRANSVERSEMERCATOR", {"TRANSVERSEMERCATOR", "MERCATORTRANSVERSE"}},
    {"TRANSVERSEMERCATORELLIPSOID",
     {"TRANSVERSEMERCATORELLIPSOID", "ELLIPSOIDTRANSVERSEMERCATOR", "MERCATORTRANSVERSEELLIPSOID",
      "ELLIPSOIDMERCATORTRANSVERSE"}},
    {"UNIVERSALTRANSVERSEMERCATOR",
     {"UNIVERSALTRANSVERSEMERCATOR", "UNIVERSALMERCATORTRANSVERSE", "UTM",
      "UNIVERSALTRANSVERSEMERCATORELLIPSOID", "ELLIPSOIDUNIVERSALTRANSVERSEMERCATOR",
      "UNIVERSALMERCATORTRANSVERSEELLIPSOID", "ELLIPSOIDUNIVERSALMERCATORTRANSVERSE",
      "UTMELLIPSOID", "ELLIPSOIDUTM"}},
};

// One key of the description: looked up by format into a double, int or (for the
// projection name) raw text.
int read_key(std::string_view label, const char *key, const char *format, double *target,
             const char *default_text)
{
    // Hands the double target straight to the key/value lookup.
    return get_value_keyval(label, key, format, target, default_text);
}
// The value goes through a plain int and is written to the 32-bit field only on success. A failed
// lookup therefore leaves the field as it was.
int read_key(std::string_view label, const char *key, const char *format, std::int32_t *target,
             const char *default_text)
{
    int v = *target;
    int ok = get_value_keyval(label, key, format, &v, default_text);
    if (ok)
        *target = v;
    return ok;
}

// NaN catches the square root of a negative eccentricity squared, or of 1 - ratio² when the polar
// radius exceeds the equatorial one. For example, eccentricity squared -0.01 gives sqrt = NaN and
// is refused.
bool bad_eccentricity(double e)
{
    return std::isnan(e) || std::fabs(e) >= 1.0;
}

}  // namespace

// Example: "Azimuthal Equal-Area (sphere)\nmore" stops at the newline, becomes
// "AZIMUTHALEQUALAREASPHERE", and the alias table turns it into "AZIMUTHALEQUALAREA". Only ASCII
// a-z are upper-cased.
std::string normalize_projection_name(std::string_view name)
{
    std::string out;
    for (char c : name) {
        if (c == '\n' || c == '\r')
            break;
        if (c == ' ' || c == '(' || c == ')' || c == '-' || c == '_')
            continue;
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    for (const alias_row &row : kAliases) {
        for (const char *form : row.forms) {
            if (out == form)
                return row.canonical;
        }
    }
    return out;
}

// --- key/value descriptions -------------------------------------------------------------

int read_mpp_keys(mapx_record *map, std::string_view label)
{
    // A missing key yields the sentinel, not an empty result, so an empty optional means the
    // lookup itself failed and the description is refused.
    std::optional<std::string> raw = get_field_keyval(label, "Map Projection", kFallThrough);
    if (!raw)
        return 0;
    if (*raw == kFallThrough) {
        if (mapx_verbose)
            eprintf("> assuming old style fixed format file\n");
        return read_mpp_fixed_format(map, label);
    }
    // The canonical name is stored before anything else, so the defaults below and the projection
    // table both see the same spelling.
    map->projection_name = normalize_projection_name(*raw);
    const std::string &name = map->projection_name;
    const bool utm = name == kUTM;
    const bool isin = name == kISIN;

    // UTM may omit the reference point, because its zone or init settles it. ISIN defaults it to
    // 0. All other projections pass no default, so a missing key fails the read and the
    // description is refused.
    const char *reference_default = utm ? "999" : isin ? "0.0" : nullptr;
    if (!read_key(label, "Map Reference Latitude", "%lat", &map->lat0, reference_default)) {
        eprintf("mapx: Map Reference Latitude is a required field\n");
        return 0;
    }
    if (!read_key(label, "Map Reference Longitude", "%lon", &map->lon0, reference_default)) {
        eprintf("mapx: Map Reference Longitude is a required field\n");
        return 0;
    }

    read_key(label, "Map Second Reference Latitude", "%lat", &map->lat1, "999");
    read_key(label, "Map Second Reference Longitude", "%lon", &map->lon1, "999");
    read_key(label, "Map Rotation", "%lf", &map->rotation, "0.0");
    read_key(label, "Map Scale", "%lf", &map->scale, "1.0");
    // Integer fields go through the int32 overload of read_key.
    read_key(label, "Map ISin NZone", "%d", &map->isin_nzone, "86400");
    read_key(label, "Map ISin Justify", "%d", &map->isin_justify, "1");
    // An absent origin X or Y ends up as KEYVAL_NOT_GIVEN. The two are checked as a pair just
    // below.
    read_key(label, "Map Origin X", "%lf", &map->x0, KEYVAL_UNINITIALIZED);
    read_key(label, "Map Origin Y", "%lf", &map->y0, KEYVAL_UNINITIALIZED);

    // The map origin in x/y is all-or-nothing: exactly one of the two coordinates refuses the
    // description.
    if (map->x0 == KEYVAL_NOT_GIVEN && map->y0 != KEYVAL_NOT_GIVEN) {
        eprintf("mapx: Map Origin X must be specified if Map Origin Y is specified\n");
        return 0;
    }
    if (map->x0 != KEYVAL_NOT_GIVEN && map->y0 == KEYVAL_NOT_GIVEN) {
        eprintf("mapx: Map Origin Y must be specified if Map Origin X is specified\n");
        return 0;
    }

    read_key(label, "Map Origin Latitude", "%lat", &map->origin_lat, "999");
    // The origin latitude falls back to the reference latitude only when no x/y origin was given.
    // UTM is skipped here because its init first moves lat0/lon0 to the zone, then applies the
    // same fallback.
    if (map->origin_lat == kNotGiven && !utm && map->x0 == KEYVAL_NOT_GIVEN) {
        if (mapx_verbose)
            eprintf("> assuming map origin lat is same as ref. lat %lf\n", map->lat0);
        map->origin_lat = map->lat0;
    }
    read_key(label, "Map Origin Longitude", "%lon", &map->origin_lon, "999");
    if (map->origin_lon == kNotGiven && !utm && map->x0 == KEYVAL_NOT_GIVEN) {
        if (mapx_verbose)
            eprintf("> assuming map origin lon is same as ref. lon %lf\n", map->lon0);
        map->origin_lon = map->lon0;
    }

    // For UTM the false easting and northing stay KEYVAL_NOT_GIVEN. The UTM init then fills in
    // 500000 and either 0 or 10000000, depending on the sign of the zone.
    const char *false_default = utm ? KEYVAL_UNINITIALIZED : "0.0";
    read_key(label, "Map False Easting", "%lf", &map->false_easting, false_default);
    read_key(label, "Map False Northing", "%lf", &map->false_northing, false_default);
    read_key(label, "Map Southern Bound", "%lat", &map->south, "90S");
    read_key(label, "Map Northern Bound", "%lat", &map->north, "90N");
    read_key(label, "Map Western Bound", "%lon", &map->west, "180W");
    read_key(label, "Map Eastern Bound", "%lon", &map->east, "180E");
    read_key(label, "Map Graticule Latitude Interval", "%lf", &map->lat_interval, "30.");
    read_key(label, "Map Graticule Longitude Interval", "%lf", &map->lon_interval, "30.");
    read_key(label, "Map Graticule Label Latitude", "%lat", &map->label_lat, "0.0");
    read_key(label, "Map Graticule Label Longitude", "%lon", &map->label_lon, "0.0");
    read_key(label, "Map CIL Detail Level", "%d", &map->cil_detail, "1");
    read_key(label, "Map BDY Detail Level", "%d", &map->bdy_detail, "0");
    read_key(label, "Map RIV Detail Level", "%d", &map->riv_detail, "0");
    read_key(label, "Map Equatorial Radius", "%lf", &map->equatorial_radius, "0.0");
    read_key(label, "Map Polar Radius", "%lf", &map->polar_radius, "0.0");
    read_key(label, "Map Eccentricity", "%lf", &map->eccentricity, "999");
    read_key(label, "Map Eccentricity Squared", "%lf", &map->eccentricity_squared, "999");
    // The UTM centre scale defaults to 0.9996; every other projection defaults to 1.
    read_key(label, "Map Center Scale", "%lf", &map->center_scale, utm ? "0.9996" : "1.0");
    read_key(label, "Map UTM Zone", "%d", &map->utm_zone, "0");

    // The Earth's shape from whatever pair of values the description gives. A pair that
    // describes no ellipse (a negative square, a polar radius above the equatorial one,
    // an eccentricity of 1 or more) would leave a handle that converts nothing: refused.
    if (map->eccentricity_squared != kNotGiven && map->eccentricity == kNotGiven) {
        // The square is tried first, so when a description gives both the square and the radii,
        // the eccentricity comes from the square. Example: 0.00669438 gives e ≈ 0.0818.
        map->eccentricity = std::sqrt(map->eccentricity_squared);
        if (bad_eccentricity(map->eccentricity))
            return 0;
    }
    // Example: equatorial 6378137 and polar 6356752.3 give ratio ≈ 0.996647, so e = sqrt(1 -
    // 0.993306) ≈ 0.0818.
    if (map->equatorial_radius != 0.0 && map->polar_radius != 0.0
        && map->eccentricity == kNotGiven) {
        const double ratio = map->polar_radius / map->equatorial_radius;
        map->eccentricity = std::sqrt(1.0 - ratio * ratio);
        if (bad_eccentricity(map->eccentricity))
            return 0;
    }
    // Only the equatorial radius is derived, as a = b / sqrt(1 - e²). For example, b = 6356752.3
    // with e = 0.0818 gives a ≈ 6378137. The eccentricity is checked first so that the square root
    // stays real.
    if (map->polar_radius != 0.0 && map->eccentricity != kNotGiven
        && map->equatorial_radius == 0.0) {
        if (bad_eccentricity(map->eccentricity))
            return 0;
        map->equatorial_radius =
            map->polar_radius / std::sqrt(1.0 - map->eccentricity * map->eccentricity);
        // A non-finite radius, from an overflowing or non-finite polar radius, is refused.
        if (!std::isfinite(map->equatorial_radius))
            return 0;
    }

    // These are defaults per family. UTM and ISIN radii are in metres, while the other projections
    // default to kilometres, as the verbose messages state. ISIN leaves the eccentricity as given,
    // which may be 999.
    if (utm) {
        if (map->eccentricity == kNotGiven) {
            map->eccentricity = 0.081819190843;
            if (mapx_verbose)
                eprintf("> using default eccentricity %lf\n", map->eccentricity);
        }
        if (map->equatorial_radius == 0.0) {
            map->equatorial_radius = 6378137.0;
            if (mapx_verbose)
                eprintf("> using default equatorial radius %lfm\n", map->equatorial_radius);
        }
    } else if (isin) {
        if (map->equatorial_radius == 0.0) {
            map->equatorial_radius = 6371007.181;
            if (mapx_verbose)
                eprintf("> using default equatorial radius %lfm\n", map->equatorial_radius);
        }
    } else if (name.find("ELLIPSOID") != std::string::npos) {
        if (map->eccentricity == kNotGiven) {
            map->eccentricity = 0.082271673;
            if (mapx_verbose)
                eprintf("> using default eccentricity %lf\n", map->eccentricity);
        }
        if (map->equatorial_radius == 0.0) {
            map->equatorial_radius = 6378.2064;
            if (mapx_verbose)
                eprintf("> using default equatorial radius %lfkm\n", map->equatorial_radius);
        }
    } else {
        if (map->equatorial_radius == 0.0) {
            map->equatorial_radius = 6371.228;
            if (mapx_verbose)
                eprintf("> using default equatorial radius %lfkm\n", map->equatorial_radius);
        }
        if (map->eccentricity == kNotGiven) {
            map->eccentricity = 0.0;
            if (mapx_verbose)
                eprintf("> using default eccentricity %lf\n", map->eccentricity);
        } else if (map->eccentricity != 0.0) {
            eprintf("mapx: eccentricity specified with spherical map projection\n"
                    "       use Ellipsoid version of projection name\n");
            return 0;
        }
    }
    return 1;
}

// --- fixed-line descriptions ------------------------------------------------------------

std::size_t next_line_from_buffer(std::string_view text, std::size_t pos, std::string &line)
{
    // The npos input lets callers chain calls without checking in between.
    if (pos == std::string_view::npos)
        return std::string_view::npos;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        // A last line without a newline runs to the end of the text, and the next position becomes
        // text.size(). The following call then returns npos.
        std::size_t stop = nl == std::string_view::npos ? text.size() : nl;
        std::size_t next = nl == std::string_view::npos ? text.size() : nl + 1;
        line.assign(text.substr(pos, stop - pos));
        // Empty lines are delivered, not skipped, so a blank line still takes up one fixed-format
        // slot.
        if (line.empty() || (line[0] != '#' && line[0] != ';'))
            return next;
        pos = next;
    }
    // Reached when only comment lines remain, or when pos already lies at or past the end of the
    // text.
    return std::string_view::npos;
}

namespace {

// Reads up to `count` white-space separated doubles from the left of `line`; a value
// that does not convert ends the reading. Returns how many were read.
int scan_doubles(const std::string &line, double *out, int count)
{
    const char *p = line.c_str();
    int n = 0;
    while (n < count && tv::cnum::read_double(p, &out[n], &p))
        ++n;
    return n;
}

// Works like scan_doubles, but reads through a plain int so that `out` is written only for values
// that were actually read.
int scan_ints(const std::string &line, std::int32_t *out, int count)
{
    const char *p = line.c_str();
    int n = 0;
    int v = 0;
    while (n < count && tv::cnum::read_int(p, &v, &p))
        out[n++] = v;
    return n;
}

// Fills the fields of one fixed line: read values first, defaults for the rest.
template <typename T, std::size_t N>
void fill_line(const std::string &line, T *const (&fields)[N], const T (&defaults)[N])
{
    // Example: the line "45 -100" for {lat0, lon0, lat1, lon1} reads n = 2, so lat0 = 45, lon0 =
    // -100, and lat1 and lon1 take their defaults of 999. A line with no numbers takes every
    // default, so no field is left unset.
    T values[N];
    int n;
    if constexpr (std::is_same_v<T, double>) {
        n = scan_doubles(line, values, static_cast<int>(N));
    } else {
        n = scan_ints(line, values, static_cast<int>(N));
    }
    for (std::size_t k = 0; k < N; ++k)
        *fields[k] = static_cast<int>(k) < n ? values[k] : defaults[k];
}

}  // namespace

// The first non-comment line holds the projection name. Nine lines follow in a fixed order, and a
// missing one refuses the description. The radius and eccentricity lines after them are optional.
int read_mpp_fixed_format(mapx_record *map, std::string_view label)
{
    std::string line;
    std::size_t pos = next_line_from_buffer(label, 0, line);
    if (pos == std::string_view::npos)
        return 0;
    map->projection_name = normalize_projection_name(line);
    const bool utm = map->projection_name == kUTM;
    const bool isin = map->projection_name == kISIN;
    // The defaults are chosen once, by projection name, and used both for missing trailing lines
    // and for lines that hold no number. ISIN gets the not-given marker as its eccentricity.
    const double default_radius = utm ? 6378137.0 : isin ? 6371007.181 : 6371.228;
    const double default_eccentricity = utm ? 0.081819190843 : isin ? 999.0 : 0.082271673;

    // The format has no line for these fields, so they are set here. The values match what the key
    // reader yields for absent keys, including the not-given false origin for UTM.
    map->x0 = KEYVAL_NOT_GIVEN;
    map->y0 = KEYVAL_NOT_GIVEN;
    map->false_easting = utm ? KEYVAL_NOT_GIVEN : 0.0;
    map->false_northing = utm ? KEYVAL_NOT_GIVEN : 0.0;
    map->center_scale = utm ? 0.9996 : 1.0;
    map->utm_zone = 0;
    map->isin_nzone = 86400;
    map->isin_justify = 1;
    map->eccentricity_squared = 999.0;
    map->polar_radius = 0.0;

    // Moves to the next non-comment line, sharing `pos` and `line` with the steps below. It
    // returns false once the text has run out.
    auto next = [&]() {
        pos = next_line_from_buffer(label, pos, line);
        return pos != std::string_view::npos;
    };

    if (!next())
        return 0;
    fill_line<double, 4>(line, {&map->lat0, &map->lon0, &map->lat1, &map->lon1},
                         {0.0, 0.0, 999.0, 999.0});
    if (!next())
        return 0;
    fill_line<double, 1>(line, {&map->rotation}, {0.0});
    if (!next())
        return 0;
    fill_line<double, 1>(line, {&map->scale}, {1.0});
    if (!next())
        return 0;
    fill_line<double, 2>(line, {&map->origin_lat, &map->origin_lon}, {0.0, 0.0});
    if (!next())
        return 0;
    fill_line<double, 2>(line, {&map->south, &map->north}, {-90.0, 90.0});
    if (!next())
        return 0;
    fill_line<double, 2>(line, {&map->west, &map->east}, {-180.0, 180.0});
    if (!next())
        return 0;
    fill_line<double, 2>(line, {&map->lat_interval, &map->lon_interval}, {30.0, 30.0});
    if (!next())
        return 0;
    fill_line<double, 2>(line, {&map->label_lat, &map->label_lon}, {0.0, 0.0});
    if (!next())
        return 0;
    // The detail levels are integers, so this line uses the int32 form of fill_line.
    fill_line<std::int32_t, 3>(line, {&map->cil_detail, &map->bdy_detail, &map->riv_detail},
                               {1, 0, 0});

    // The text may end after the detail levels. Both shape values then take their defaults and the
    // description is still accepted.
    if (!next()) {
        map->equatorial_radius = default_radius;
        map->eccentricity = default_eccentricity;
        return 1;
    }
    fill_line<double, 1>(line, {&map->equatorial_radius}, {default_radius});
    // Only the radius line is present, so the eccentricity falls back to its default.
    if (!next()) {
        map->eccentricity = default_eccentricity;
        return 1;
    }
    fill_line<double, 1>(line, {&map->eccentricity}, {default_eccentricity});
    return 1;
}
