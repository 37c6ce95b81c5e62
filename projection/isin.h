// The integerized sinusoidal grid of the MODIS land products.
//
// The sphere is cut into `nzone` rows of equal latitude height (pi / nzone radians).
// Each row holds a whole number of equal columns: the row's share of the equator's
// 2 x nzone columns, 2 x nzone x cos(latitude of the row's centre), rounded to the
// nearest integer. In every row a column is as wide as a row is high on the equator,
// pi x R / nzone. Within a row, x is linear in longitude: the row's columns spread
// evenly over the full 360 degrees, so x = cell x (ncol x f - c), with f the fraction
// of the turn from the antimeridian west of the central meridian and c the number of
// columns left of the central meridian. y = R x latitude.
//
// The justify flag says what a row with an odd number of columns does:
//   0: the extra column lies right of the central meridian,
//   1: the extra column lies left of it,
//   2: the count is rounded to the nearest even number instead.
#pragma once

#include <vector>

struct isin_row {
    long ncol = 0;            // columns in the row
    double col_center = 0.0;  // columns left of the central meridian
};

struct isin_grid {
    double radius = 0.0;      // sphere radius
    double lon_center = 0.0;  // central meridian, radians
    double cell = 0.0;        // column width and row height: pi x radius / nzone
    long nzone = 0;
    int justify = 0;
    std::vector<isin_row> rows;  // nzone / 2 rows from the north pole to the equator;
                                 // the southern half mirrors them
};

inline constexpr long ISIN_MAX_NZONE = 1296000;  // rows of half an arc-second

// Builds the tables; null after an error line on stderr for an invalid parameter or a
// lack of memory. The central meridian is in degrees.
isin_grid *Isin_for_init(double radius, double lon_center_deg, long nzone, int justify);

// Degrees in, radius units out (and back). 0 on success, -1 for a point off the grid.
int Isin_fwd(const isin_grid *grid, double lat_deg, double lon_deg, double *x, double *y);
int Isin_inv(const isin_grid *grid, double x, double y, double *lat_deg, double *lon_deg);

int Isin_for_free(isin_grid *grid);
