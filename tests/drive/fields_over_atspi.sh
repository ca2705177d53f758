#!/bin/sh
# Starts the program on X11 with Qt's AT-SPI bridge, on a session bus and an
# accessibility bus of its own, as a desktop with a screen reader runs it,
# and asks its fields what a screen reader asks (fields_over_atspi.py). Run
# on an X display (on_x_display.sh).
#   fields_over_atspi.sh <program>
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    exec dbus-run-session -- "$0" "$@"
fi
program=$1
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
# The accessibility bus and its registry first, as a desktop has them
# before any program starts.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress >/dev/null
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT
tries=300  # a minute: a loaded machine may take long
status=1
while [ "$tries" -gt 0 ]; do
    sleep 0.2
    tries=$((tries - 1))
    # Until the program is on the bus, the questions find no Morvane.
    if /usr/bin/python3 "$here/fields_over_atspi.py" >"$XDG_RUNTIME_DIR/answers" 2>&1; then
        status=0
        break
    fi
    grep -q '^FAIL: 0 Morvane' "$XDG_RUNTIME_DIR/answers" || break
done
cat "$XDG_RUNTIME_DIR/answers"
[ "$status" -eq 0 ] || exit 1
# Exit, pressed through its action, ends the program.
wait "$pid" || { echo "the program ended with status $?"; exit 1; }
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
