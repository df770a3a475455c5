#!/usr/bin/env bash
# The program starts with a named pipe (FIFO) in place of every file it reads as it starts: the toolkit's
# persisted memory (which holds the audio route and the recent projects), the update settings and their lock,
# and a preset library entry and the library's lock. Nobody ever writes to those pipes, so any blocking open
# of one would freeze the program. It must draw its window (a screenshot of its settled first frames), answer
# (a SIGTERM handled by its event loop ends it with 0) and leave every pipe as it was. Run inside a display
# server.
set -uo pipefail
program=$1
work=$(mktemp -d)
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "$1"; failures=1; }

export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
memory="$XDG_DATA_HOME/com.ostrelsoftware.veltrane/toolkit-memory.bin"
settings="$XDG_CONFIG_HOME/ostrel-software/veltrane"
library="$XDG_DATA_HOME/Ostrel Software/Veltrane/Presets"
pipes=("$memory" "$settings/updates.json" "$settings/updates.lock" "$library/Night drive.vtvoice" "$library/.library.lock")
mkdir -p "$HOME" "$(dirname "$memory")" "$settings" "$library"
for pipe in "${pipes[@]}"; do mkfifo "$pipe"; done

# Drawn: the program writes a picture of its window once its first frames settled, then ends by itself.
status=0
VELTRANE_SCREENSHOT="$work/start.png" timeout 90 "$program" >"$work/stdout" 2>"$work/stderr" || status=$?
[ "$status" = 0 ] || fail "the screenshot run ended with $status: $(cat "$work/stderr")"
[ -s "$work/start.png" ] || fail "no picture of the window"

# Answering: the window shows, and a SIGTERM, handled on the UI thread between frames, ends the program at once.
timeout 90 "$program" >"$work/stdout" 2>"$work/stderr" & program_pid=$!
shown=""
for _ in $(seq 600); do
    xwininfo -name Veltrane 2>/dev/null | grep -q "Map State: IsViewable" && { shown=1; break; }
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
done
[ -n "$shown" ] || fail "no window shown: $(cat "$work/stderr")"
kill -TERM "$program_pid"
status=""
for _ in $(seq 300); do
    kill -0 "$program_pid" 2>/dev/null || { wait "$program_pid"; status=$?; program_pid=""; break; }
    sleep 0.1
done
[ "$status" = 0 ] || fail "SIGTERM left the program running or ending with '$status': $(cat "$work/stderr")"

for pipe in "${pipes[@]}"; do
    [ -p "$pipe" ] || fail "$pipe is no longer the pipe it was"
done
exit $failures
