# Shell functions for the benchmarks that run the real window, sourced by them from the top of the
# tree: a virtual X server of a given size on the display the caller names (or the first free one),
# a window manager in it where one is asked for, a Debian package installed when it is missing and
# the script may, an optimised build, and the program in a folder of its own. Everything they
# start ends with the script.

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
work=$(mktemp -d)
started=""
cleanup() {
    for pid in $started; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# start_display SIZE [DISPLAY]: starts Xvfb with a screen of SIZE (such as 1280x1024) and exports
# DISPLAY; prints nothing. stop_display ends it again.
xvfb=""
start_display() {
    if [ -n "${2:-}" ]; then
        Xvfb "$2" -screen 0 "$1x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
        xvfb=$!
        DISPLAY=$2
    else
        rm -f "$work/display"
        Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
        xvfb=$!
        tries=0
        while [ ! -s "$work/display" ] && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
        DISPLAY=":$(cat "$work/display")"
    fi
    started="$started $xvfb"
    export DISPLAY
    tries=0
    until xdotool getmouselocation >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -lt 100 ] || { echo "the X server on $DISPLAY did not start" >&2; exit 1; }
        sleep 0.1
    done
}
stop_display() {
    [ -z "$xvfb" ] || { kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; }
    xvfb=""
    sleep 0.5
}

# have_package COMMAND PACKAGE: whether COMMAND can be run, after installing PACKAGE with apt-get
# when it is missing and the script runs as root.
have_package() {
    if ! command -v "$1" >/dev/null && [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$2" >/dev/null 2>&1 ||
            { apt-get update -qq >/dev/null 2>&1 && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$2" >/dev/null 2>&1; } ||
            true
    fi
    command -v "$1" >/dev/null
}

# start_window_manager: openbox in the current display, which grants full screen; false when it
# cannot be had.
start_window_manager() {
    have_package openbox openbox || return 1
    openbox >"$work/openbox.log" 2>&1 &
    started="$started $!"
    sleep 1
}

# use_build BUILD TARGET...: the targets in BUILD when it is named; otherwise built optimised in
# build-bench/. Sets build to the folder.
use_build() {
    build=$1
    shift
    if [ -z "$build" ]; then
        build=build-bench
        cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKELVRA_BENCH=ON >/dev/null
        cmake --build "$build" -j"${JOBS:-3}" --target "$@" >/dev/null
    fi
    for target in "$@"; do
        [ -x "$build/$target" ] || { echo "$build holds no $target" >&2; exit 1; }
    done
}

# start_program BUILD: the program from BUILD in a folder of its own, windowed and quiet at
# start-up, with its keyboard file (whose absence a box would tell); sets kelvra (its process) and
# window (its window).
start_program() {
    mkdir -p "$work/program/Skin"
    cp "$1/kelvra" "$1/KelvraKeyboard.ini" "$work/program/"
    cp "$1/Skin/Default.png" "$work/program/Skin/"
    printf '[MISCELLANEOUS]\nFullScreen=no\nOpening_message=no\n' >"$work/program/KELVRA.INI"
    HOME="$work" XDG_CONFIG_HOME="$work/config" "$work/program/kelvra" >"$work/kelvra.log" 2>&1 &
    kelvra=$!
    started="$started $kelvra"
    window=$(xdotool search --sync --onlyvisible --name 'Kelvra 2' 2>/dev/null | head -n 1)
}

# start_mtpaint: mtPaint, another paint program, for comparison, installed when it is missing and
# the script may; sets mtpaint (its process) and window (its window). False when it cannot be had.
start_mtpaint() {
    have_package mtpaint mtpaint || return 1
    HOME="$work" XDG_CONFIG_HOME="$work/config" mtpaint >"$work/mtpaint.log" 2>&1 &
    mtpaint=$!
    started="$started $mtpaint"
    window=$(xdotool search --sync --onlyvisible --name 'mtPaint' 2>/dev/null | head -n 1)
}
