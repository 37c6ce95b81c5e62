// Handles built from description text inside the tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "projection/mapx.h"

// Deleter that hands the record to close_mapx; std::unique_ptr only invokes it for a non-null
// pointer, so an empty Map is never passed to close_mapx.
struct MapCloser {
  void operator()(mapx_record *m) const { close_mapx(m); }
};
using Map = std::unique_ptr<mapx_record, MapCloser>;

// A null result from new_mapx gives an empty Map, which the test must check before passing it to
// fwd or inv.
inline Map make_map(const std::string &text) { return Map(new_mapx(text, 0)); }

struct XY {
  int status;
  double x, y;
};

// Fields start at zero, so outputs the call leaves unwritten read as 0.0 beside the returned
// status.
inline XY fwd(const Map &m, double lat, double lon) {
  XY r{0, 0.0, 0.0};
  r.status = forward_xy_mapx(m.get(), lat, lon, &r.x, &r.y);
  return r;
}

inline XY inv(const Map &m, double x, double y) {
  XY r{0, 0.0, 0.0};  // x = latitude, y = longitude
  r.status = inverse_xy_mapx(m.get(), x, y, &r.x, &r.y);
  return r;
}
