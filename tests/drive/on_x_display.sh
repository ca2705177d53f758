#!/bin/sh
# Runs a command with an X display of its own, one with no authorisation, so
# that a chroot reaches it too (through its abstract socket): for a part of a
# desktop that opens one by itself whatever Qt's platform is (GTK, under
# Qt's gtk3 platform theme), and for the README's commands in chroots.
#   on_x_display.sh <command> [<argument>...]
set -eu
scratch=$(mktemp -d)
xvfb=
trap '[ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true; rm -rf "$scratch"' EXIT
# A free display number, which Xvfb names once it listens.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
tries=600  # a minute: a loaded machine may take long
until [ -s "$scratch/display" ]; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { echo "on_x_display.sh: Xvfb did not start" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
status=0
DISPLAY=":$(cat "$scratch/display")" "$@" || status=$?
exit "$status"
