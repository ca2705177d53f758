#!/usr/bin/env bash
# Smoke test of the Windows downloads, as users meet them, in a fresh Wine
# prefix with no drive onto the host's files:
# - the zip, unpacked, and Morvane started from its folder;
# - the installer, silently, once for everyone and once just for the
#   current user: its files, the Start-menu shortcut started as a user starts
#   it, the Apps entry, the other kind refused over it, an upgrade refused
#   while Morvane runs and done in place once it is closed, and the Apps
#   entry's quiet uninstall, run from a batch file as a deployment script
#   runs it, which must have removed everything when it returns;
# - /D= choosing the folder, and a /D= folder that cannot be made failing;
# - what every copy holds: the program, its libraries and plugins, and
#   their licences;
# - what Windows reads of the installer and its uninstaller (version
#   records and manifests), and with MORVANE_SIGN_CERT or
#   MORVANE_SIGN_PKCS12 set, the signatures of every program and library.
# Each start converts 3.14159 with the accuracy 0.001 by keyboard, reads the
# result back through the clipboard, and ends the program with Exit.
# Needs an X display (run it under xvfb-run). The release's facts come from
# the build (release-facts.sh in the build folder).
#   packaging/win64/smoke-test.sh <release-facts.sh> Morvane-<version>-win64.zip Morvane-<version>-win64-setup.exe
set -euo pipefail
. "$(realpath "$1")"
zip=$(realpath "$2")
installer=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
record_check="$here/check_version_record.py"
release_facts=("$release_version" "$release_version_text" "$release_publisher" "$release_copyright")

. "$here/../../tools/wine-prefix.sh"
scratch=$(mktemp -d)
trap 'WINEPREFIX="$scratch/prefix" "$wineserver" -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
export WINEPREFIX="$scratch/prefix"
unset WINEPATH

log() { printf 'smoke: %s\n' "$*"; }
fail() { printf 'smoke: FAILED: %s\n' "$*" >&2; exit 1; }

