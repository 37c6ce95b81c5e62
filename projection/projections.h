// The nineteen projections a description can name: their canonical names, the lines
// that list them to the user, and the operations bound into a map record.
#pragma once

#include <array>

#include "projection/mapx.h"

struct mapx_projection {
    const char *name;     // canonical name
    const char *display;  // one line of the list of valid types
    mapx_init_fn init;
    mapx_forward_fn forward;
    mapx_inverse_fn inverse;
};

// In binding order.
extern const std::array<mapx_projection, 19> mapx_projections;

// Releases the projection's working objects (PROJ objects, grid tables).
void mapx_release_projection(mapx_record *map);
