#!/bin/sh
# How long the program takes to start, each figure beside its baseline of the same run:
#   - `kelvra --version`, beside a C program that only starts and ends;
#   - `kelvra --convert` of a small PNG (the skin, 256 x 306) into a GIF, beside ImageMagick's
#     `convert` doing the same;
#   - the first window drawn as a user starts the program (the title window over the menu bar,
#     with the shipped settings and keys), beside mtPaint's first window, another paint program, in
#     the same virtual X server.
# Medians of the runs, in milliseconds, the fastest run in brackets. Goals: --version within 2 ms,
# the conversion faster than ImageMagick's, the first window no slower than mtPaint's.
#
#   bench/start/start_bench.sh [--display :N] [--runs N] [--build DIR]
#
# --display starts a virtual X server (Xvfb) on display N for the run and ends it afterwards;
# without it one is started on the first free display. --runs is the number of first windows
# (the commands run twenty times as often). --build takes the program and the tools from an
# optimised build already made (kelvra, kelvra_exec_timer, kelvra_exits, kelvra_first_window);
# without it they are built in build-bench/. mtPaint is installed with apt-get when it is missing
# and the script may; a baseline that cannot be had says "not available".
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

tools="kelvra kelvra_exec_timer kelvra_exits kelvra_first_window"
if [ -z "$build" ]; then
    build=build-bench
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVRA_BENCH=ON >/dev/null
    cmake --build "$build" -j"${JOBS:-3}" --target $tools >/dev/null
fi
for tool in $tools; do
    [ -x "$build/$tool" ] || { echo "$build holds no $tool" >&2; exit 1; }
done
build=$(cd "$build" && pwd)
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }

work=$(mktemp -d)
xvfb=""
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

line() { printf '  %-58s %s\n' "$1" "$2"; }
# The median and the fastest of a timer's output, "1.10 1.05", as "1.10 (1.05)".
figure() { awk '{ printf "%s (%s)", $1, $2 }'; }
# The command, run $2 times in the work folder.
timed() {
    count=$1
    shift
    (cd "$work" && "$build/kelvra_exec_timer" "$count" "$@") | figure
}

# The program in a folder of its own, as it is shipped.
mkdir -p "$work/program/Skin" "$work/config"
cp "$build/kelvra" "$work/program/"
cp assets/KELVRA.INI assets/KelvraKeyboard.ini "$work/program/"
cp "$build/Skin/Default.png" "$work/program/Skin/"
cp "$build/Skin/Default.png" "$work/small.png"
export HOME="$work" XDG_CONFIG_HOME="$work/config"
commands=$((runs * 20))

echo "Start-up in milliseconds, median (fastest):"
line "kelvra --version" "$(timed $commands "$work/program/kelvra" --version)"
line "baseline: a C program that only starts and ends" "$(timed $commands "$build/kelvra_exits")"
line "kelvra --convert small.png small.gif" "$(timed $commands "$work/program/kelvra" --convert small.png small.gif)"
if [ -x /usr/bin/convert ]; then
    line "baseline: ImageMagick's convert small.png small.gif" "$(timed $commands /usr/bin/convert small.png small.gif)"
else
    line "baseline: ImageMagick's convert small.png small.gif" "not available"
fi

if [ -n "$display" ]; then
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb=$!
else
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb=$!
    tries=0
    while [ ! -s "$work/display" ] && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
    display=":$(cat "$work/display")"
fi
export DISPLAY="$display"
sleep 1

# The first window's figure: the median and fastest time until it is drawn, and the median time
# at which it was mapped.
first_window() { "$build/kelvra_first_window" -n "$runs" "$@" | awk '{ printf "%s (%s), mapped at %s", $1, $2, $3 }'; }
line "Kelvra's first window" "$(cd "$work" && first_window 'Kelvra 2' "$work/program/kelvra")"
if ! command -v mtpaint >/dev/null && [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mtpaint >/dev/null 2>&1 ||
        { apt-get update -qq >/dev/null 2>&1 && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mtpaint >/dev/null 2>&1; } ||
        true
fi
if command -v mtpaint >/dev/null; then
    line "baseline: mtPaint's first window" "$(cd "$work" && first_window mtPaint mtpaint)"
else
    line "baseline: mtPaint's first window" "not available"
fi
echo "Goals: --version within 2 ms, the conversion faster than ImageMagick's, the first window no slower than mtPaint's."
