#!/usr/bin/env bash
# Smoke test of the MSI as an administrator meets it, in a fresh Wine
# prefix with no drive onto the host's files and a Windows system's fonts:
# its tables read back (check-msi-tables.py); refused on Windows 7; on
# Windows 10, msiexec /i /qn with a verbose log: every file, the shortcut started as a user starts it (converting by
# keyboard), the Apps entry; INSTALLDIR given on the command line, and
# found again by the upgrade and the removal; the
# upgrade to the next version, built here from the same build, in place;
# the downgrade back refused, the install untouched; a repair bringing back
# a deleted file; msiexec /x {ProductCode} removing everything; and the
# meeting with the setup program: neither installs over the other. With
# MORVANE_SIGN_CERT or MORVANE_SIGN_PKCS12 set, its signature.
# Wine's msiexec gives its exit code modulo 256 (1603 as 67), and puts a
# per-machine package's shortcut in the user's Start menu, where Windows
# puts it in ProgramData's; it takes no /f, so a repair is
# REINSTALL=ALL REINSTALLMODE=amus.
# Needs an X display (tests/drive/on_x_display.sh) and the build the MSI
# came from: its release facts and its CPack configuration.
#   packaging/win64/msi/smoke-test.sh <release-facts.sh> Morvane-<version>-win64.msi Morvane-<version>-win64-setup.exe <CPackConfig.cmake>
set -euo pipefail
. "$(realpath "$1")"
msi=$(realpath "$2")
installer=$(realpath "$3")
cpack_config=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../../tools/failure-report.sh"

log() { printf 'smoke: msi: %s\n' "$*"; }
fail() { printf 'smoke: msi: FAILED: %s\n' "$*" >&2; exit 1; }
. "$here/../smoke-steps.sh"

. "$here/../signature-check.sh"
check_signature "$msi"
log "$(basename "$msi"): $(last_verification)"

/usr/bin/python3 "$here/check-msi-tables.py" "$msi" "$release_version" "$release_msi_upgrade_code" "$release_publisher" ||
    fail "the package's tables"
product_code() { msiinfo export "$1" Property | tr -d '\r' | sed -n 's/^ProductCode\t//p'; }

# The next patch version's package, from the same build.
next_version=$(next_patch_version "$release_version")
cpack --config "$cpack_config" -G "$(release_windows_generator msi)" -D CPACK_PACKAGE_VERSION="$next_version" \
    -B "$scratch/next" >"$scratch/next.log" 2>&1 || { cat "$scratch/next.log"; fail "no package of $next_version made"; }

fresh_prefix_without_host_drive
cp "$msi" "$drive_c/this.msi"
cp "$installer" "$drive_c/setup.exe"
cp "$scratch/next/$(release_windows_file msi "$next_version")" "$drive_c/next.msi"
this_code=$(product_code "$msi") next_code=$(product_code "$drive_c/next.msi")
[[ $this_code != "$next_code" ]] || fail "$release_version and $next_version have the same ProductCode $this_code"
log "tables as Windows' validation asks; $release_version is $this_code, $next_version $next_code"

. "$here/../../../tests/drive/window_by_keyboard.sh"

