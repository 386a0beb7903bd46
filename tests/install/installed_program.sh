#!/bin/sh
# Checks Kelvra as `cmake --install` lays it out in a prefix of its own.
#
#   installed_program.sh install BUILD-DIR WORK-DIR   installs into WORK-DIR/prefix
#   installed_program.sh files WORK-DIR               the installed files and their validators
#   installed_program.sh run WORK-DIR                 the installed program in a virtual X server
#
# "files" also runs the installed program without a display (its version, a conversion). "run"
# starts it from an empty folder elsewhere with a picture named on the command line, waits until
# the window shows the skin's menu bar and the picture, closes the title window, quits with the
# shipped quit key and checks that the settings went to $XDG_CONFIG_HOME/kelvra/ and nothing was
# written into the prefix or the current folder. It reports a skip (77) when the X tools are not
# installed.
set -eu

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mode=$1
case $mode in
install)
    build=$2 work=$3
    rm -rf "$work"
    mkdir -p "$work"
    cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
    ;;

files)
    prefix=$2/prefix
    for file in bin/kelvra share/kelvra/Skin/Default.png share/kelvra/KELVRA.INI \
        share/kelvra/KelvraKeyboard.ini share/applications/kelvra.desktop share/man/man1/kelvra.1; do
        [ -f "$prefix/$file" ] || fail "$file is not installed"
    done
    [ -x "$prefix/bin/kelvra" ] || fail "bin/kelvra cannot be run"
    for size in 16 32 48 64 128 256; do
        icon=$prefix/share/icons/hicolor/${size}x$size/apps/kelvra.png
        [ -f "$icon" ] || fail "no $size pixel icon"
        # The PNG signature and the IHDR chunk's width and height, as the file holds them.
        want=$(printf '89504e470d0a1a0a0000000d49484452%08x%08x' "$size" "$size")
        [ "$(od -An -tx1 -N24 "$icon" | tr -d ' \n')" = "$want" ] || fail "$icon is not a $size pixel PNG"
    done

    desktop=$prefix/share/applications/kelvra.desktop
    report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
    [ -z "$report" ] || fail "desktop-file-validate: $report"
    grep -qx 'Exec=kelvra %f' "$desktop" || fail "the desktop entry does not pass the file to open"
    grep -qx 'Icon=kelvra' "$desktop" || fail "the desktop entry names another icon"

    # The installed program works without a display from a folder of its own.
    elsewhere=$2/files-elsewhere
    rm -rf "$elsewhere"
    mkdir -p "$elsewhere"
    version=$(cd "$elsewhere" && env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 "$prefix/bin/kelvra" --version) ||
        fail "kelvra --version failed"
    [ "$version" = "Kelvra 2.00 a96.5%" ] || fail "kelvra --version says $version"
    convert -size 8x4 xc:red "$elsewhere/red.png"
    (cd "$elsewhere" && env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 "$prefix/bin/kelvra" --convert red.png red.gif) ||
        fail "kelvra --convert failed"
    # The file's own header decides; ImageMagick's reading is a cross-check that a newer build may
    # not share.
    case $(od -An -tx1 -N10 "$elsewhere/red.gif" | tr -d ' \n') in
    47494638376108000400 | 47494638396108000400) ;;
    *) fail "kelvra --convert wrote no 8 x 4 GIF" ;;
    esac
    seen=$(identify -format '%m %wx%h' "$elsewhere/red.gif" 2>/dev/null) || true
    [ "$seen" = "GIF 8x4" ] || echo "note: ImageMagick's identify sees the converted GIF as '$seen'"

    page=$prefix/share/man/man1/kelvra.1
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null) || fail "man: $warnings"
    [ -z "$warnings" ] || fail "man: $warnings"
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null)
    for expected in SYNOPSIS KEYS FILES 'XDG_CONFIG_HOME' 'Ctrl+Q' 'Shift+Ctrl+PageDown' 'Kpad5'; do
        printf '%s\n' "$text" | grep -q -- "$expected" || fail "the manual page lacks $expected"
    done
    ;;

run)
    work=$(cd "$2" && pwd)
    for tool in xvfb-run xauth xdotool import compare; do
        command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
    done
    rm -rf "$work/run"
    mkdir -p "$work/run/config" "$work/run/home" "$work/run/elsewhere"
    xvfb-run -a -s "-screen 0 1024x768x24" sh "$0" run-in-display "$work"
    ;;

