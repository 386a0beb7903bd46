#!/bin/sh
# From the mouse to the screen, in the real window of a virtual X server: an X client
# (kelvra_latency_probe) holds the left button over the picture and moves the pointer with
# XWarpPointer, one move every 60 ms (each the last move of a stroke for a while), and after each
# reads the window's pixel at the new place with XGetImage until the stroke has reached it: the
# time between is the latency, of which it prints the median, the 90th percentile and the
# largest. Then, with
# the dotted freehand that paints a dot wherever the tool sees the mouse, it sends 125 moves in a
# second and counts the dots: the moves that reached the tool. Beside it, mtPaint, another paint
# program, painting with its pencil in the same X server (installed with apt-get when it is
# missing and the script may; otherwise its line says "not available").
#
#   bench/screen/latency.sh [--display :N] [--build DIR] [--trials N]
set -eu
cd "$(dirname "$0")/../.."

display=""
build=""
trials=50
while [ $# -gt 0 ]; do
    case $1 in
    --display) display=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --trials) trials=$2; shift 2 ;;
    *) echo "usage: $0 [--display :N] [--build DIR] [--trials N]" >&2; exit 2 ;;
    esac
done
. bench/virtual_display.sh
use_build "$build" kelvra kelvra_latency_probe
probe=$build/kelvra_latency_probe

line() { printf '  %-44s %s\n' "$1" "$2"; }

start_display 1280x1024 "$display"
echo "From a move of the mouse to its pixels on the screen ($DISPLAY, $trials moves):"
start_program "$build"
sleep 1
line "Kelvra, a freehand stroke" "$("$probe" latency "$window" 100 100 500 140 "$trials" 60)"
# The freehand button's right click steps to the dotted freehand: the button is second in the
# menu bar's top row, at 17, 1 of the bar, which starts 44 rows above the bottom of 640 x 480.
xdotool mousemove --window "$window" 25 445 click 3
sleep 0.3
line "Kelvra, moves of a 125 Hz mouse" "$("$probe" rate "$window" 40 250 4 125 125)"
kill "$kelvra"
wait "$kelvra" 2>/dev/null || true

if start_mtpaint; then
    sleep 1
    # Its pencil, the first tool of the second toolbar; its new picture lies under 150, 150.
    xdotool mousemove --window "$window" 17 78 click 1
    sleep 0.5
    line "mtPaint, a pencil stroke" "$("$probe" latency "$window" 150 150 550 300 "$trials" 60)"
    kill "$mtpaint"
    wait "$mtpaint" 2>/dev/null || true
else
    line "mtPaint, a pencil stroke" "not available"
fi
echo "Goal for Kelvra: a median of at most 2 ms and no more than mtPaint's; 125 moves a second."