# msiexec with the arguments given, its verbose log kept; its exit code
# (Wine's, modulo 256) compared with the one wanted.
msiexec_exits() {
    local what=$1 wanted=$2; shift 2
    local status=0
    timeout 300 "$wine" msiexec "$@" /qn /l*v 'C:\msi.log' || status=$?
    "$wineserver" -w
    (( status != 124 )) || fail "$what: msiexec did not end within 300 s"
    (( status == wanted % 256 )) ||
        { { iconv -f UTF-16LE -t UTF-8 "$drive_c/msi.log" 2>/dev/null || cat "$drive_c/msi.log"; } |
              grep -a -E 'Note|Error|error|return value 3' | tail -n 20 || true
          fail "$what: msiexec exited with $status, not $wanted ($((wanted % 256)) under Wine)"; }
}
shipped=$(cd "$scratch/next/_CPack_Packages/win64/External/Morvane-$next_version-win64" && find . -type f -printf '%P\n' | sort)
shortcut_path="$(host_path "$(windows_env APPDATA)")/Microsoft/Windows/Start Menu/Programs/Morvane.lnk"
entry_key() { printf 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\%s' "$1"; }
read_entry() { read_apps_entry "$(entry_key "$1")"; }
# Installed at a version in a folder: exactly the package's files, the
# shortcut, and one Apps entry, that version's.
installed() {
    local what=$1 folder=$2 version=$3 code=$4 other=$5
    [[ $(cd "$(host_path "$folder")" && find . -type f -printf '%P\n' | sort) == "$shipped" ]] ||
        fail "$what: $folder holds other files than the package's: $(cd "$(host_path "$folder")" && find . -type f -printf '%P ')"
    [[ -f $shortcut_path ]] || fail "$what: no shortcut Morvane in the Start menu"
    read_entry "$code"
    local name value
    for name in DisplayName DisplayVersion Publisher NoModify; do
        case $name in
            DisplayName) value=Morvane ;;
            DisplayVersion) value=$version ;;
            Publisher) value=$release_publisher ;;
            NoModify) value=0x1 ;;
        esac
        [[ $(entry_value "$name") == "$value" ]] || fail "$what: the Apps entry's $name is '$(entry_value "$name")', not '$value'"
    done
    if "$wine" reg query "$(entry_key "$other")" >/dev/null 2>&1; then fail "$what: an Apps entry of $other as well"; fi
}
# Nothing of Morvane's left: no folder, shortcut or Apps entry.
removed() {
    local what=$1 folder=$2 code=$3
    [[ ! -e $(host_path "$folder") ]] || fail "$what: left $folder: $(cd "$(host_path "$folder")" && find . -printf '%P ')"
    [[ ! -e $shortcut_path ]] || fail "$what: left the shortcut"
    if "$wine" reg query "$(entry_key "$code")" >/dev/null 2>&1; then fail "$what: left the Apps entry"; fi
    local root
    for root in HKLM HKCU; do
        if "$wine" reg query "$root\\Software\\Morvane\\MSI" >/dev/null 2>&1; then fail "$what: left $root\\Software\\Morvane\\MSI"; fi
    done
}
program_files='C:\Program Files\Morvane'

# Wine's prefix is Windows 7 until told otherwise: below the package's
# launch condition, so refused, with nothing installed; then Windows 10.
msiexec_exits "install on Windows 7" 1603 /i 'C:\this.msi'
removed "install on Windows 7" "$program_files" "$this_code"
log "on Windows 7: refused with 1603 (67 under Wine) by its launch condition, nothing installed"
quietly "$wine" winecfg -v win10
"$wineserver" -w

msiexec_exits "install" 0 /i 'C:\this.msi'
installed "install" "$program_files" "$release_version" "$this_code" "$next_code"
log "msiexec /i this.msi /qn /l*v: exit code 0, $(wc -l <<<"$shipped") files in $program_files, the shortcut and the Apps entry ($release_version, $release_publisher, no Modify)"
launcher=1 run_program "through the Start-menu shortcut" "$wine" start /wait /unix "$shortcut_path"

# Repair: a deleted file comes back.
rm "$(host_path "$program_files")/LICENSE.txt"
msiexec_exits "repair" 0 /i 'C:\this.msi' REINSTALL=ALL REINSTALLMODE=amus
installed "repair" "$program_files" "$release_version" "$this_code" "$next_code"
log "repair (REINSTALL=ALL REINSTALLMODE=amus): exit code 0, LICENSE.txt back"

# The next version over this one, in place; then this one over it, refused.
msiexec_exits "upgrade to $next_version" 0 /i 'C:\next.msi'
installed "upgrade to $next_version" "$program_files" "$next_version" "$next_code" "$this_code"
log "upgrade to $next_version: exit code 0, in place, one Apps entry, $next_version's"
remember "$(host_path "$program_files")"
msiexec_exits "downgrade to $release_version" 1603 /i 'C:\this.msi'
as_remembered "$(host_path "$program_files")" "downgrade to $release_version: the install changed"
installed "downgrade to $release_version" "$program_files" "$next_version" "$next_code" "$this_code"
log "downgrade to $release_version: refused with 1603 (67 under Wine), $next_version untouched"

msiexec_exits "removal" 0 /x "$next_code"
removed "removal" "$program_files" "$next_code"
log "msiexec /x $next_code /qn: exit code 0, nothing of Morvane's left"