run-in-display)
    work=$2 prefix=$2/prefix run=$2/run
    snapshot() { (cd "$prefix" && find . | sort && find . -type f -exec md5sum {} + | sort); }
    before=$(snapshot)
    # The menu bar as the skin holds it; the window shows it at the bottom left of 640 x 480.
    convert "$prefix/share/kelvra/Skin/Default.png" -crop 254x44+1+1 +repage -type TrueColor "$run/menu.png"
    # The picture to open, named on the command line as the desktop entry does: the skin itself,
    # whose palette keeps the menu bar in the skin's colours. Its top left corner is shown at the
    # window's, clear of the title window.
    mkdir -p "$run/pictures"
    cp "$prefix/share/kelvra/Skin/Default.png" "$run/pictures/shown.png"
    convert "$run/pictures/shown.png" -crop 180x150+0+0 +repage -type TrueColor "$run/corner.png"

    (cd "$run/elsewhere" && HOME=$run/home XDG_CONFIG_HOME=$run/config ASAN_OPTIONS=detect_leaks=0 \
        exec "$prefix/bin/kelvra" "$run/pictures/shown.png") >"$run/program.log" 2>&1 &
    pid=$!
    window=""
    drawn=""
    differing=""
    tries=0
    while [ $tries -lt 150 ] && kill -0 $pid 2>/dev/null; do
        tries=$((tries + 1))
        sleep 0.2
        [ -n "$window" ] || window=$(xdotool search --name 'Kelvra 2' 2>/dev/null | head -n 1) || true
        [ -n "$window" ] || continue
        import -window "$window" "$run/window.png" 2>/dev/null || continue
        convert "$run/window.png" -crop 254x44+0+436 +repage -type TrueColor "$run/shown.png"
        # A pressed button (the current tool) and the status line differ from the skin; an
        # interface without its skin differs everywhere.
        differing=$(compare -metric AE "$run/menu.png" "$run/shown.png" null: 2>&1) || true
        if [ "${differing%%[!0-9]*}" != "" ] && [ "${differing%%[!0-9]*}" -lt 1100 ]; then
            drawn=yes
            break
        fi
    done
    [ -n "$window" ] || { kill $pid 2>/dev/null; cat "$run/program.log" >&2; fail "no window appeared"; }
    [ -n "$drawn" ] || { kill $pid 2>/dev/null; fail "the window does not show the skin's menu bar ($differing pixels differ)"; }
    convert "$run/window.png" -crop 180x150+0+0 +repage -type TrueColor "$run/picture.png"
    differing=$(compare -metric AE "$run/corner.png" "$run/picture.png" null: 2>&1) || true
    [ "${differing%%[!0-9]*}" = "0" ] || { kill $pid; fail "the picture named on the command line is not shown ($differing pixels differ)"; }
    title=$(xdotool getwindowname "$window")
    [ "$title" = "shown.png - Kelvra 2.00 a96.5%" ] || { kill $pid; fail "the window is titled $title"; }

    # Without a window manager the keyboard follows the pointer. Return closes the title window
    # and the quit key ends the program; a busy machine may take a key before the window that
    # wants it is open, so both are pressed again until the program has ended.
    xdotool mousemove --window "$window" 320 200
    tries=0
    while kill -0 $pid 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -le 30 ] || { kill $pid; fail "the program did not end on its quit key"; }
        xdotool key Return
        sleep 0.3
        kill -0 $pid 2>/dev/null || break
        xdotool key ctrl+q
        sleep 0.7
    done
    wait $pid || fail "the program ended with status $?"

    grep -q '^Opening_message=yes' "$run/config/kelvra/KELVRA.INI" || fail "no settings in \$XDG_CONFIG_HOME/kelvra/"
    grep -q "^ShortCut=Ctrl+'Q'" "$run/config/kelvra/KelvraKeyboard.ini" || fail "no keyboard file in \$XDG_CONFIG_HOME/kelvra/"
    [ "$(snapshot)" = "$before" ] || fail "the program wrote into its prefix"
    [ -z "$(ls -A "$run/elsewhere")" ] || fail "the program wrote into its current folder"
    [ -z "$(ls -A "$run/home")" ] || fail "the program wrote into \$HOME although \$XDG_CONFIG_HOME is set"
    ;;

*)
    fail "unknown mode $mode"
    ;;
esac
