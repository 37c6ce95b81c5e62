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
  # The sample's description (with its corners, its grid and its mapping file), unless the user
  # has stored one of their own for it: the arguments the sample generator wrote, one a line.
  mapfile -t description <"$bin/samples/terrain.seed"
  "$bin/tv_seed_settings" terrain.raw "${description[@]}"
fi
if [ -n "$file" ]; then
  exec "$bin/tessaview" "$file"
fi
exec "$bin/tessaview"
