#!/usr/bin/env bash
# The program's own window frame under a real window manager (openbox), driven as a user drives it with
# the pointer (xdotool): dragging the title band moves the window, a double click on it maximises and a
# second one restores, and the close button ends the program cleanly. Run inside a display server.
set -uo pipefail
program=$1
work=$(mktemp -d)
openbox_pid=""
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# openbox keeps its log under the home folder: a private one, so the test writes nothing outside $work.
export HOME="$work/home" XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME"
failures=0
fail() { echo "$1"; failures=1; }
# The sanitizer builds run the program several times slower; their tests set this factor, and every pause and
# deadline here is stretched by it.
slowdown=${VELTRANE_TEST_SLOWDOWN:-1}
pause() { sleep "$(awk -v seconds="$1" -v factor="$slowdown" 'BEGIN { print seconds * factor }')"; }

openbox >/dev/null 2>&1 & openbox_pid=$!
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done

XDG_DATA_HOME="$work/data" "$program" >"$work/stdout" 2>"$work/stderr" & program_pid=$!

# The program's window, looked up by its title for up to 30 s while the program runs.
window=""
find_window() {
    window=""
    for _ in $(seq $((300 * slowdown))); do
        window=$(xdotool search --onlyvisible --name '^Veltrane$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && return 0
        kill -0 "$program_pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}
# Sets X, Y, WIDTH and HEIGHT. The window found first can be gone by now: a program that draws on the CPU makes
# its window again without OpenGL. A window that is gone is looked up afresh, and the test stops when there is
# none.
geometry() {
    local shell=""
    for _ in 1 2 3; do
        shell=$(xdotool getwindowgeometry --shell "$window" 2>/dev/null) && [ -n "$shell" ] && break
        shell=""
        find_window || break
    done
    [ -n "$shell" ] || { echo "no window: $(cat "$work/stderr")"; exit 1; }
    eval "$shell"
}

find_window || { echo "no window: $(cat "$work/stderr")"; exit 1; }
pause 1.5  # the first frames size the window and start the workers
geometry
# A first start greets with the welcome popup over the page; Escape closes it.
xdotool key --window "$window" Escape; pause 0.5
screen_width=$(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1] }')

# Drag the band by (120, 90). The program hands the drag to the window manager from where the pointer is when
# it sees the drag begin, so a short first move starts the drag and the measured steps follow after a pause. A
# press that reaches a program still busy with its first frames can be read after the pointer has stopped, so
# a drag that did not move the window is tried again, as a user would.
drag_band() {
    geometry
    local from_x=$X from_y=$Y
    xdotool mousemove $((from_x + 600)) $((from_y + 22)); pause 0.3
    xdotool mousedown 1; pause 0.3
    xdotool mousemove $((from_x + 610)) $((from_y + 22)); pause 0.5
    for step in 1 2 3 4 5 6; do
        xdotool mousemove $((from_x + 610 + step * 20)) $((from_y + 22 + step * 15)); pause 0.1
    done
    xdotool mouseup 1; pause 0.5
    geometry
}
geometry; x0=$X; y0=$Y
for _ in 1 2 3; do
    drag_band
    [ $((X - x0)) -ge 100 ] && [ $((Y - y0)) -ge 70 ] && break
done
[ $((X - x0)) -ge 100 ] && [ $((Y - y0)) -ge 70 ] || fail "dragging the band moved the window from ($x0, $y0) to ($X, $Y)"

# Double clicks maximise and restore. The toolkit times clicks by frame: a software-rendered frame on a busy
# machine can outlast the double-click interval or take both clicks at once, so a pair that did not count is
# tried again, as a user would.
double_click_until_width() {
    local want=$1
    for _ in $(seq 8); do
        geometry
        xdotool mousemove $((X + 600)) $((Y + 22)); pause 0.3
        xdotool click --repeat 2 --delay 150 1; pause 1
        geometry
        [ "$WIDTH" = "$want" ] && return 0
    done
    return 1
}
double_click_until_width "$screen_width" || fail "double clicks left the window $WIDTH wide on a $screen_width-wide screen"
double_click_until_width 1180 || fail "double clicks on the maximised window left it $WIDTH wide"

# The close button (the last of the three at the band's right end) ends the program. On a busy machine the
# window can still be settling from the restore when the click comes and the click is lost, so a click that did
# not end the program within its deadline is tried again where the button now is, as a user would.
status=""
for _ in 1 2 3; do
    geometry
    xdotool mousemove $((X + WIDTH - 12 - 55 + 42 + 6)) $((Y + 22)); pause 0.4
    xdotool click 1
    for _ in $(seq $((100 * slowdown))); do
        kill -0 "$program_pid" 2>/dev/null || { wait "$program_pid"; status=$?; program_pid=""; break; }
        sleep 0.1
    done
    [ -z "$program_pid" ] && break
done
[ "$status" = 0 ] || fail "the close button left the program running or ending with '$status': $(cat "$work/stderr")"
exit $failures
