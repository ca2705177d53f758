#!/bin/sh
# Maximise and full screen on Wayland, under weston: each request granted,
# taken back, and the window fixed at its own size again, from the protocol
# log. A window that keeps a size other than the one it was granted loses its
# connection, and the test with it.
#   - Asked by the window itself: the window test's table of states, on a
#     headless weston, where the window test is given.
#   - Asked by the compositor: weston's own shortcuts (Super+Shift+F for full
#     screen, Super+Shift+M to maximise) pressed on a weston in an X window,
#     with the program itself. Qt before 6.8 holds a fixed window to its size
#     against a maximised configure, which weston refuses; there the rows
#     that maximise from the compositor's side cannot pass and are left out.
#   larger_states_on_weston.sh <program> <Qt version> [<form1_tests>]
set -eu
program=$1 qt_version=$2 tests=${3:-}
. "$(dirname "$0")/headless_weston.sh"
# The window's requests, the compositor's configures as Qt reads them, and
# the size limits the window sets, from a log of both.
protocol() {
    sed -n -e 's/^.*Received xdg_toplevel\.configure with \(.*\)$/configure \1/p' \
        -e 's/^.*-> xdg_toplevel[@#][0-9]*\.\(set_maximized\|unset_maximized\|set_fullscreen\|unset_fullscreen\)(.*$/\1/p' \
        -e 's/^.*-> xdg_toplevel[@#][0-9]*\.\(set_max_size([0-9, ]*)\).*$/\1/p' "$1"
}
# Checks a log: each state granted and then taken back, the last configure
# in the normal state, and the window's size limit back at the one it had
# before the first request.
check() {
    log=$1 what=$2
    shift 2
    protocol "$log" >"$scratch/protocol"
    sed "s/^/$what: /" "$scratch/protocol"
    for state in "$@"; do
        case $state in
            maximised) granted=WindowMaximized taken_back=unset_maximized ;;
            full-screen) granted=WindowFullScreen taken_back=unset_fullscreen ;;
        esac
        sed -n "/^configure .*$granted/,\$p" "$scratch/protocol" | grep -q "^$taken_back" ||
            { echo "$what: $state not granted and taken back"; return 1; }
        # Taken back only once the window has acknowledged the state and
        # committed a frame drawn in it: a compositor may compare the
        # request with the state last committed (weston does).
        order=$(awk -v granted="$granted" -v taken_back="$taken_back" '
            $0 ~ "Received xdg_toplevel\\.configure .*" granted { in_state = 1 }
            in_state && /-> xdg_surface[@#][0-9]+\.ack_configure\(/ { acked = 1 }
            in_state && acked && /-> wl_surface[@#][0-9]+\.attach\(/ { attached = 1 }
            in_state && attached && /-> wl_surface[@#][0-9]+\.commit\(\)/ { drawn = 1 }
            in_state && $0 ~ "-> xdg_toplevel[@#][0-9]+\\." taken_back "\\(" { print drawn ? "after" : "before"; exit }' "$log")
        [ "$order" = after ] || { echo "$what: $state taken back before a frame drawn in it was committed"; return 1; }
    done
    ! grep '^configure' "$scratch/protocol" | tail -n 1 | grep -q 'WindowMaximized\|WindowFullScreen' ||
        { echo "$what: not in the normal state at the end"; return 1; }
    fixed=$(sed '/^set_maximized\|^set_fullscreen\|^configure .*\(WindowMaximized\|WindowFullScreen\)/q' \
        "$scratch/protocol" | grep '^set_max_size' | tail -n 1)
    last=$(grep '^set_max_size' "$scratch/protocol" | tail -n 1)
    [ "$fixed" = "$last" ] || { echo "$what: the size limit ends at $last, not $fixed"; return 1; }
    echo "$what: passed"
}
# The check passed, and the window has committed a frame since the last
# configure that the compositor has answered (its frame callback).
answered() {
    check "$@" >/dev/null &&
        awk '/Received xdg_toplevel\.configure/ { committed = 0; answered = 0 }
             / -> wl_surface[@#][0-9]+\.commit\(\)/ { committed = 1 }
             /wl_callback[@#][0-9]+\.done\(/ { if (committed) answered = 1 }
             END { exit !answered }' "$1"
}
# In a sanitizer build, Qt's Wayland plugin and libwayland-client keep a few
# objects to the program's end: leaks are looked for in the offscreen runs.
wayland_log() {
    env QT_LOGGING_RULES=qt.qpa.wayland.debug=true WAYLAND_DEBUG=1 QT_QPA_PLATFORM=wayland \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$@"
}

if [ -n "$tests" ]; then
    status=0
    XDG_RUNTIME_DIR="$scratch/runtime" WAYLAND_DISPLAY=morvane-test wayland_log \
        "$tests" largerStatesAreTakenBack >"$scratch/client.log" 2>&1 || status=$?
    grep -E '^(PASS|FAIL|SKIP|Totals)|^   ' "$scratch/client.log" || true
    [ "$status" -eq 0 ] || exit "$status"
    # A run that tested nothing is no pass.
    grep -qE '^Totals: [1-9][0-9]* passed, 0 failed' "$scratch/client.log"
    check "$scratch/client.log" "asked by the window" maximised full-screen
fi

# A weston of its own, in an X window on Xvfb, takes the keys xdotool presses.
. "$(dirname "$0")/x_display.sh"
start_x_display
mkdir -m 700 "$scratch/nested"
XDG_RUNTIME_DIR="$scratch/nested" weston --backend=x11-backend.so --socket=morvane-nested --width=1024 \
    --height=700 --idle-time=0 >"$scratch/nested-weston.log" 2>&1 &
pids="$pids $!"
await test -S "$scratch/nested/morvane-nested" || { cat "$scratch/nested-weston.log"; exit 1; }
asked_by_weston() {
    what="asked by weston: $1" keys=$2
    shift 2
    XDG_RUNTIME_DIR="$scratch/nested" WAYLAND_DISPLAY=morvane-nested wayland_log "$program" 2>"$scratch/program.log" &
    pid=$!
    # weston's shortcuts act on the window with the keyboard focus.
    await grep -q 'wl_keyboard[@#][0-9]*\.enter(' "$scratch/program.log" ||
        { echo "$what: the window did not get the keyboard focus"; return 1; }
    # shellcheck disable=SC2086
    xdotool key --delay 20 $keys
    # Every state granted and taken back, and a frame drawn since the last
    # configure answered by the compositor, which by then would have ended
    # a connection whose window does not take the size it was given.
    await answered "$scratch/program.log" "$what" "$@" || true
    kill -0 "$pid" 2>/dev/null || { grep -i 'error' "$scratch/program.log"; echo "$what: the program ended"; return 1; }
    kill "$pid"
    wait "$pid" || true
    check "$scratch/program.log" "$what" "$@"
}
asked_by_weston "full screen" super+shift+f full-screen
if [ "$(printf '%s\n6.8\n' "$qt_version" | sort -V | head -n 1)" = 6.8 ]; then
    asked_by_weston "maximised" super+shift+m maximised
    asked_by_weston "full screen, then maximised" "super+shift+f super+shift+m" full-screen
    asked_by_weston "maximised, then full screen" "super+shift+m super+shift+f" maximised
else
    echo "asked by weston: maximised and the rows with it left out on Qt $qt_version"
fi