# An upgrade while another program holds a file of the install open, as an
# editor does, letting others only read it (file-holder.c).
x86_64-w64-mingw32-gcc -municode -O2 -o "$drive_c/holder.exe" "$here/../file-holder.c"
msiexec_exits "install, to be held" 0 /i 'C:\this.msi'
"$wine" 'C:\holder.exe' "$program_files\\LICENSE.txt" &
holder=$!
await test -e "$drive_c/held" || fail "the holder did not open LICENSE.txt"
status=0
timeout 300 "$wine" msiexec /i 'C:\next.msi' /qn /l*v 'C:\msi.log' || status=$?
"$wine" taskkill /f /im holder.exe >/dev/null 2>&1 || true
wait "$holder" 2>/dev/null || true
"$wineserver" -w
rm "$drive_c/held"
# Done, or done but for the held file, which Windows then replaces when it
# restarts (3010).
(( status == 0 || status == 3010 % 256 )) || fail "upgrade with LICENSE.txt held open: msiexec exited with $status"
installed "upgrade with LICENSE.txt held open" "$program_files" "$next_version" "$next_code" "$this_code"
msiexec_exits "removal after the held upgrade" 0 /x "$next_code"
removed "removal after the held upgrade" "$program_files" "$next_code"
log "upgrade to $next_version with LICENSE.txt held open: exit code $status, $next_version installed whole, one Apps entry; removed after"

# An administrator's folder, with a blank and a letter beyond ASCII: the
# upgrade and the removal find it without being told.
chosen='C:\Apps\Mörvane'
msiexec_exits "install into INSTALLDIR" 0 /i 'C:\this.msi' "INSTALLDIR=$chosen"
installed "install into INSTALLDIR" "$chosen" "$release_version" "$this_code" "$next_code"
[[ ! -e $(host_path "$program_files") ]] || fail "install into INSTALLDIR: made $program_files too"
msiexec_exits "upgrade in INSTALLDIR" 0 /i 'C:\next.msi'
installed "upgrade in INSTALLDIR" "$chosen" "$next_version" "$next_code" "$this_code"
[[ ! -e $(host_path "$program_files") ]] || fail "upgrade in INSTALLDIR: made $program_files"
msiexec_exits "removal from INSTALLDIR" 0 /x "$next_code"
removed "removal from INSTALLDIR" "$chosen" "$next_code"
rmdir "$(host_path 'C:\Apps')"
log "INSTALLDIR=$chosen: installed there; upgraded there and removed from there, neither told where"
# The setup program and the MSI never install Morvane twice: each refuses
# while the other's install is there, touching nothing.
setup_entry='Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane'
msiexec_exits "install for the setup program's side" 0 /i 'C:\this.msi'
for switches in "/S /AllUsers" "/S /CurrentUser"; do
    # shellcheck disable=SC2086
    setup_exits "setup.exe $switches over the MSI's install" 3 $switches
    installed "setup.exe $switches over the MSI's install" "$program_files" "$release_version" "$this_code" "$next_code"
    for root in HKLM HKCU; do
        if "$wine" reg query "$root\\$setup_entry" >/dev/null 2>&1; then fail "setup.exe $switches over the MSI's install: an Apps entry of its own in $root"; fi
    done
done
log "setup.exe /S /AllUsers and /S /CurrentUser over the MSI's install: refused with 3, the MSI's install as it was"
msiexec_exits "removal before the setup program" 0 /x "$this_code"
for switches in "/S /AllUsers" "/S /CurrentUser"; do
    # shellcheck disable=SC2086
    setup_exits "setup.exe $switches" 0 $switches
    msiexec_exits "the MSI over setup.exe $switches" 1603 /i 'C:\this.msi'
    if "$wine" reg query "$(entry_key "$this_code")" >/dev/null 2>&1; then fail "the MSI over setup.exe $switches: an Apps entry of its own"; fi
    "$wine" reg query "$([[ $switches == *AllUsers ]] && echo HKLM || echo HKCU)\\$setup_entry" >/dev/null 2>&1 ||
        fail "the MSI over setup.exe $switches: the setup program's Apps entry is gone"
    read_apps_entry "$([[ $switches == *AllUsers ]] && echo HKLM || echo HKCU)\\$setup_entry"
    write_quiet_uninstall "$(entry_value QuietUninstallString)"
    "$wine" cmd /c 'C:\uninstall.bat' || fail "the setup program's quiet uninstall after $switches"
    "$wineserver" -w
done
log "the MSI over setup.exe's install, for everyone and just for the user: refused with 1603 (67 under Wine), that install as it was"
log "passed"
