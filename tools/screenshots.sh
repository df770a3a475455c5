#!/usr/bin/env bash
# Renders every kit gallery page in both themes under Xvfb with Mesa llvmpipe into build/screenshots/; the
# strings and studio-text pages once per language, for people who read the language to check the texts; then
# the program's window at its start (veltrane-start.png).
#
#   tools/screenshots.sh [build-dir]
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build}"
gallery="$build/bin/kit_gallery"
out="$build/screenshots"
mkdir -p "$out"
export LIBGL_ALWAYS_SOFTWARE=1

# The gallery lists its pages and the languages in its usage text.
usage=$({ "$gallery" --help 2>&1 || true; })
pages=$(sed -n "s/^pages: *//p" <<<"$usage")
all_languages=$(sed -n "s/^languages: *//p" <<<"$usage")
for page in $pages; do
  languages=en
  per_language=false
  [ "$page" = strings ] || [ "$page" = studio-text ] && per_language=true
  $per_language && languages=$all_languages
  # The dialog sheets, the ornaments, the start screen and the program's sheets also in Chinese, whose dialog
  # texts are the tallest.
  case "$page" in
    dialog-sheet | ornaments | input-sheets* | progress-sheet* | start-screen* | app-sheets* | info-sheets*)
      per_language=true; languages="en zh-Hans" ;;
  esac
  for lang in $languages; do
    suffix=""
    $per_language && suffix="-$lang"
    for theme in dark light; do
      for scale in 1 2; do
        file="$out/$page$suffix-$theme-$scale.png"
        # The screen holds the largest page (strings, 1780 × 1560 points) at scale 2.
        xvfb-run -a -s "-screen 0 3600x3200x24" "$gallery" --page "$page" --theme "$theme" --scale "$scale" \
          --lang "$lang" --screenshot "$file"
        echo "$file"
      done
    done
  done
done

# The program's own window at its start, on a screen where the launch size fits, with a data folder of its own
# so a user's saved window size plays no part.
data_home=$(mktemp -d)
file="$out/veltrane-start.png"
XDG_DATA_HOME="$data_home" VELTRANE_SCREENSHOT="$file" xvfb-run -a -s "-screen 0 1920x1080x24" "$build/bin/veltrane"
rm -rf "$data_home"
echo "$file"
