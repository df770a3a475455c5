#!/usr/bin/env bash
# Runs the built program as a user would: the acceptance run writes its two files and prints the report, and
# every refused command line prints one "Veltrane: …" line on standard error, nothing on standard output,
# and exits with 1.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

mkdir "$work/out"
if ! "$program" --acceptance-smoke --output-dir "$work/out" >"$work/stdout" 2>"$work/stderr"; then
    echo "acceptance run failed: $(cat "$work/stderr")"; exit 1
fi
cmp -s "$work/stdout" "$work/out/report.json" || { echo "printed report differs from report.json"; failures=1; }
[ ! -s "$work/stderr" ] || { echo "acceptance run wrote to standard error"; failures=1; }
[ "$(stat -c %s "$work/out/preview.f32le")" = 7089232 ] || { echo "preview has the wrong size"; failures=1; }

refused() {
    local expected=$1; shift
    local status=0
    "$program" "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
    if [ "$status" != 1 ] || [ -s "$work/stdout" ] || [ "$(cat "$work/stderr")" != "Veltrane: $expected" ]; then
        echo "for [$*]: exit $status, stdout '$(cat "$work/stdout")', stderr '$(cat "$work/stderr")'"
        failures=1
    fi
}
refused "Unknown option. See --help." --HELP
refused "Unknown option. See --help." --version x
refused "Missing directory" --acceptance-smoke x
refused "Expected --output-dir <directory>" --acceptance-smoke --output-dir "$work/out" extra
refused "The window is not available in this build" song.wav
refused "open output directory $work/missing: No such file or directory" --acceptance-smoke --output-dir "$work/missing"

exit $failures
