#!/usr/bin/env bash
# Installs the Debian packages that building and testing Tessaview need, when missing.
# Sourced by run.sh and test.sh.
TV_PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-qpa-plugins libgl-dev fonts-dejavu-core
  libgtest-dev libbenchmark-dev
  libpng-dev libjpeg62-turbo-dev libproj-dev
  qt6-datavisualization-dev qt6-declarative-dev
  xvfb xauth libgl1-mesa-dri libxcb1-dev
)

tv_install_deps() {
  local missing=()
  local p
  for p in "${TV_PACKAGES[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

tv_build() {
  # tv_build BUILD_DIR BUILD_TYPE [cmake options...]
  local dir=$1 type=$2
  shift 2
  cmake -S "$TV_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null || return 1
  cmake --build "$dir" --parallel "$(nproc)"
}
