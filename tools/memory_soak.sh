#!/usr/bin/env bash
# A scripted studio session for watching the program's memory: with the demo playing on repeat (to ALSA's null
# device), it loops what a person does with the studio — stage tabs and dial drags on each, scenes A and B and the
# blend, bypass, the listen chips, presets, undo and redo, Mix Assist with its proposals, the settings, export,
# preset and shortcuts sheets, and project saves — and samples the program's memory every minute. Run it inside a
# display server with a screen of at least 1280 × 800 (it starts openbox for the window), e.g.
#
#     xvfb-run -a -s "-screen 0 1920x1080x24" tools/memory_soak.sh build/bin/veltrane 30 soak-out
#     SOAK_WRAPPER="heaptrack -o soak-heap/heaptrack" xvfb-run -a -s "-screen 0 1920x1080x24" \
#         tools/memory_soak.sh build/bin/veltrane 30 soak-heap
#
# OUT/memory.tsv gets one row a minute: minutes, VmRSS, RssAnon, RssFile (kB), threads, descriptors, rounds of
# actions done. The renderer is the CPU's unless VELTRANE_RENDERER says otherwise; SOAK_WRAPPER runs the program
# under another program (heaptrack); SOAK_SHOTS=DIR saves a screenshot after each step of the first round.
set -uo pipefail
program=$(realpath "$1")
minutes=${2:-30}
out=$(realpath -m "${3:-memory-soak}")
mkdir -p "$out"
work=$(mktemp -d)
openbox_pid=""
program_pid=""
sampler_pid=""
cleanup() {
    [ -n "$sampler_pid" ] && kill "$sampler_pid" 2>/dev/null
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
mkdir -p "$HOME"
echo 'pcm.!default { type null }' >"$HOME/.asoundrc"
unset DBUS_SESSION_BUS_ADDRESS  # no portal: saves go through the program's own chooser, which takes typed paths

openbox >/dev/null 2>&1 & openbox_pid=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done

# shellcheck disable=SC2086  # the wrapper is a command line of its own
VELTRANE_RENDERER=${VELTRANE_RENDERER:-cpu} ${SOAK_WRAPPER:-} "$program" >"$out/stdout" 2>"$out/stderr" &
launcher_pid=$!
window=""
for _ in $(seq 600); do window=$(xdotool search --name '^Veltrane$' 2>/dev/null | head -n 1) && [ -n "$window" ] && break; sleep 0.1; done
[ -n "$window" ] || { echo "no window"; exit 1; }
program_pid=$(xdotool getwindowpid "$window")
started=$(date +%s)
sleep 3  # the first frames, the workers and the demo's decoding

rounds=0
sample() {  # minute
    local status=/proc/$program_pid/status
    [ -r "$status" ] || return 1
    awk -v m="$1" -v r="$rounds" -v fds="$(ls "/proc/$program_pid/fd" | wc -l)" '
        /^VmRSS:/ { rss = $2 } /^RssAnon:/ { anon = $2 } /^RssFile:/ { file = $2 } /^Threads:/ { threads = $2 }
        END { printf "%d\t%d\t%d\t%d\t%d\t%d\t%d\n", m, rss, anon, file, threads, fds, r }' "$status"
}
printf 'minutes\tVmRSS_kB\tRssAnon_kB\tRssFile_kB\tthreads\tfds\trounds\n' >"$out/memory.tsv"
# The sampler reads the round count from a file the loop below keeps.
(
    for minute in $(seq 0 "$minutes"); do
        while [ $(($(date +%s) - started)) -lt $((minute * 60)) ]; do sleep 1; done
        rounds=$(cat "$work/rounds" 2>/dev/null || echo 0)
        sample "$minute" >>"$out/memory.tsv" || break
    done
) & sampler_pid=$!

# ---- actions, in window coordinates of the 1180 × 760 window ----
geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; }
at() { xdotool mousemove $((X + $1)) $((Y + $2)); }
click() { at "$1" "$2"; sleep 0.15; xdotool click 1; sleep "${3:-0.6}"; }
key() { xdotool key --clearmodifiers "$@"; sleep 0.6; }
shot_step=0
shot() {
    [ -n "${SOAK_SHOTS:-}" ] && [ "$rounds" = 0 ] || return 0
    mkdir -p "$SOAK_SHOTS"; shot_step=$((shot_step + 1))
    import -window root -crop "1180x760+$X+$Y" +repage "$SOAK_SHOTS/$(printf %02d "$shot_step")-$1.png"
}
# A dial or fader drag of `dy` points, in eight steps, as a hand moves.
drag() {  # x y dy
    at "$1" "$2"; sleep 0.15
    xdotool mousedown 1
    for step in 1 2 3 4 5 6 7 8; do at "$1" $(($2 + $3 * step / 8)); sleep 0.05; done
    xdotool mouseup 1; sleep 0.3
}

