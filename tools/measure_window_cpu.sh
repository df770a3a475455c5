#!/usr/bin/env bash
# The program's CPU while it plays the demo and while it idles, with each renderer, under a fresh Xvfb with
# software OpenGL: min and median of the runs, in cores (utime + stime from /proc/PID/stat over the span).
# The demo plays to ALSA's null device (a private home's .asoundrc), so no sound card is needed.
#
#     tools/measure_window_cpu.sh PROGRAM [RUNS] [SECONDS]
set -uo pipefail
program=$1
runs=${2:-3}
seconds=${3:-20}
ticks=$(getconf CLK_TCK)

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
cores_over() {  # pid seconds
    local before after
    before=$(cpu_ticks "$1"); sleep "$2"; after=$(cpu_ticks "$1")
    awk -v d=$((after - before)) -v t="$ticks" -v s="$2" 'BEGIN { printf "%.3f", d / t / s }'
}
min_median() { sort -n | awk '{ v[NR] = $1 } END { printf "min %.3f median %.3f", v[1], v[int((NR + 1) / 2)] }'; }

one_run() {  # renderer: prints "playing idle"
    local work pid window
    work=$(mktemp -d)
    mkdir -p "$work/home"
    echo 'pcm.!default { type null }' >"$work/home/.asoundrc"
    HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" VELTRANE_RENDERER=$1 LIBGL_ALWAYS_SOFTWARE=1 \
        "$program" >"$work/stdout" 2>"$work/stderr" & pid=$!
    for _ in $(seq 300); do window=$(xdotool search --name '^Veltrane$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break; sleep 0.1; done
    sleep 3  # the first frames, the workers and the demo's decoding
    xdotool windowfocus --sync "$window"
    xdotool key Escape; sleep 0.5  # the welcome popup of a first start
    xdotool key space; sleep 3
    local playing idle
    playing=$(cores_over "$pid" "$seconds")
    xdotool key space; sleep 3
    idle=$(cores_over "$pid" "$seconds")
    kill "$pid"; wait "$pid" 2>/dev/null
    head -n 1 "$work/stderr" >&2
    rm -rf "$work"
    echo "$playing $idle"
}

for renderer in gl cpu; do
    results=()
    for _ in $(seq "$runs"); do results+=("$(one_run "$renderer")"); done
    playing=$(printf '%s\n' "${results[@]}" | awk '{ print $1 }' | min_median)
    idle=$(printf '%s\n' "${results[@]}" | awk '{ print $2 }' | min_median)
    echo "$renderer: playing $playing cores; idle $idle cores"
done
