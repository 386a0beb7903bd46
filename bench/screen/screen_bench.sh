#!/bin/sh
# What showing the screen costs in the real window, beside a memcpy of the same rows in the same
# run (bench/screen/present_bench.cpp): windows of 640 x 480 at the scales 1 to 3 and of
# 1280 x 1024 in a virtual X server, then full screen on desktops of 1920 x 1080 and 3840 x 2160
# with a window manager (openbox, installed with apt-get when it is missing and the script may;
# otherwise those lines say "not available"). Each line: the present's time, baseline_us (the
# memcpy), ratio, and transport_us, the window system's own part of the present.
#
#   bench/screen/screen_bench.sh [--display :N] [--build DIR] [benchmark options]
set -eu
cd "$(dirname "$0")/../.."

display=""
build=""
while [ $# -gt 0 ]; do
    case $1 in
    --display) display=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    *) break ;;
    esac
done
. bench/virtual_display.sh
use_build "$build" kelvra_present_bench

echo "Windows (the desktop 3840 x 2160, no window manager):"
start_display 3840x2160 "$display"
"$build/kelvra_present_bench" --benchmark_min_time=0.3 "$@"
stop_display

for desktop in 1920x1080 3840x2160; do
    echo "Full screen on $desktop:"
    start_display "$desktop" "$display"
    if start_window_manager; then
        KELVRA_FULL_SCREEN_BENCH=1 "$build/kelvra_present_bench" --benchmark_min_time=0.3 "$@"
    else
        echo "  not available: no window manager to grant full screen"
    fi
    stop_display
done
