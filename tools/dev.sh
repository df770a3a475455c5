#!/usr/bin/env bash
# Sets up a Debian 12 machine for Veltrane, builds it, and runs the main job or the tests.
#
#   tools/dev.sh run [FILE]
#                       install what is missing, build the program (Release, Ninja, into build/); then, with a
#                       display, open the studio (on FILE, or on the demo without one); without a display (no
#                       DISPLAY or WAYLAND_DISPLAY) or with CI=true, run the acceptance render and print its report
#   tools/dev.sh test   install what is missing, build everything, run the whole test suite through ctest
#   tools/dev.sh fuzz [seconds]
#                       build every fuzz target with clang (address and undefined-behaviour sanitizers, any finding
#                       fatal) into build-fuzz/, run each seeded with its corpus for the given time (default 60 s),
#                       print executions and coverage per target; fails on any finding (kept in build-fuzz/findings/)
#
# JOBS=N limits the parallel build and test jobs (default: every core).
set -euo pipefail

# A file given to `run` is named from where the command was typed.
caller_dir="$PWD"
cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  lld  # the linker of the build (the GNU linker serves without it, more slowly)
  libgtest-dev libgmock-dev libbenchmark-dev
  rapidjson-dev uuid-dev
  libavformat-dev libavcodec-dev libavutil-dev  # audio file decoding
  libzip-dev libssl-dev  # bundles: zip archives and their SHA-256 digests
  libcurl4-openssl-dev openssl  # the update checker's HTTPS client; test certificates for its local server
  libicu-dev      # Unicode white space and case rules
  libebur128-dev  # loudness oracle for tests and benchmarks only
  libsoxr-dev     # sample-rate conversion (the filtering); libsoxr is also the reference of its tests
  libpng-dev      # window icon and screenshots; pictures written by the rasteriser tests; the artwork generator
  python3-pil pngcheck  # outside readers of the generated artwork, for tests only
  libsdl2-dev libgl-dev libx11-dev  # the program's window, OpenGL renderer and window-manager requests
  xvfb xauth libgl1-mesa-dri        # display tests and screenshots under Xvfb with Mesa llvmpipe
  libegl-dev libegl-mesa0 libopengl-dev  # the rasteriser's comparison with llvmpipe, on a surfaceless EGL display
  ffmpeg sox python3 zip unzip  # audio and bundle fixtures, hostile test files, the decoding benchmark's peer
  locales         # the plug-in's text tests also run under a German LC_NUMERIC
  libasound2-dev  # audio devices (ALSA); tests play through its null PCM
  libsystemd-dev  # sd-bus, the session-bus client of desktop requests (the file manager, the portal's file dialogs)
  dbus-daemon     # a private session bus for the tests of those requests, with stand-ins for their services
  libfreetype-dev libharfbuzz-dev libstb-dev  # glyph rasterising, shaping, the atlas's rectangle packer
  libharfbuzz-bin  # hb-shape, the shaping oracle for tests only
  libimgui-dev     # Dear ImGui's draw list, the tessellation benchmark's peer only
  brotli libbrotli-dev  # the program's compressed CJK font collection
  fonts-inter-variable fonts-dejavu-core fonts-noto-core fonts-noto-cjk  # fonts built into the program
  fonts-bebas-neue fonts-ebgaramond fonts-dancingscript fonts-dseg fonts-kaushanscript fonts-league-spartan  # the studio's decorative fonts
  libxcb1-dev libxcb-shm0-dev libxkbcommon-x11-dev  # the plug-in editor's child window in a Linux host (xcb, MIT-SHM, keymaps)
  libxtst-dev     # XTest input in the plug-in editor's display tests
  x11-utils       # xwininfo and xprop, the outside readers of the program window in its display tests
  openbox xdotool  # a window manager and pointer scripting under Xvfb, for trying the window by hand only
  fontconfig      # fc-query, the outside reference for the fallback tests
  valgrind        # the plug-in module's host session under memcheck
)
# Only `fuzz` needs these.
fuzz_packages=(
  clang libclang-rt-14-dev  # libFuzzer and the sanitizer runtimes
)

# root_runner COMMAND: sets `as_root` to what runs a command as root: nothing for root, else sudo. Without sudo
# it prints COMMAND, what to run as root instead, and stops.
root_runner() {
  as_root=()
  [ "$(id -u)" -eq 0 ] && return 0
  if command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
    return 0
  fi
  {
    echo "This needs root, and sudo is not installed. As root, run:"
    echo "  $1"
    echo "then run tools/dev.sh again."
  } >&2
  exit 1
}

