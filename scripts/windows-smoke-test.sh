#!/usr/bin/env bash
# Smoke test of the Windows packages, as a user meets them: each in a fresh
# Wine prefix with no drive onto the host's files, Morvane started from
# where the package put it, a conversion typed in, the result read back
# through the clipboard, and Exit ending the program with status 0.
# Needs an X display (run it under xvfb-run).
#   scripts/windows-smoke-test.sh Morvane-<version>-win64.zip Morvane-<version>-win64-setup.exe
set -euo pipefail
zip=$(realpath "$1")
installer=$(realpath "$2")

wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
scratch=$(mktemp -d)
trap 'WINEPREFIX="$scratch/prefix" "$wineserver" -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
export WINEPREFIX="$scratch/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH

log() { printf 'smoke: %s\n' "$*"; }
fail() { printf 'smoke: FAILED: %s\n' "$*" >&2; exit 1; }

"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w
rm -f "$WINEPREFIX/dosdevices/z:"
[[ ! -e $WINEPREFIX/dosdevices/z: ]] || fail "the host drive is still there"
drive_c="$WINEPREFIX/drive_c"
# The fonts a Windows system has (Tahoma, MS Sans Serif), from Wine's own:
# Debian's Wine does not put them into a new prefix.
cp /usr/share/wine/fonts/*.ttf "$drive_c/windows/Fonts/"

# Starts the program at a Windows path, converts 0.75 with the accuracy
# 0.001 by keyboard, and checks the fraction and the exit status.
run_program() {
    local program=$1
    "$wine" "$program" &
    local pid=$!
    local window
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Velquist$' | head -n 1) ||
        fail "no window \"Velquist\" from $program"
    log "window \"Velquist\" is up"
    xdotool windowfocus --sync "$window"
    sleep 0.5
    # The focus starts in the decimal field; Tab selects a field's text.
    xdotool key --delay 50 ctrl+a
    xdotool type --delay 50 '0.75'
    xdotool key --delay 50 Tab
    xdotool type --delay 50 '0.001'
    xdotool key --delay 50 Tab Tab Tab space
    sleep 0.5
    local numerator denominator
    xdotool key --delay 50 shift+Tab shift+Tab ctrl+c
    sleep 0.5
    numerator=$(xclip -o -selection clipboard)
    xdotool key --delay 50 Tab ctrl+c
    sleep 0.5
    denominator=$(xclip -o -selection clipboard)
    [[ $numerator == " 3" && $denominator == " 4" ]] ||
        fail "0.75 gave '$numerator' / '$denominator', not ' 3' / ' 4'"
    log "0.75 with accuracy 0.001 gave '$numerator' / '$denominator'"
    # From the denominator, Tab Tab reaches Exit.
    xdotool key --delay 50 Tab Tab space
    local status=0
    timeout 30 tail --pid="$pid" -f /dev/null || fail "Exit did not end the program"
    wait "$pid" || status=$?
    [[ $status -eq 0 ]] || fail "the program ended with status $status"
    log "Exit ended it with status 0"
}

log "zip: unpacked into C:\\"
cmake -E chdir "$drive_c" cmake -E tar xf "$zip"
[[ -f $drive_c/Morvane/Morvane.exe ]] || fail "no Morvane/Morvane.exe in the zip"
run_program 'C:\Morvane\Morvane.exe'

log "installer: silent install"
cp "$installer" "$drive_c/setup.exe"
"$wine" 'C:\setup.exe' /S
"$wineserver" -w
installed="$drive_c/Program Files/Morvane"
[[ -f $installed/Morvane.exe ]] || fail "nothing installed under Program Files\\Morvane"
shortcut=$(find "$drive_c" -path '*Start Menu/Programs/Morvane/Morvane.lnk' | head -n 1)
[[ -n $shortcut ]] || fail "no Start-menu shortcut Morvane"
log "installed, with the shortcut ${shortcut#"$drive_c"/}"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane'
"$wine" reg query "$uninstall_key" /v UninstallString >/dev/null 2>&1 ||
    fail "no uninstaller registered under $uninstall_key"
log "uninstaller registered"
run_program 'C:\Program Files\Morvane\Morvane.exe'

log "installer: silent uninstall"
"$wine" 'C:\Program Files\Morvane\Uninstall.exe' /S
"$wineserver" -w
[[ ! -e $installed/Morvane.exe ]] || fail "Morvane.exe is still installed"
[[ -z $(find "$drive_c" -path '*Start Menu/Programs/Morvane*' | head -n 1) ]] || fail "the shortcut is still there"
if "$wine" reg query "$uninstall_key" >/dev/null 2>&1; then fail "the uninstaller is still registered"; fi
log "removed, shortcut and registration too"
log "passed"
