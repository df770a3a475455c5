#!/usr/bin/env bash
# Sets up a Debian 12 machine for Veltrane, builds it, and runs the main job or the tests.
#
#   tools/dev.sh run    install what is missing, build the program (Release, Ninja, into build/), run the acceptance run
#   tools/dev.sh test   install what is missing, build everything, run the whole test suite through ctest
#
# JOBS=N limits the parallel build and test jobs (default: every core).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  rapidjson-dev uuid-dev
  libavformat-dev libavcodec-dev libavutil-dev  # audio file decoding
  libzip-dev libssl-dev  # bundles: zip archives and their SHA-256 digests
  libcurl4-openssl-dev openssl  # the update checker's HTTPS client; test certificates for its local server
  libicu-dev      # Unicode white space and case rules
  libebur128-dev  # loudness oracle for tests and benchmarks only
  libsoxr-dev     # resampling oracle for tests and benchmarks only
  libpng-dev      # window icon and screenshots; pictures written by the rasteriser tests
  libsdl2-dev libgl-dev libx11-dev  # the program's window, OpenGL renderer and window-manager requests
  xvfb xauth libgl1-mesa-dri        # display tests and screenshots under Xvfb with Mesa llvmpipe
  libegl-dev libegl-mesa0 libopengl-dev  # the rasteriser's comparison with llvmpipe, on a surfaceless EGL display
  ffmpeg sox python3 zip unzip  # audio and bundle fixtures, hostile test files, the decoding benchmark's peer
  locales         # the plug-in's text tests also run under a German LC_NUMERIC
  libasound2-dev  # audio devices (ALSA); tests play through its null PCM
  libfreetype-dev libharfbuzz-dev libstb-dev  # glyph rasterising, shaping, the atlas's rectangle packer
  libharfbuzz-bin  # hb-shape, the shaping oracle for tests only
  libimgui-dev     # Dear ImGui's draw list, the tessellation benchmark's peer only
  brotli libbrotli-dev python3-fonttools      # the program's compressed CJK font copy
  fonts-inter-variable fonts-dejavu-core fonts-noto-core fonts-noto-cjk  # fonts built into the program
  fontconfig      # fc-query, the outside reference for the fallback tests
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
  "${sudo[@]}" apt-get update
  # apt's own progress lines, so a first install of a few hundred MB is not minutes of silence.
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends \
    -o Dpkg::Progress-Fancy=0 "${missing[@]}"
}

# Locales the tests switch to; localedef runs only for one that is missing.
generate_test_locales() {
  locale -a 2>/dev/null | grep -qx 'de_DE.utf8' && return 0
  echo "Generating the de_DE.UTF-8 locale"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
}

jobs="${JOBS:-$(nproc)}"
case "$jobs" in
  ''|*[!0-9]*|0) echo "JOBS must be a whole number of at least 1" >&2; exit 2 ;;
esac

# build [target...]: every target when none is named.
build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build build --parallel "$jobs" "${targets[@]}"
}

case "${1:-}" in
  run)
    install_missing_packages
    build veltrane
    mkdir -p build/acceptance
    ./build/bin/veltrane --acceptance-smoke --output-dir build/acceptance
    ;;
  test)
    install_missing_packages
    generate_test_locales
    build
    ctest --test-dir build --output-on-failure --parallel "$jobs"
    ;;
  *)
    echo "usage: tools/dev.sh run|test" >&2
    exit 2
    ;;
esac