# install_missing_packages [package...]: the list above and the packages named.
install_missing_packages() {
  local missing=()
  for p in "${packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  root_runner "apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  "${as_root[@]}" apt-get update
  # apt's own progress lines, so a first install of a few hundred MB is not minutes of silence. The variable goes
  # through env: sudo does not pass the caller's environment on.
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    -o Dpkg::Progress-Fancy=0 "${missing[@]}"
}

# Locales the tests switch to; localedef runs only for one that is missing.
generate_test_locales() {
  locale -a 2>/dev/null | grep -qx 'de_DE.utf8' && return 0
  echo "Generating the de_DE.UTF-8 locale"
  root_runner "localedef -i de_DE -f UTF-8 de_DE.UTF-8"
  "${as_root[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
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

# Seed folders of each fuzz target; new inputs found during a run go to build-fuzz/corpus/<target>/.
fuzz_seeds() {
  case "$1" in
    fuzz_bundle_reader) echo tests/fixtures/bundles/valid tests/fixtures/bundles/hostile ;;
    fuzz_documents) echo engine/documents/tests/golden engine/documents/fuzz/corpus ;;
    fuzz_decode_audio_source) echo tests/fixtures/audio ;;
    fuzz_plugin_state_fuzz) echo plugin/fuzz/corpus/plugin_state ;;
  esac
}

# run_fuzzer <target> <seconds>: one run; its log in build-fuzz/logs/<target>.log, its exit status in .rc beside it.
run_fuzzer() {
  local target="$1" seconds="$2"
  mkdir -p "build-fuzz/corpus/$target" "build-fuzz/findings/$target"
  local status=0
  # shellcheck disable=SC2046  # the seed list is split on purpose
  "build-fuzz/bin/$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=30 \
    -artifact_prefix="build-fuzz/findings/$target/" "build-fuzz/corpus/$target" $(fuzz_seeds "$target") \
    >"build-fuzz/logs/$target.log" 2>&1 || status=$?
  echo "$status" >"build-fuzz/logs/$target.rc"
}

fuzz() {
  local seconds="${1:-60}"
  case "$seconds" in
    ''|*[!0-9]*|0) echo "the fuzzing time is a whole number of seconds" >&2; exit 2 ;;
  esac
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DVELTRANE_FUZZ=ON -DVELTRANE_TESTS=OFF -DVELTRANE_BENCH=OFF >/dev/null
  local targets
  mapfile -t targets < <(cmake --build build-fuzz --target help | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\):.*/\1/p' | sort)
  [ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets found" >&2; exit 1; }
  cmake --build build-fuzz --parallel "$jobs" --target "${targets[@]}"
  mkdir -p build-fuzz/logs
  rm -f build-fuzz/logs/*.rc
  local failed=0 target
  for target in "${targets[@]}"; do
    # At most $jobs fuzzers at a time.
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    run_fuzzer "$target" "$seconds" &
  done
  wait
  printf '%-28s %8s %12s %8s %8s  %s\n' target seconds executions cov ft result
  for target in "${targets[@]}"; do
    local log="build-fuzz/logs/$target.log" result=ok
    [ "$(cat "build-fuzz/logs/$target.rc")" = 0 ] || { result="FINDING (see $log)"; failed=1; }
    local ran execs cov ft
    ran=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
    printf '%-28s %8s %12s %8s %8s  %s\n' "$target" "${ran:-?}" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$result"
  done
  return "$failed"
}

case "${1:-}" in
  run)
    install_missing_packages
    build veltrane
    if [ "${CI:-}" != true ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
      if [ $# -ge 2 ]; then
        file="$2"
        [ "${file#/}" != "$file" ] || file="$caller_dir/$file"
        echo "Opening the studio on $file"
        exec ./build/bin/veltrane -- "$file"
      fi
      echo "Opening the studio with the demo"
      exec ./build/bin/veltrane
    fi
    if [ "${CI:-}" = true ]; then
      echo "CI=true: running the acceptance render instead of opening the studio"
    else
      echo "No display: running the acceptance render instead of opening the studio"
    fi
    [ $# -lt 2 ] || echo "(the file $2 is opened only in the studio)"
    mkdir -p build/acceptance
    ./build/bin/veltrane --acceptance-smoke --output-dir build/acceptance
    echo "Report: build/acceptance/report.json; the render: build/acceptance/preview.f32le"
    ;;
  test)
    install_missing_packages
    generate_test_locales
    build
    ctest --test-dir build --output-on-failure --parallel "$jobs"
    ;;
  fuzz)
    install_missing_packages "${fuzz_packages[@]}"
    fuzz "${2:-60}"
    ;;
  *)
    echo "usage: tools/dev.sh run [FILE] | test | fuzz [seconds]" >&2
    exit 2
    ;;
esac
