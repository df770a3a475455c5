#!/usr/bin/env bash
# Renders every kit gallery page in both themes under Xvfb with Mesa llvmpipe into build/screenshots/.
#
#   tools/screenshots.sh [build-dir]
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build}"
gallery="$build/bin/kit_gallery"
out="$build/screenshots"
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1

# The gallery lists its pages in its usage text.
pages=$({ "$gallery" --help 2>&1 || true; } | sed -n "s/^pages: *//p")
for page in $pages; do
  for theme in dark light; do
    for scale in 1 2; do
      file="$out/$page-$theme-$scale.png"
      xvfb-run -a -s "-screen 0 2560x1600x24" "$gallery" --page "$page" --theme "$theme" --scale "$scale" \
        --screenshot "$file"
      echo "$file"
    done
  done
done
