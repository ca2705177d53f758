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
# - the installer through upgrades and mistakes, just for the current user:
#   an upgrade to the next patch version (built here from the same build),
#   a downgrade refused, upgrades that fail (a file held open, a file where
#   a folder must go) leaving the install as it was, a move to another
#   folder, a folder holding other files refused, /D= quoted and switches
#   in lower case, folders that cannot be used, Uninstall.exe /S waiting
#   and failing while Morvane runs, an install that kept no record of its
#   files refused, and a stale Apps entry removed;
# - what every copy holds: the one program file and the licences of what it
#   carries, nothing else;
# - what Windows reads of the installer and its uninstaller (version
#   records and manifests), and with MORVANE_SIGN_CERT or
#   MORVANE_SIGN_PKCS12 set, the signatures of every program and library.
# Each start converts 3.14159 with the accuracy 0.001 by keyboard, reads the
# result back through the clipboard, and ends the program with Exit.
# Needs an X display (run it under tests/drive/on_x_display.sh), and the build the downloads
# came from: its release facts (release-facts.sh) and its CPack
# configuration, from which the next version's installer is made.
#   packaging/win64/smoke-test.sh <release-facts.sh> Morvane-<version>-win64.zip Morvane-<version>-win64-setup.exe <CPackConfig.cmake>
set -euo pipefail
. "$(realpath "$1")"
zip=$(realpath "$2")
installer=$(realpath "$3")
cpack_config=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tools/failure-report.sh"
record_check="$here/check-windows-program.py"
release_facts=("$release_version" "$release_version_text" "$release_publisher" "$release_copyright")

log() { printf 'smoke: %s\n' "$*"; }
fail() { printf 'smoke: FAILED: %s\n' "$*" >&2; exit 1; }

. "$here/smoke-steps.sh"
fresh_prefix_without_host_drive

. "$here/../../tests/drive/window_by_keyboard.sh"

. "$here/signature-check.sh"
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

# What every copy of Morvane must hold: the one program, which carries Qt
# and the compiler's runtime, and the licences of all of it; no library.
shipped=(
    Morvane.exe LICENSE.txt licenses/Qt/LGPL-3.0-only.txt licenses/Qt/GPL-3.0-only.txt licenses/Qt/debian-copyright.txt
    licenses/Qt/SOURCE.txt licenses/Qt/RELINKING.txt licenses/MinGW-w64/gcc-mingw-w64-base.txt
    licenses/MinGW-w64/mingw-w64-common.txt
)
check_contents() {
    local what=$1 folder=$2 file
    for file in "${shipped[@]}"; do
        [[ -s $folder/$file ]] || fail "$what lacks $file"
    done
    file=$(cd "$folder" && find . -iname '*.dll' -printf '%P ')
    [[ -z $file ]] || fail "$what holds libraries: $file"
}

log "zip: unpacked into C:\\"
ls -A "$drive_c" >"$scratch/drive-before"
cmake -E chdir "$drive_c" cmake -E tar xf "$zip"
[[ $(ls -A "$drive_c" | comm -13 "$scratch/drive-before" -) == Morvane ]] || fail "the zip holds more than its folder Morvane"
check_contents "the zip" "$drive_c/Morvane"
[[ $(cd "$drive_c/Morvane" && find . -type f -printf '%P\n' | sort) == $(printf '%s\n' "${shipped[@]}" | sort) ]] ||
    fail "the zip holds other files than Morvane.exe and the licences: $(cd "$drive_c/Morvane" && find . -type f -printf '%P ')"
log "zip: holds Morvane\\Morvane.exe and the licences of what it carries, no library"
check_signatures "the zip" "$drive_c/Morvane"
run_program "the zip's Morvane.exe" "$wine" 'C:\Morvane\Morvane.exe'
# Morvane's own files in an install: the zip's, and the uninstaller.
(cd "$drive_c/Morvane" && find . -type f -printf '%P\n' && printf '%s\n' Uninstall.exe Uninstall.dat Uninstall.record) | sort >"$scratch/own-files"
rm -rf "$drive_c/Morvane"

"/usr/bin/python3" "$record_check" installer "$installer" "${release_facts[@]}" >"$scratch/record.log" ||
    { cat "$scratch/record.log"; fail "the installer's version record"; }
log "installer: version record as expected"
check_signature "$installer"
log "installer: $(last_verification)"

