#!/usr/bin/env bash
# Builds Tessaview with its tests and runs every test headless.
# TESSAVIEW_SANITIZE=1 ./test.sh builds and runs them under AddressSanitizer and UBSan.
set -eu
TV_ROOT=$(cd "$(dirname "$0")" && pwd)
. "$TV_ROOT/scripts/deps.sh"
tv_install_deps
if [ "${TESSAVIEW_SANITIZE:-0}" = "1" ]; then
  dir="$TV_ROOT/build/asan"
  tv_build "$dir" Debug -DTESSAVIEW_SANITIZE=ON
  export LSAN_OPTIONS="suppressions=$TV_ROOT/tests/lsan.supp:print_suppressions=0"
else
  dir="$TV_ROOT/build/test"
  tv_build "$dir" RelWithDebInfo
fi
export QT_QPA_PLATFORM=offscreen
export XDG_CONFIG_HOME=$(mktemp -d)
# The tests that render with OpenGL (label "gl") draw on an X server of their own, started here
# on a free display; every other test runs on the offscreen platform with no display at all.
xvfb_pid=""
xvfb_file=$(mktemp)
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$XDG_CONFIG_HOME" "$xvfb_file"
}
trap cleanup EXIT
# Xvfb writes the number of the display it took to descriptor 3, here a file.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$xvfb_file" \
  >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$xvfb_file" ] && break
  sleep 0.1
done
xvfb_display=$(head -n1 "$xvfb_file" 2>/dev/null)
[ -n "$xvfb_display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export TESSAVIEW_GL_DISPLAY=":$xvfb_display"
unset DISPLAY
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 300
