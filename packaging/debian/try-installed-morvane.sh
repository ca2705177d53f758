#!/usr/bin/env bash
# Where Morvane's Debian package is installed: starts Morvane by its desktop
# entry's command, as a desktop's launcher does, and drives its window by
# keyboard. Needs an X display (run it under on_x_display.sh).
#   try-installed-morvane.sh <release-facts.sh>
set -euo pipefail
. "$1"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/failure-report.sh"  # beside it in the chroot
log() { printf 'smoke: %s\n' "$*"; }
fail() { printf 'smoke: FAILED: %s\n' "$*" >&2; exit 1; }
. "$here/window_by_keyboard.sh"
. "$here/installed-qt.sh"
# A desktop session's own runtime folder.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR

entry=/usr/share/applications/org.morvane.Morvane.desktop
command=$(sed -n 's/^Exec=//p' "$entry")
[[ -n $command ]] || fail "no command in $entry"
# The entry's command is one word; an unquoted one is split as a launcher
# would split it.
# shellcheck disable=SC2086
run_program "$(dpkg-query -W -f '${Package} ${Version}' morvane) on Qt $(installed_qt_version), started by its desktop entry" $command