prepare_wine_prefix
rm -f "$WINEPREFIX/dosdevices/z:"
[[ ! -e $WINEPREFIX/dosdevices/z: ]] || fail "the host drive is still there"
drive_c="$WINEPREFIX/drive_c"
cd "$drive_c"  # a working folder that Windows programs can see
# Host paths of Windows paths on C:.
host_path() { local path=${1#C:\\}; printf '%s/%s' "$drive_c" "${path//\\//}"; }
windows_env() { "$wine" cmd /c "echo %$1%" 2>/dev/null | tr -d '\r'; }

. "$here/../window-by-keyboard.sh"

# The certificate the downloads were signed with, if any: the one given, or
# the one inside the given PKCS#12 file.
signing_cert=${MORVANE_SIGN_CERT:-}
if [[ -z $signing_cert && -n ${MORVANE_SIGN_PKCS12:-} ]]; then
    signing_cert="$scratch/signing-cert.pem"
    # The password reaches openssl through its environment, never its command line.
    MORVANE_SIGN_PASSWORD=${MORVANE_SIGN_PASSWORD:-} openssl pkcs12 -in "$MORVANE_SIGN_PKCS12" -nokeys -clcerts \
        -passin env:MORVANE_SIGN_PASSWORD -out "$signing_cert" 2>"$scratch/pkcs12.log" ||
        { cat "$scratch/pkcs12.log" >&2; fail "no certificate read from $MORVANE_SIGN_PKCS12"; }
fi

# A signed file must verify against that certificate.
check_signature() {
    [[ -n $signing_cert ]] || return 0
    osslsigncode verify -CAfile "$signing_cert" -in "$1" >"$scratch/verify.log" 2>&1 ||
        { cat "$scratch/verify.log" >&2; fail "$1 is not signed by ${MORVANE_SIGN_CERT:-$MORVANE_SIGN_PKCS12}"; }
}
# What the last check said of the signature.
last_verification() { grep -m 1 -E '^Signature verification' "$scratch/verify.log" 2>/dev/null || echo unsigned; }
# Every program and library in a folder.
check_signatures() {
    [[ -n $signing_cert ]] || return 0
    local what=$1 folder=$2 file count=0
    while IFS= read -r -d '' file; do
        check_signature "$file"
        count=$((count + 1))
    done < <(find "$folder" -type f \( -iname '*.exe' -o -iname '*.dll' \) -print0)
    log "$what: all $count programs and libraries signed, $(last_verification)"
}

# What every copy of Morvane must hold: the program, what it loads, and the
# licences of all of it.
shipped=(
    Morvane.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll styles/qmodernwindowsstyle.dll
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll
    LICENSE.txt licenses/Qt/LGPL-3.0-only.txt licenses/Qt/GPL-3.0-only.txt licenses/Qt/debian-copyright.txt
    licenses/Qt/SOURCE.txt licenses/MinGW-w64/gcc-mingw-w64-base.txt licenses/MinGW-w64/mingw-w64-common.txt
)
check_contents() {
    local what=$1 folder=$2 file
    for file in "${shipped[@]}"; do
        [[ -s $folder/$file ]] || fail "$what lacks $file"
    done
}

log "zip: unpacked into C:\\"
cmake -E chdir "$drive_c" cmake -E tar xf "$zip"
check_contents "the zip" "$drive_c/Morvane"
log "zip: holds the program, its libraries and plugins, and their licences"
check_signatures "the zip" "$drive_c/Morvane"
run_program "the zip's Morvane.exe" "$wine" 'C:\Morvane\Morvane.exe'
rm -rf "$drive_c/Morvane"

"/usr/bin/python3" "$record_check" installer "$installer" "${release_facts[@]}" >"$scratch/record.log" ||
    { cat "$scratch/record.log"; fail "the installer's version record"; }
log "installer: version record as expected"
check_signature "$installer"
log "installer: $(last_verification)"
cp "$installer" "$drive_c/setup.exe"

# Runs the installer with the given switches and checks its exit code;
# waits for every Windows program to end unless told not to.
setup_exits() {
    local what=$1 wanted=$2; shift 2
    local status=0
    "$wine" 'C:\setup.exe' "$@" || status=$?
    [[ ${no_wait:-} == 1 ]] || "$wineserver" -w
    [[ $status -eq $wanted ]] || fail "$what: the installer exited with $status, not $wanted"
}
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane'
has_entry() { "$wine" reg query "$1\\$uninstall_key" >/dev/null 2>&1; }

# Installs silently with the given switches and checks what it leaves: the
# files, the Apps entry and the shortcut.
install() {
    local kind=$1 folder=$2 root=$3 menu=$4; shift 4
    setup_exits "$kind" 0 /S "$@"
    local installed
    installed=$(host_path "$folder")
    [[ -f $installed/Morvane.exe && -f $installed/Uninstall.exe ]] || fail "$kind: nothing installed in $folder"
    check_contents "$kind: the install" "$installed"
    shortcut="$(host_path "$menu")/Programs/Morvane/Morvane.lnk"
    [[ -f $shortcut ]] || fail "$kind: no Start-menu shortcut in $menu"

    local key="$root\\$uninstall_key"
    # reg writes to a pipe in the console's code page.
    "$wine" reg query "$key" 2>/dev/null | iconv -f CP437 -t UTF-8 | tr -d '\r' >"$scratch/entry"
    local size_kb
    size_kb=$(du -s -k --apparent-size "$installed" | cut -f1)
    local name type value
    while IFS='|' read -r name type value; do
        grep -qxF "    $name    $type    $value" "$scratch/entry" ||
            { cat "$scratch/entry"; fail "$kind: the Apps entry lacks $name $type $value"; }
    done <<TABLE
DisplayName|REG_SZ|Morvane
DisplayVersion|REG_SZ|$release_version
Publisher|REG_SZ|$release_publisher
DisplayIcon|REG_SZ|$folder\\Morvane.exe
UninstallString|REG_SZ|"$folder\\Uninstall.exe"
InstallLocation|REG_SZ|$folder
NoModify|REG_DWORD|0x1
NoRepair|REG_DWORD|0x1
TABLE
    local estimated
    estimated=$(sed -n 's/^    EstimatedSize    REG_DWORD    //p' "$scratch/entry")
    [[ -n $estimated ]] && (( estimated > size_kb * 95 / 100 && estimated <= size_kb + 64 )) ||
        fail "$kind: EstimatedSize is '$estimated', the files take $size_kb KB"
    log "$kind: installed in $folder, Apps entry in $root complete (EstimatedSize $((estimated)) KB)"
}

# Removes an install by its Apps entry's QuietUninstallString, run from a
# batch file, and checks that the moment it returns, with exit code 0, no
# file, shortcut or key is left, nor the copy it ran from %TEMP%.
uninstall() {
    local kind=$1 folder=$2 root=$3 menu=$4
    local quiet
    quiet=$(sed -n 's/^    QuietUninstallString    REG_SZ    //p' "$scratch/entry")
    [[ -n $quiet ]] || fail "$kind: no QuietUninstallString"
    printf '@echo off\r\n%s\r\nexit /b %%errorlevel%%\r\n' "$quiet" | iconv -f UTF-8 -t CP437 >"$drive_c/uninstall.bat"
    local started status=0
    started=$(date +%s%N)
    "$wine" cmd /c 'C:\uninstall.bat' || status=$?
    local took=$(( ($(date +%s%N) - started) / 1000000 ))
    [[ $status -eq 0 ]] || fail "$kind: the quiet uninstall exited with $status"
    local left=()
    [[ ! -e $(host_path "$folder") ]] || left+=("$folder: $(ls "$(host_path "$folder")" | tr '\n' ' ')")
    [[ ! -e "$(host_path "$menu")/Programs/Morvane" ]] || left+=("the shortcut's folder")
    local temp
    temp=$(host_path "$(windows_env TEMP)")
    left+=($(cd "$temp" && ls -d Morvane-uninstall.exe '~nsu'*.tmp 2>/dev/null || true))
    local key
    for key in "$uninstall_key" 'Software\Morvane'; do
        if "$wine" reg query "$root\\$key" >/dev/null 2>&1; then left+=("$root\\$key"); fi
    done
    (( ${#left[@]} == 0 )) || fail "$kind: left when the quiet uninstall returned: ${left[*]}"
    "$wineserver" -w
    log "$kind: quiet uninstall returned 0 after $took ms, no file, shortcut, key or copy in %TEMP% left"
}

local_programs="$(windows_env LOCALAPPDATA)\\Programs\\Morvane"
kinds=(
    # kind|switches|folder|registry|Start menu|the other kind's switch|its registry
    "for everyone, /S alone||C:\\Program Files\\Morvane|HKLM|$(windows_env ProgramData)\\Microsoft\\Windows\\Start Menu|/CurrentUser|HKCU"
    "just for me|/CurrentUser|$local_programs|HKCU|$(windows_env APPDATA)\\Microsoft\\Windows\\Start Menu|/AllUsers|HKLM"
)
for entry in "${kinds[@]}"; do
    IFS='|' read -r kind switches folder root menu other other_root <<<"$entry"
    log "installer: $kind"
    # shellcheck disable=SC2086
    install "$kind" "$folder" "$root" "$menu" $switches
    installed=$(host_path "$folder")
    check_signatures "$kind: the install" "$installed"
    "/usr/bin/python3" "$record_check" uninstaller "$installed/Uninstall.exe" "${release_facts[@]}" >"$scratch/record.log" ||
        { cat "$scratch/record.log"; fail "the uninstaller's version record"; }
    run_program "$kind, through the Start-menu shortcut" "$wine" start /wait /unix "$shortcut"

    # The other kind is refused while this one is installed: one Apps entry.
    setup_exits "$kind: the other kind over it" 3 /S "$other"
    if has_entry "$other_root"; then fail "$kind: installing $other over it made a second Apps entry"; fi
    log "$kind: $other refused over it with exit code 3, one Apps entry"

    # Installed again while Morvane runs from the folder: refused, and the
    # install is as it was.
    "$wine" "$folder\\Morvane.exe" &
    await_window "$kind, Morvane.exe started from its folder" >/dev/null
    echo stale >"$installed/stale.txt"
    # shellcheck disable=SC2086
    no_wait=1 setup_exits "$kind: again while Morvane runs" 2 /S $switches
    [[ -f $installed/stale.txt && -f $installed/Uninstall.exe ]] || fail "$kind: a refused upgrade changed the install"
    check_contents "$kind: the install after a refused upgrade" "$installed"
    "$wineserver" -k
    log "$kind: installing again while Morvane runs exits with 2, the install as it was"

    # Installed again: the same folder, the same single entry.
    # shellcheck disable=SC2086
    install "$kind, again" "$folder" "$root" "$menu" $switches
    [[ -f $installed/stale.txt ]] || fail "$kind: installing again did not upgrade in place"
    rm "$installed/stale.txt"
    uninstall "$kind" "$folder" "$root" "$menu"
done

log "installer: just for me, into a folder on a drive that does not exist"
setup_exits "/D= on a missing drive" 2 /S /CurrentUser '/D=Q:\Nope\Morvane'
for key in HKCU HKLM; do
    if has_entry "$key"; then fail "/D= on a missing drive: an Apps entry in $key"; fi
done
[[ ! -e $(host_path "$local_programs") && ! -e "$(host_path "$(windows_env APPDATA)")/Microsoft/Windows/Start Menu/Programs/Morvane" ]] ||
    fail "/D= on a missing drive: installed something"
log "/D= on a missing drive: exit code 2, nothing installed"

log "installer: just for me, into a folder given with /D="
# /D= takes the rest of the line unquoted, which Wine's quoting of a blank would break.
chosen='C:\Tools\Mörvane'
install "/D=" "$chosen" HKCU "$(windows_env APPDATA)\\Microsoft\\Windows\\Start Menu" /CurrentUser "/D=$chosen"
uninstall "/D=" "$chosen" HKCU "$(windows_env APPDATA)\\Microsoft\\Windows\\Start Menu"
rmdir "$drive_c/Tools"
log "passed"