# The next patch version's installer, from the same build: what an upgrade
# meets. Its Morvane.exe is this one's; the installer, its uninstaller and
# the Apps entry say the next version.
next_version=$(next_patch_version "$release_version")
cpack --config "$cpack_config" -G "$(release_windows_generator setup)" -D CPACK_PACKAGE_VERSION="$next_version" \
    -D CPACK_MORVANE_VERSION_QUAD="$next_version.0" -B "$scratch/next" >"$scratch/next.log" 2>&1 ||
    { cat "$scratch/next.log"; fail "no installer of $next_version made"; }
cp "$installer" "$drive_c/setup.exe"
cp "$scratch/next/$(release_windows_file setup "$next_version")" "$drive_c/next.exe"
log "installer: the next version's, $next_version, made from the same build"

# A program that holds a file open (file-holder.c).
x86_64-w64-mingw32-gcc -municode -O2 -o "$drive_c/holder.exe" "$here/file-holder.c"

# Ends a Windows program that still runs, as Task Manager ends it, and waits
# until Wine has shut down: a wineserver that is killed instead loses what it
# had not saved of the registry, and one that is still dying may serve the
# next program started.
end_program() {
    "$wine" taskkill /f /im "$1" >"$scratch/taskkill.log" 2>&1 ||
        { cat "$scratch/taskkill.log" >&2; fail "$1 could not be ended"; }
    timeout 60 "$wineserver" -w || fail "Wine did not shut down within 60 s of ending $1"
}

uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane'
has_entry() { "$wine" reg query "$1\\$uninstall_key" >/dev/null 2>&1; }
# The Apps entry in a root of the registry (smoke-steps.sh).
read_entry() { read_apps_entry "$1\\$uninstall_key"; }
# The files of a folder that are not Morvane's.
foreign_files() { (cd "$1" && find . -type f -printf '%P\n' | sort | comm -23 - "$scratch/own-files"); }

# Installs silently with the given switches and checks what it leaves: the
# files, the Apps entry and the shortcut, at the version given
# ($release_version unless $version says another).
install() {
    local kind=$1 folder=$2 root=$3 menu=$4; shift 4
    local version=${version:-$release_version}
    setup_exits "$kind" 0 "$@"
    local installed
    installed=$(host_path "$folder")
    [[ -f $installed/Morvane.exe && -f $installed/Uninstall.exe ]] || fail "$kind: nothing installed in $folder"
    check_contents "$kind: the install" "$installed"
    shortcut="$(host_path "$menu")/Programs/Morvane.lnk"
    [[ -f $shortcut ]] || fail "$kind: no Start-menu shortcut in $menu\\Programs"
    [[ ! -e "$(host_path "$menu")/Programs/Morvane" ]] || fail "$kind: a Start-menu folder of its own"
    [[ ! -e $installed.previous ]] || fail "$kind: $folder.previous left"

    local key="$root\\$uninstall_key"
    read_entry "$root"
    local name type value
    while IFS='|' read -r name type value; do
        grep -qxF "    $name    $type    $value" "$scratch/entry" ||
            { cat "$scratch/entry"; fail "$kind: the Apps entry lacks $name $type $value"; }
    done <<TABLE
DisplayName|REG_SZ|Morvane
DisplayVersion|REG_SZ|$version
Publisher|REG_SZ|$release_publisher
DisplayIcon|REG_SZ|$folder\\Morvane.exe
UninstallString|REG_SZ|"$folder\\Uninstall.exe"
InstallLocation|REG_SZ|$folder
NoModify|REG_DWORD|0x1
NoRepair|REG_DWORD|0x1
TABLE
    # Morvane's own files alone, whatever else the folder holds.
    local size_kb estimated
    size_kb=$(cd "$installed" && xargs -d '\n' stat -c %s <"$scratch/own-files" | awk '{ bytes += $1 } END { print int((bytes + 1023) / 1024) }')
    estimated=$(( $(entry_value EstimatedSize) ))
    (( estimated == size_kb )) || fail "$kind: EstimatedSize is $estimated KB, Morvane's files take $size_kb KB"
    log "$kind: $version installed in $folder, Apps entry in $root complete (EstimatedSize $estimated KB)"
}

# Removes an install by its Apps entry's QuietUninstallString, run from a
# batch file, and checks that the moment it returns, with exit code 0, none
# of Morvane's files, nor its shortcut or key, is left, and once every
# Windows program has ended, nothing in its folder or in %TEMP%. Wine cannot
# rename a running program, so there Uninstall.exe, which waits, goes just
# after it returns.
uninstall() {
    local kind=$1 folder=$2 root=$3 menu=$4
    read_entry "$root"
    local quiet
    quiet=$(entry_value QuietUninstallString)
    [[ -n $quiet ]] || fail "$kind: no QuietUninstallString"
    write_quiet_uninstall "$quiet"
    local started status=0
    started=$(date +%s%N)
    "$wine" cmd /c 'C:\uninstall.bat' || status=$?
    local took=$(( ($(date +%s%N) - started) / 1000000 ))
    [[ $status -eq 0 ]] || fail "$kind: the quiet uninstall exited with $status. $(uninstall_state "$folder")"
    removed "$kind: the quiet uninstall" "$folder" "$root" "$menu"
    log "$kind: quiet uninstall returned 0 after $took ms, nothing of Morvane's left"
}