# Stage tabs along the bottom strip, and the dials and faders each one shows.
tab_x=(285 390 500 605 715 820 928)
tab_controls=(
    "490,645 587,648 675,648 762,648 850,648 935,640"
    "292,640 525,635 640,635 755,635 870,635"
    "523,648 685,648 847,648"
    "417,647 580,647 657,647 736,647 812,647 889,647"
    "495,651 641,651"
    "448,644 870,644"
    "534,645 759,645 430,640"
)
stage_round() {  # sign of the drags
    for i in "${!tab_x[@]}"; do
        click "${tab_x[$i]}" 556 0.8
        for control in ${tab_controls[$i]}; do drag "${control%,*}" "${control#*,}" $(($1 * 30)); done
        shot "tab$i"
    done
}
scenes_round() {
    click 966 107; click 246 107         # scene badges B, A
    key b; key a                          # the same by key
    at 600 107; sleep 0.1                # the blend, dragged right
    xdotool mousedown 1; for step in 1 2 3 4; do at $((600 + step * 20)) 107; sleep 0.05; done; xdotool mouseup 1
    sleep 0.4; shot scenes
    key shift+b; key shift+b             # bypass on and off
    click 990 65; click 990 65           # the same by its button
    click 735 65; click 815 65; click 898 65; click 898 65   # listen chips: quiet, loud, stereo on and off
    key m; key m                          # match level on and off
    key 1; key 2; key 3                   # softer passage, louder passage, full song
    shot monitoring
}
presets_round() {
    click 87 293; click 72 323; click 87 353; click 86 413 1
    key ctrl+z; key ctrl+z; key ctrl+z; key ctrl+shift+z; key ctrl+shift+z
    shot presets
}
assist_round() {
    key ctrl+shift+m
    sleep 6  # the tonal fit of the track
    shot assist
    click 607 107 1; click 745 107 1; click 460 107 1; click 310 107 1
    key Escape
}
sheets_round() {
    key ctrl+comma; sleep 0.5; shot settings; key Escape
    key ctrl+e; sleep 0.5; shot export; key Escape
    key ctrl+alt+s; sleep 0.5; xdotool type --delay 40 "Soak $rounds"; shot preset-sheet; key Escape
    click 360 23; shot help-menu; click 430 50 1; shot shortcuts; key Escape   # Help: Keyboard shortcuts
    click 360 23; click 430 79 1; shot about; key Escape                        # Help: About Veltrane
}
save_round() {
    key ctrl+s
    sleep 1.5
    if [ "$rounds" = 0 ]; then shot save-chooser; key Return; fi  # the chooser offers Veltrane.vtproject at home
    sleep 3
    shot saved
}

xdotool windowfocus --sync "$window"
geometry
key Escape                  # the welcome popup of a first start
click 108 65                # repeat
key space                   # play
sleep 1
shot playing
sign=1
while [ $(($(date +%s) - started)) -lt $((minutes * 60)) ] && kill -0 "$program_pid" 2>/dev/null; do
    geometry
    stage_round "$sign"
    scenes_round
    presets_round
    assist_round
    sheets_round
    save_round
    sign=$((-sign))
    rounds=$((rounds + 1))
    echo "$rounds" >"$work/rounds"
done
wait "$sampler_pid"; sampler_pid=""
kill -0 "$program_pid" 2>/dev/null || echo "the program ended early: $(tail -n 3 "$out/stderr")"
# A close request can be held up by a question about unsaved changes: the program gets ten seconds.
kill "$program_pid" 2>/dev/null
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -KILL "$program_pid" 2>/dev/null
wait "$launcher_pid" 2>/dev/null
program_pid=""
[ -f "$HOME/Veltrane.vtproject" ] || echo "no project was saved"
echo "RSS every 5 minutes (MB), $rounds rounds:"
awk -F'\t' 'NR > 1 && ($1 % 5 == 0) { printf "  %2d min: VmRSS %.0f, RssAnon %.0f, threads %d, fds %d\n", $1, $2 / 1024, $3 / 1024, $5, $6 }' \
    "$out/memory.tsv"
