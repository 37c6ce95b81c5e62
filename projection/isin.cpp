// The integerized sinusoidal grid: its row tables and the forward and inverse conversions.
#include "projection/isin.h"

#include <cmath>
#include <new>

#include "projection/cnum.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kDeg = kPi / 180.0;

// Row of the northern half that holds latitude phi (radians).
std::size_t row_of(const isin_grid *g, double phi)
{
    const long nrow = g->nzone;
    // Rows are counted from the north pole: with nzone 4 each row spans 45 degrees, so phi of 60
    // degrees gives 30/45 = 0.67, row 0; phi of -60 degrees gives 150/45 = 3.33, row 3, which the
    // mirror turns into 4 - 1 - 3 = 0, the same northern row.
    long row = static_cast<long>((kHalfPi - phi) * (static_cast<double>(nrow) / kPi));
    if (row >= nrow / 2)
        row = nrow - 1 - row;
    // The clamps catch the poles: phi of -90 degrees gives row nrow, mirrored to -1 and raised to
    // 0.
    if (row < 0)
        row = 0;
    if (row > nrow / 2 - 1)
        row = nrow / 2 - 1;
    return static_cast<std::size_t>(row);
}

}  // namespace

isin_grid *Isin_for_init(double radius, double lon_center_deg, long nzone, int justify)
{
    if (!std::isfinite(radius) || radius <= 0.0) {
        tv::cnum::eprintf("Isin_for_init: bad parameter; sphere radius invalid: %f\n", radius);
        return nullptr;
    }
    if (!std::isfinite(lon_center_deg) || std::fabs(lon_center_deg) > 360.0) {
        tv::cnum::eprintf("Isin_for_init: bad parameter; central meridian invalid: %f\n",
                          lon_center_deg);
        return nullptr;
    }
    // The count must be even because rows holds nzone / 2 entries and the southern half reuses
    // them; nzone 2 gives one row per hemisphere.
    if (nzone < 2 || nzone > ISIN_MAX_NZONE || nzone % 2 != 0) {
        tv::cnum::eprintf(
            "Isin_for_init: bad parameter; number of zones must be even and in 2..%ld: %ld\n",
            ISIN_MAX_NZONE, nzone);
        return nullptr;
    }
    if (justify < 0 || justify > 2) {
        tv::cnum::eprintf("Isin_for_init: bad parameter; justify flag must be 0, 1 or 2: %d\n",
                          justify);
        return nullptr;
    }

    isin_grid *g = new (std::nothrow) isin_grid;
    if (g == nullptr) {
        tv::cnum::eprintf("Isin_for_init: memory allocation error\n");
        return nullptr;
    }
    try {
        g->rows.resize(static_cast<std::size_t>(nzone / 2));
    } catch (const std::bad_alloc &) {
        delete g;
        tv::cnum::eprintf("Isin_for_init: memory allocation error\n");
        return nullptr;
    }
    g->radius = radius;
    g->lon_center = lon_center_deg * kDeg;
    // With nzone 18 each row spans 10 degrees, so a cell is the length of 10 degrees of arc on the
    // equator.
    g->cell = kPi * radius / static_cast<double>(nzone);
    g->nzone = nzone;
    g->justify = justify;

    const double row_height = kPi / static_cast<double>(nzone);
    for (std::size_t i = 0; i < g->rows.size(); ++i) {
        const double centre = kHalfPi - (static_cast<double>(i) + 0.5) * row_height;
        // For nzone 18, row 0 is centred at 85 degrees and share = 18 x cos 85 ≈ 1.569; justify 0
        // or 1 give ncol = int(3.138 + 0.5) = 3, and justify 2 gives 2 x int(1.569 + 0.5) = 4.
        const double share = static_cast<double>(nzone) * std::cos(centre);  // half the columns
        long ncol;
        if (justify == 2) {
            ncol = 2 * static_cast<long>(share + 0.5);
        } else {
            ncol = static_cast<long>(2.0 * share + 0.5);
        }
        // At least one column keeps the inverse's division by r.ncol from being a division by
        // zero.
        if (ncol < 1)
            ncol = 1;
        isin_row &r = g->rows[i];
        r.ncol = ncol;
        if (ncol % 2 == 0) {
            r.col_center = static_cast<double>(ncol / 2);
        } else {
            // For an odd ncol of 3, justify 1 puts 2 columns left of the central meridian and
            // justify 0 puts 1.
            r.col_center = static_cast<double>(justify == 1 ? (ncol + 1) / 2 : (ncol - 1) / 2);
        }
    }
    return g;
}

int Isin_fwd(const isin_grid *g, double lat_deg, double lon_deg, double *x, double *y)
{
    if (g == nullptr || !std::isfinite(lat_deg) || !std::isfinite(lon_deg))
        return -1;
    if (lat_deg < -90.0 || lat_deg > 90.0)
        return -1;
    const double phi = lat_deg * kDeg;
    const double y_out = g->radius * phi;
    // The row comes from the latitude that the inverse will recover from y, so that a
    // point on a row boundary goes back through the same row.
    const isin_row &r = g->rows[row_of(g, y_out / g->radius)];

    // Fraction of the turn, counted eastward from the antimeridian of the central meridian.
    double f = (lon_deg * kDeg - g->lon_center) / kTwoPi + 0.5;
    // With central meridian 0, longitude 90 gives f = 0.25 + 0.5 = 0.75; longitude -180 gives 0,
    // and 180 gives 1, which floor folds to 0, so both map edges land on the left edge.
    f -= std::floor(f);

    *x = g->cell * (static_cast<double>(r.ncol) * f - r.col_center);
    *y = y_out;
    return 0;
}

int Isin_inv(const isin_grid *g, double x, double y, double *lat_deg, double *lon_deg)
{
    if (g == nullptr || !std::isfinite(x) || !std::isfinite(y))
        return -1;
    // The latitude comes back exactly because the forward set y = R x phi; a y beyond R x pi/2
    // lies off the grid.
    const double phi = y / g->radius;
    if (phi < -kHalfPi || phi > kHalfPi)
        return -1;
    const isin_row &r = g->rows[row_of(g, phi)];

    // The forward's x = cell x (ncol x f - c) is solved for f; an x beyond the row's columns gives
    // f below 0 or above 1, off the grid.
    const double f = (x / g->cell + r.col_center) / static_cast<double>(r.ncol);
    if (f < 0.0 || f > 1.0)
        return -1;

    double lon = (g->lon_center + (f - 0.5) * kTwoPi) / kDeg;
    // A central meridian of 170 and f = 1 give 350, which remainder returns as -10.
    lon = std::remainder(lon, 360.0);  // -180..180
    *lat_deg = phi / kDeg;
    *lon_deg = lon;
    return 0;
}

int Isin_for_free(isin_grid *g)
{
    // Deleting a null pointer does nothing, so a null grid also gives 0.
    delete g;
    return 0;
}
