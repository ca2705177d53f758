#!/bin/sh
# The window test's maximise and full-screen requests on GNOME under
# Wayland: a headless GNOME Shell on a session bus and a system bus of its
# own (logind, which the shell asks for, mocked by python3-dbusmock), and
# the test told how to ask the shell for the size it knows the window by
# (window_geometry_in_gnome_shell.py), which must be the same after each
# request as before it.
#   larger_states_on_gnome_shell.sh <form1_tests> <the window's title>
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${MORVANE_GNOME_SESSION:-}" ]; then
    MORVANE_GNOME_SESSION=1 exec dbus-run-session -- "$0" "$@"
fi
tests=$1 title=$2
. "$here/scratch_and_await.sh"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
# The shell's settings from a file of the test's own: no animations, which
# hold back the frames a maximised window is answered with.
mkdir -p "$HOME/.config/glib-2.0/settings"
printf '[org/gnome/desktop/interface]\nenable-animations=false\n' >"$HOME/.config/glib-2.0/settings/keyfile"
dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$scratch/system-bus"
DBUS_SYSTEM_BUS_ADDRESS=$(sed -n 1p "$scratch/system-bus")
pids="$pids $(sed -n 2p "$scratch/system-bus")"
export DBUS_SYSTEM_BUS_ADDRESS
/usr/bin/python3 -m dbusmock --system --template logind >"$scratch/logind.log" 2>&1 &
pids="$pids $!"
await gdbus introspect --system --dest org.freedesktop.login1 --object-path /org/freedesktop/login1 ||
    { cat "$scratch/logind.log"; echo "no mocked logind"; exit 1; }
GSETTINGS_BACKEND=keyfile gnome-shell --headless --wayland --no-x11 --virtual-monitor 1024x768 --wayland-display=morvane-gnome \
    >"$scratch/shell.log" 2>&1 &
pids="$pids $!"
geometry="/usr/bin/python3 $here/window_geometry_in_gnome_shell.py $title"
# Up once its introspection answers (with no window to name yet).
await sh -c "$geometry 2>&1 | grep -q '^0 windows'" || { tail -n 20 "$scratch/shell.log"; echo "GNOME Shell did not start"; exit 1; }
echo "GNOME Shell $(gnome-shell --version | grep -oE '[0-9][0-9.]*')"
status=0
WAYLAND_DISPLAY=morvane-gnome QT_QPA_PLATFORM=wayland MORVANE_TEST_COMPOSITOR_GEOMETRY="$geometry" \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    "$tests" largerStatesAreTakenBack >"$scratch/client.log" 2>&1 || status=$?
grep -E '^(PASS|FAIL|SKIP|Totals)|^   ' "$scratch/client.log" || true
[ "$status" -eq 0 ] || exit "$status"
# A run that tested nothing is no pass.
grep -qE '^Totals: [1-9][0-9]* passed, 0 failed' "$scratch/client.log"
