#!/usr/bin/env bash
# Sets up a Debian 12 machine for Veltrane, builds it, and runs the main job or the tests.
#
#   tools/dev.sh run    install what is missing, build (Release, Ninja, into build/), run the main job
#   tools/dev.sh test   install what is missing, build, run the whole test suite through ctest
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  rapidjson-dev uuid-dev
  libebur128-dev  # loudness oracle for tests and benchmarks only
  libsoxr-dev     # resampling oracle for tests and benchmarks only
  libpng-dev      # window icon and screenshots; pictures written by the rasteriser tests
  libsdl2-dev libgl-dev libx11-dev  # the program's window, OpenGL renderer and window-manager requests
  xvfb xauth libgl1-mesa-dri        # display tests and screenshots under Xvfb with Mesa llvmpipe
)

install_missing_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build --parallel "$(nproc)"
}

case "${1:-}" in
  run)
    install_missing_packages
    build
    ./build/bin/veltrane_presets
    ;;
  test)
    install_missing_packages
    build
    ctest --test-dir build --output-on-failure --parallel "$(nproc)"
    ;;
  *)
    echo "usage: tools/dev.sh run|test" >&2
    exit 2
    ;;
esac
