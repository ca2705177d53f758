#!/bin/sh
# Runs the window test of maximise requests on Wayland, in a headless weston,
# and checks from the protocol log that the compositor granted each request
# and the window took its own size back: a window that keeps a size other
# than the one it was granted loses its connection, and the test with it.
#   maximise_on_weston.sh <form1_tests>
set -eu
tests=$1
. "$(dirname "$0")/headless_weston.sh"

status=0
XDG_RUNTIME_DIR="$scratch/runtime" WAYLAND_DISPLAY=morvane-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    "$tests" largerStatesAreTakenBack 2>"$scratch/wayland.log" || status=$?
grep -v '^\[' "$scratch/wayland.log" || true
[ "$status" -eq 0 ] || exit "$status"

# Each request, the compositor's answer, and the window's own size asked back.
grep -E -- '-> xdg_toplevel@[0-9]+\.(set|unset)_maximized|xdg_toplevel@[0-9]+\.configure\(' \
    "$scratch/wayland.log" | sed 's/^\[[0-9. ]*\] *//' >"$scratch/requests"
cat "$scratch/requests"
granted=$(grep -c -E '^xdg_toplevel@[0-9]+\.configure\([1-9][0-9]*, [1-9][0-9]*, array\[[1-9]' "$scratch/requests" || true)
taken_back=$(grep -c -E 'unset_maximized' "$scratch/requests" || true)
echo "granted: $granted, taken back: $taken_back"
[ "$granted" -ge 2 ] && [ "$taken_back" -ge 2 ]
