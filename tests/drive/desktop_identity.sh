#!/bin/sh
# Starts the program as a desktop starts it and checks that its window is
# known by its desktop entry: on Wayland (a headless weston) the app id is
# the entry's id, on X11 (Xvfb) the WM_CLASS is the entry's StartupWMClass.
#   desktop_identity.sh <program> <desktop entry> <window title>
set -eu
program=$1
entry=$2
title=$3
id=$(basename "$entry" .desktop)
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
. "$(dirname "$0")/headless_weston.sh"
XDG_RUNTIME_DIR="$scratch/runtime" WAYLAND_DISPLAY=morvane-test QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 \
    "$program" >"$scratch/wayland.log" 2>&1 &
pids="$pids $!"
await grep -q 'set_app_id(' "$scratch/wayland.log" || { tail -n 20 "$scratch/wayland.log"; exit 1; }
app_id=$(sed -n 's/.*set_app_id("\([^"]*\)").*/\1/p' "$scratch/wayland.log" | head -n 1)
echo "Wayland app id: $app_id (desktop entry $id)"
[ "$app_id" = "$id" ]

. "$(dirname "$0")/x_display.sh"
start_x_display
QT_QPA_PLATFORM=xcb "$program" >"$scratch/x11.log" 2>&1 &
pids="$pids $!"
await xdotool search --onlyvisible --name "^$title\$" || { cat "$scratch/x11.log"; exit 1; }
window=$(xdotool search --onlyvisible --name "^$title\$" | head -n 1)
class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"/\1/p')
echo "X11 WM_CLASS class: $class (StartupWMClass $wm_class)"
[ -n "$class" ] && [ "$class" = "$wm_class" ]
