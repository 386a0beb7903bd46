#!/bin/sh
# How long the program takes to start, each figure beside its baseline of the same run:
#   - `kelvra --version`, beside a C program that only starts and ends;
#   - `kelvra --convert` of a small PNG (the skin, 256 x 306) into a GIF, beside ImageMagick's
#     `convert` doing the same;
#   - the first window drawn as a user starts the program (the title window over the menu bar,
#     with the shipped settings and keys), beside the first window of mtPaint, another paint
#     program, in the same virtual X server.
# Medians of the runs in milliseconds, the fastest run in brackets. Goals: --version within 2 ms,
# the conversion faster than ImageMagick's, the first window no slower than mtPaint's.
#
#   bench/start/start_bench.sh [--display :N] [--runs N] [--build DIR]
#
# --display starts the virtual X server on display N (otherwise on the first free one). --runs is
# the number of first windows; the commands run twenty times as often. --build takes the program
# and the timers from an optimised build already made; without it they are built in build-bench/.
# mtPaint is installed with apt-get when it is missing and the script may; a baseline that cannot
# be had says "not available".
set -eu
cd "$(dirname "$0")/../.."

display=""
runs=10
build=""
while [ $# -gt 0 ]; do
    case $1 in
    --display) display=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) echo "usage: $0 [--display :N] [--runs N] [--build DIR]" >&2; exit 2 ;;
    esac
done
. bench/virtual_display.sh
use_build "$build" kelvra kelvra_exec_timer kelvra_exits kelvra_first_window
build=$(cd "$build" && pwd)

line() { printf '  %-58s %s\n' "$1" "$2"; }
# The command, run $1 times in the work folder: "median (fastest)".
timed() {
    count=$1
    shift
    (cd "$work" && "$build/kelvra_exec_timer" "$count" "$@") | awk '{ printf "%s (%s)", $1, $2 }'
}
# The first window of a program whose title holds $1: "median (fastest), mapped at median".
first_window() {
    (cd "$work" && "$build/kelvra_first_window" -n "$runs" "$@") |
        awk '{ printf "%s (%s), mapped at %s", $1, $2, $3 }'
}

# The program in a folder of its own with the shipped settings, as it is installed.
mkdir -p "$work/program/Skin" "$work/config"
cp "$build/kelvra" assets/KELVRA.INI assets/KelvraKeyboard.ini "$work/program/"
cp "$build/Skin/Default.png" "$work/program/Skin/"
cp "$build/Skin/Default.png" "$work/small.png"
export HOME="$work" XDG_CONFIG_HOME="$work/config"
commands=$((runs * 20))

echo "Start-up in milliseconds, median (fastest):"
line "kelvra --version" "$(timed $commands "$work/program/kelvra" --version)"
line "baseline: a C program that only starts and ends" "$(timed $commands "$build/kelvra_exits")"
line "kelvra --convert small.png small.gif" "$(timed $commands "$work/program/kelvra" --convert small.png small.gif)"
if command -v convert >/dev/null; then
    line "baseline: ImageMagick's convert small.png small.gif" "$(timed $commands convert small.png small.gif)"
else
    line "baseline: ImageMagick's convert small.png small.gif" "not available"
fi

start_display 1280x1024 "$display"
line "Kelvra's first window" "$(first_window 'Kelvra 2' "$work/program/kelvra")"
if have_package mtpaint mtpaint; then
    line "baseline: mtPaint's first window" "$(first_window mtPaint mtpaint)"
else
    line "baseline: mtPaint's first window" "not available"
fi
stop_display
echo "Goals: --version within 2 ms, the conversion faster than ImageMagick's, the first window no slower than mtPaint's."
