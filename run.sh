#!/usr/bin/env bash
# Builds Tessaview in Release and starts it, on FILE or on the bundled sample.
set -eu
TV_ROOT=$(cd "$(dirname "$0")" && pwd)
# Said before the first build, which takes a few minutes, rather than after it.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set): run it under a virtual one, e.g. 'apt-get install xvfb && xvfb-run -a ./run.sh${1:+ \"$1\"}'." >&2
  exit 1
fi
. "$TV_ROOT/scripts/deps.sh"
tv_install_deps
tv_build "$TV_ROOT/build/release" Release -DTESSAVIEW_TESTS=OFF -DTESSAVIEW_BENCH=OFF

bin="$TV_ROOT/build/release/bin"
file=${1:-}
if [ -z "$file" ] && [ -f "$bin/samples/terrain.raw" ]; then
  file="$bin/samples/terrain.raw"
  # The sample's description, unless the user has stored one of their own for it: 16-bit signed
  # big-endian heights in metres, 4000 x 3000, behind a 512-byte header. Likewise its corners in
  # the map of samples/terrain.mpp (km, Y negated) and a grid for that map every half degree
  # around the terrain (44 to 49 N, 4 to 12 E: the grid of the whole globe would cost every view
  # build five million projections), so that loading terrain.mpp in File > Grid shows the grid.
  # And its colour rendering as its mapping file: written red, green, blue (so swapped, a 24-bit
  # mapping pixel's first byte being blue), mapped pixel for pixel.
  "$bin/tv_seed_settings" terrain.raw --mode 16 --width 4000 --height 3000 --skip 512 \
    --swapped 1 --signed 1 --scaling 1 --vert-unit m \
    --up-left-x -200 --up-left-y -150 --low-right-x 200 --low-right-y 150 \
    --grid-file terrain.mpp --lat-interval 0.5 --lon-interval 0.5 --lat-pref 46.5 --lon-pref 8 \
    --lat-min 44 --lat-max 49 --lon-min 4 --lon-max 12 \
    --map-file terrain_rgb.raw --map-depth 24 --map-width 4000 --map-height 3000 --map-skip 0 \
    --map-swapped 1 --map-xx 1 --map-xy 0 --map-yx 0 --map-yy 1 --map-x-offset 0 --map-y-offset 0
fi
if [ -n "$file" ]; then
  exec "$bin/tessaview" "$file"
fi
exec "$bin/tessaview"
