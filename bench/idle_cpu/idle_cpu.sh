#!/bin/sh
# What the program costs while it waits for the user: the processor time of the real program in
# a 640 x 480 window of a virtual X server, read from /proc over some seconds with the mouse still
# over the picture and over the menu bar. Beside it, in the same X server: a window of the
# program's own window layer that only waits for messages (the floor), and mtPaint, another paint
# program, idling too. The goal for the program is at most 1% of one core.
#
#   bench/idle_cpu/idle_cpu.sh [--display :N] [--seconds S] [--build DIR]
#
# --display starts a virtual X server (Xvfb) on display N for the run and ends it afterwards;
# without it one is started on the first free display. --build takes the program and the still
# window from an optimised build already made (kelvra, kelvra_still_window); without it they are
# built in build-bench/. mtPaint is installed with apt-get when it is missing and the script may;
# otherwise its line says "not available".
set -eu
cd "$(dirname "$0")/../.."

display=""
seconds=10
build=""
while [ $# -gt 0 ]; do
    case $1 in
    --display) display=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--display :N] [--seconds S] [--build DIR]" >&2; exit 2 ;;
    esac
done

. bench/virtual_display.sh
use_build "$build" kelvra kelvra_still_window
start_display 1280x1024 "$display"
display=$DISPLAY

ticks_per_second=$(getconf CLK_TCK)

# Processor time of a process, in clock ticks: user and system.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Percent of one core that process $1 uses over $seconds seconds, to a tenth.
measure() {
    before=$(cpu_ticks "$1")
    sleep "$seconds"
    after=$(cpu_ticks "$1")
    awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}

# Waits for a window named $1 and prints its id.
window_named() {
    xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

# Puts the mouse at $2, $3 in window $1 and lets everything it changed settle.
rest_mouse() {
    xdotool mousemove --window "$1" "$2" "$3"
    sleep 1
}

line() { printf '  %-46s %s\n' "$1" "$2"; }

echo "Idle processor time over $seconds s, in percent of one core ($display):"

start_program "$build"
rest_mouse "$window" 320 200
line "Kelvra, the mouse still over the picture" "$(measure $kelvra)"
rest_mouse "$window" 100 450
line "Kelvra, the mouse still over the menu bar" "$(measure $kelvra)"
kill $kelvra
wait $kelvra 2>/dev/null || true

"$build/kelvra_still_window" >"$work/still.log" 2>&1 &
still=$!
started="$started $still"
window=$(window_named 'Still window')
rest_mouse "$window" 320 200
line "baseline: the same window only waiting" "$(measure $still)"
kill $still
wait $still 2>/dev/null || true

if start_mtpaint; then
    geometry=$(xdotool getwindowgeometry --shell "$window")
    width=$(printf '%s\n' "$geometry" | sed -n 's/^WIDTH=//p')
    height=$(printf '%s\n' "$geometry" | sed -n 's/^HEIGHT=//p')
    rest_mouse "$window" $((width / 2)) $((height / 2))
    line "mtPaint, the mouse still over its window" "$(measure $mtpaint)"
    kill $mtpaint
    wait $mtpaint 2>/dev/null || true
else
    line "mtPaint, the mouse still over its window" "not available"
fi
echo "Goal: at most 1.0 for Kelvra."