# What an uninstall that failed left, for its message (a quiet uninstall
# says nothing): Morvane's files still in the folder, the Windows programs
# of this prefix that still run (but Wine's own, in system32), and what is
# in %TEMP%.
uninstall_state() {
    local installed left=() file pid programs=()
    installed=$(host_path "$1")
    while IFS= read -r file; do
        [[ ! -e $installed/$file ]] || left+=("$file")
    done <"$scratch/own-files"
    for pid in $(pgrep -f '\.exe' || true); do
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
            file=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | sed 's/ *$//')
            [[ ${file,,} == 'c:\windows\system32\'* ]] || programs+=("$file")
        fi
    done
    local temp
    temp=$(host_path "$(windows_env TEMP)")
    printf "Morvane's files in %s: %s; running: %s; in %%TEMP%%: %s" "$1" "${left[*]:-none}" \
        "$(IFS=,; echo "${programs[*]:-nothing else}")" "$(cd "$temp" && ls -A | tr '\n' ' ')"
}

# What must be gone once an uninstall has returned: Morvane's files (but
# Uninstall.exe, under Wine), its shortcut and Apps entry; and once every
# Windows program has ended, its folder, with no foreign file in it, and
# what it ran from %TEMP%.
removed() {
    local what=$1 folder=$2 root=$3 menu=$4
    local installed left=() file
    installed=$(host_path "$folder")
    if [[ -d $installed ]]; then
        while IFS= read -r file; do
            [[ $file == Uninstall.exe || ! -e $installed/$file ]] || left+=("$file")
        done <"$scratch/own-files"
    fi
    [[ ! -e "$(host_path "$menu")/Programs/Morvane.lnk" ]] || left+=("the shortcut")
    local key
    for key in "$uninstall_key" 'Software\Morvane'; do
        if "$wine" reg query "$root\\$key" >/dev/null 2>&1; then left+=("$root\\$key"); fi
    done
    (( ${#left[@]} == 0 )) || fail "$what: left when it returned: ${left[*]}"
    "$wineserver" -w
    [[ ! -e $installed ]] || fail "$what: left $folder: $(ls -A "$installed" | tr '\n' ' ')"
    local temp
    temp=$(host_path "$(windows_env TEMP)")
    left=($(cd "$temp" && ls -A | grep -i -E '^(ns.*\.tmp|~nsu.*|.*uninstall.*)$' || true))
    (( ${#left[@]} == 0 )) || fail "$what: left in %TEMP%: ${left[*]}"
}

local_programs="$(windows_env LOCALAPPDATA)\\Programs\\Morvane"
user_menu="$(windows_env APPDATA)\\Microsoft\\Windows\\Start Menu"
kinds=(
    # kind|switches|folder|registry|Start menu|the other kind's switch|its registry
    "for everyone, /S alone||C:\\Program Files\\Morvane|HKLM|$(windows_env ProgramData)\\Microsoft\\Windows\\Start Menu|/CurrentUser|HKCU"
    "just for me|/CurrentUser|$local_programs|HKCU|$user_menu|/AllUsers|HKLM"
)
for entry in "${kinds[@]}"; do
    IFS='|' read -r kind switches folder root menu other other_root <<<"$entry"
    log "installer: $kind"
    # shellcheck disable=SC2086
    install "$kind" "$folder" "$root" "$menu" /S $switches
    installed=$(host_path "$folder")
    check_signatures "$kind: the install" "$installed"
    for record in Uninstall.exe Uninstall.dat; do
        "/usr/bin/python3" "$record_check" uninstaller "$installed/$record" "${release_facts[@]}" >"$scratch/record.log" ||
            { cat "$scratch/record.log"; fail "the version record of $record"; }
        check_signature "$installed/$record"
    done
    launcher=1 run_program "$kind, through the Start-menu shortcut" "$wine" start /wait /unix "$shortcut"

    # The other kind is refused while this one is installed: one Apps entry.
    setup_exits "$kind: the other kind over it" 3 /S "$other"
    if has_entry "$other_root"; then fail "$kind: installing $other over it made a second Apps entry"; fi
    log "$kind: $other refused over it with exit code 3, one Apps entry"

    # Installed again while Morvane runs from the folder: refused, and the
    # install is as it was.
    "$wine" "$folder\\Morvane.exe" &
    await_window "$kind, Morvane.exe started from its folder" $! >/dev/null
    echo stale >"$installed/stale.txt"
    remember "$installed"
    # shellcheck disable=SC2086
    no_wait=1 setup_exits "$kind: again while Morvane runs" 2 /S $switches
    as_remembered "$installed" "$kind: a refused upgrade changed the install"
    end_program Morvane.exe
    log "$kind: installing again while Morvane runs exits with 2, the install as it was"

    # Installed again: the same folder, the same single entry, the file
    # that is not Morvane's kept.
    # shellcheck disable=SC2086
    install "$kind, again" "$folder" "$root" "$menu" /S $switches
    [[ $(foreign_files "$installed") == stale.txt ]] || fail "$kind: installing again did not keep stale.txt alone"
    rm "$installed/stale.txt"
    uninstall "$kind" "$folder" "$root" "$menu"
done

log "installer: just for me, through upgrades and mistakes"
# Each case starts from nothing installed, or from what the one before left.
me=(HKCU "$user_menu")
installed=$(host_path "$local_programs")
# After a refused or failed change: the Apps entry at the version given,
# and the shortcut, as they were.
still_installed() {
    read_entry HKCU
    [[ $(entry_value DisplayVersion) == "$2" && -f "$(host_path "$user_menu")/Programs/Morvane.lnk" ]] ||
        fail "$1: the Apps entry ($(entry_value DisplayVersion)) or the shortcut changed"
}
# A change refused or failed: the setup program ($setup and $no_wait as for
# setup_exits), run just for the user, exits with the code given and leaves
# the install and its .previous-less folder, the Apps entry at the version
# given and the shortcut as they were; $afterwards, where set, runs once it
# has exited.
left_as_it_was() {
    local what=$1 wanted=$2 version=$3
    remember "$installed"
    setup_exits "$what" "$wanted" /S /CurrentUser
    [[ -z ${afterwards:-} ]] || "$afterwards"
    as_remembered "$installed" "$what: the install changed"
    [[ ! -e $installed.previous ]] || fail "$what: $local_programs.previous left"
    still_installed "$what" "$version"
}

mkdir -p "$drive_c/Tools"
echo "another program's licence" >"$drive_c/Tools/LICENSE.txt"
echo "another program's library" >"$drive_c/Tools/Qt6Core.dll"
remember "$drive_c/Tools"
setup_exits "a folder holding other files" 6 /S /CurrentUser '/D=C:\Tools'
as_remembered "$drive_c/Tools" "a folder holding other files: they were changed"
if has_entry HKCU; then fail "a folder holding other files: an Apps entry"; fi
rm -r "$drive_c/Tools"
log "a folder holding other files: exit code 6, its files untouched, no Apps entry"

setup_exits "/D= on a missing drive" 2 /S /CurrentUser '/D=Q:\Nope\Morvane'
setup_exits "a folder with %" 5 /S /CurrentUser '/D=C:\100%\Morvane'
setup_exits "a folder too long for Windows" 5 /S /CurrentUser "/D=C:\\$(printf 'Morvane%.0s' {1..30})\\Morvane"
for key in HKCU HKLM; do
    if has_entry "$key"; then fail "folders that cannot be used: an Apps entry in $key"; fi
done
[[ -z $(ls -A "$drive_c" | grep -v -x -E 'Program Files|Program Files \(x86\)|ProgramData|users|windows|setup.exe|next.exe|holder.exe|uninstall.bat') ]] ||
    fail "folders that cannot be used: something made in C:\\: $(ls -A "$drive_c" | tr '\n' ' ')"
[[ ! -e $installed && ! -e "$(host_path "$user_menu")/Programs/Morvane.lnk" ]] || fail "folders that cannot be used: installed something"
log "a folder on a missing drive: exit code 2; with % or too long: 5; nothing made"

# As PowerShell's & setup.exe and deployment tools write it: Wine quotes an
# argument with a blank. Lower case, as a user may type it.
chosen='C:\My Apps\Mörvane'
install "/s /currentuser \"/d=...\"" "$chosen" "${me[@]}" /s /currentuser "/d=$chosen"
# Uninstall.exe /S, as UninstallString names it: refused while Morvane runs.
"$wine" "$chosen\\Morvane.exe" &
await_window "Morvane.exe started from $chosen" $! >/dev/null
remember "$(host_path "$chosen")"
status=0
timeout 120 "$wine" "$chosen\\Uninstall.exe" /S || status=$?
(( status == 2 )) || fail "Uninstall.exe /S while Morvane runs exited with $status, not 2"
as_remembered "$(host_path "$chosen")" "Uninstall.exe /S while Morvane runs changed the install"
has_entry HKCU || fail "Uninstall.exe /S while Morvane runs removed the Apps entry"
end_program Morvane.exe
log "Uninstall.exe /S while Morvane runs: exit code 2, the install as it was"
status=0
timeout 120 "$wine" "$chosen\\Uninstall.exe" /S || status=$?
(( status == 0 )) || fail "Uninstall.exe /S exited with $status. $(uninstall_state "$chosen")"
removed "Uninstall.exe /S" "$chosen" "${me[@]}"
rmdir "$drive_c/My Apps"
log "Uninstall.exe /S: returned 0 with nothing of Morvane's left"

# The next version over this one, in place, keeping a file that is not
# Morvane's; then this one over the next, refused.
install "$release_version, to upgrade" "$local_programs" "${me[@]}" /S /CurrentUser
# Large enough that counting it in EstimatedSize would show.
head -c 300000 /dev/zero | tr '\0' n >"$installed/note.txt"
setup='C:\next.exe' version=$next_version install "upgrade to $next_version" "$local_programs" "${me[@]}" /S /CurrentUser
[[ $(foreign_files "$installed") == note.txt ]] || fail "upgrade to $next_version: note.txt not kept alone"
"/usr/bin/python3" "$record_check" uninstaller "$installed/Uninstall.exe" "$next_version" "${release_facts[@]:1}" >"$scratch/record.log" ||
    { cat "$scratch/record.log"; fail "upgrade to $next_version: the uninstaller's version record"; }
if has_entry HKLM; then fail "upgrade to $next_version: a second Apps entry"; fi
log "upgrade to $next_version: in place, one Apps entry, note.txt kept"
left_as_it_was "downgrade to $release_version" 7 "$next_version"
log "downgrade to $release_version: exit code 7, $next_version as it was"

# Installed again into another folder: moved there, one install left.
moved='C:\MovedApps\Morvane'
setup='C:\next.exe' version=$next_version install "into another folder" "$moved" "${me[@]}" /S /CurrentUser "/D=$moved"
[[ $(ls -A "$installed") == note.txt ]] || fail "into another folder: the old folder holds $(ls -A "$installed" | tr '\n' ' ')"
rm -r "$installed"
uninstall "moved" "$moved" "${me[@]}"
rmdir "$drive_c/MovedApps"
log "into another folder: moved, the old folder left with note.txt alone"

# Upgrades that fail leave the install as it was: one refused before
# anything is written, one that fails while it writes.
install "$release_version, to fail upgrading" "$local_programs" "${me[@]}" /S /CurrentUser
"$wine" 'C:\holder.exe' "$local_programs\\LICENSE.txt" &
await test -e "$drive_c/held" || fail "the holder did not open LICENSE.txt"
let_go() { end_program holder.exe; rm "$drive_c/held"; }
no_wait=1 setup='C:\next.exe' afterwards=let_go left_as_it_was "upgrade with LICENSE.txt held open" 2 "$release_version"
log "upgrade with LICENSE.txt held open: exit code 2, the install, its entry and shortcut as they were"

# A file where the upgrade must make a folder: it fails while writing.
rm -r "$installed/licenses/MinGW-w64"
echo "in the way" >"$installed/licenses/MinGW-w64"
setup='C:\next.exe' left_as_it_was "upgrade failing while it writes" 2 "$release_version"
log "upgrade failing while it writes: exit code 2, every file put back, the entry and shortcut as they were"
rm "$installed/licenses/MinGW-w64"
setup='C:\next.exe' version=$next_version install "upgrade once the way is clear" "$local_programs" "${me[@]}" /S /CurrentUser

# An install that kept no record of its files: none of them is Morvane's to
# replace, so the upgrade is refused as over a folder holding other files.
rm "$installed/Uninstall.record"
setup='C:\next.exe' left_as_it_was "an install without a record" 6 "$next_version"
log "an install without a record: exit code 6, its files, entry and shortcut untouched"

# The folder deleted by hand: the quiet uninstall still removes the rest,
# and the other kind may be installed.
rm -r "$installed"
setup_exits "for everyone over a stale entry just for me" 0 /S /AllUsers
uninstall "a stale entry" "$local_programs" "${me[@]}"
uninstall "for everyone, after the stale entry" 'C:\Program Files\Morvane' HKLM "$(windows_env ProgramData)\\Microsoft\\Windows\\Start Menu"
log "a stale entry: the other kind installed over it, its quiet uninstall returned 0 and removed the entry and shortcut"
log "passed"
