#!/usr/bin/env bash
# Runs the built program as a user would: the acceptance run writes its two files and prints the report;
# every refused command line, and a window that cannot open, prints one "Veltrane: …" line on standard
# error, nothing on standard output, and exits with 1; a window ended by SIGTERM exits with 0 and leaves
# its persisted memory in the data folder; while it is open its file, device and presets workers run under their names.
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
refused "open output directory $work/missing: No such file or directory" --acceptance-smoke --output-dir "$work/missing"

# No display, or one with no server: the window cannot be made, and the toolkit says why.
for display in "" ":97"; do
    status=0
    env -u WAYLAND_DISPLAY DISPLAY="$display" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" timeout 60 "$program" song.wav \
        >"$work/stdout" 2>"$work/stderr" || status=$?
    if [ "$status" != 1 ] || [ -s "$work/stdout" ] || [ "$(wc -l <"$work/stderr")" != 1 ] ||
       ! grep -q '^Veltrane: SDL cannot start: ' "$work/stderr"; then
        echo "DISPLAY '$display': exit $status, stdout '$(cat "$work/stdout")', stderr '$(cat "$work/stderr")'"
        failures=1
    fi
done

# SIGTERM once the window shows: a normal end. (-noreset: a client that closes before the next opens would
# otherwise reset the server under it.)
if command -v xvfb-run >/dev/null && command -v xwininfo >/dev/null; then
    status=0
    LIBGL_ALWAYS_SOFTWARE=1 MESA_SHADER_CACHE_DISABLE=true XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" bash -c '
        timeout 120 "$1" >"$2/stdout" 2>"$2/stderr" & pid=$!
        for _ in $(seq 300); do xwininfo -name Veltrane >/dev/null 2>&1 && break; sleep 0.1; done
        # The workers start once the window exists.
        for _ in $(seq 100); do
            cat /proc/"$(pgrep -P "$pid" | head -n 1)"/task/*/comm >"$2/threads" 2>/dev/null || true
            grep -qx "Veltrane files" "$2/threads" && grep -qx "Veltrane I/O" "$2/threads" &&
                grep -qx "Veltrane preset" "$2/threads" && break
            sleep 0.1
        done
        kill -TERM "$pid"; wait "$pid"' _ "$program" "$work" || status=$?
    # The presets worker starts with the first frame's library list; the system keeps 15 bytes of its name.
    for name in "Veltrane files" "Veltrane I/O" "Veltrane preset"; do
        grep -qx "$name" "$work/threads" || { echo "no thread \"$name\" while the window is open"; failures=1; }
    done
    if [ "$status" != 0 ] || [ -s "$work/stdout" ]; then
        echo "SIGTERM: exit $status, stdout '$(cat "$work/stdout")', stderr '$(cat "$work/stderr")'"
        failures=1
    fi
    [ -f "$work/data/com.ostrelsoftware.veltrane/toolkit-memory.bin" ] || { echo "no persisted memory file"; failures=1; }
fi

exit $failures
