#!/bin/sh
# Runs a command with an X display of its own (x_display.sh): for a part of
# a desktop that opens one by itself whatever Qt's platform is (GTK, under
# Qt's gtk3 platform theme), for the programs under Wine, for the smoke
# tests and for the README's commands in chroots.
#   on_x_display.sh <command> [<argument>...]
set -eu
here=$(dirname "$0")
. "$here/scratch_and_await.sh"
. "$here/x_display.sh"
start_x_display
status=0
"$@" || status=$?
exit "$status"
