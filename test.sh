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
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --timeout 300
