# Sourced by the Windows smoke tests (smoke-test.sh, msi/smoke-test.sh),
# with log and fail defined: what both do alike in their prefix, with the
# Wine commands (tools/wine-prefix.sh), await (tests/drive/await.sh) and a
# scratch folder, $scratch, removed on exit with the prefix's server ended.
steps=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$steps/../../tools/wine-prefix.sh"
. "$steps/../../tests/drive/await.sh"
scratch=$(mktemp -d)
trap 'WINEPREFIX="$scratch/prefix" "$wineserver" -k 2>/dev/null || true; rm -rf "$scratch"' EXIT

# A fresh prefix in the scratch folder, as a Windows system has it, with no
# drive onto the host's files; its C: in $drive_c, the working folder, where
# Windows programs can see it.
fresh_prefix_without_host_drive() {
    export WINEPREFIX="$scratch/prefix"
    unset WINEPATH
    prepare_wine_prefix
    rm -f "$WINEPREFIX/dosdevices/z:"
    [[ ! -e $WINEPREFIX/dosdevices/z: ]] || fail "the host drive is still there"
    drive_c="$WINEPREFIX/drive_c"
    cd "$drive_c"
}

# The host path of a Windows path on C:, and a Windows environment variable.
host_path() { local path=${1#C:\\}; printf '%s/%s' "$drive_c" "${path//\\//}"; }
windows_env() { "$wine" cmd /c "echo %$1%" 2>/dev/null | tr -d '\r'; }

# The next patch version after the one given: what an upgrade meets.
next_patch_version() {
    local major minor patch
    IFS=. read -r major minor patch <<<"$1"
    printf '%s.%s.%s\n' "$major" "$minor" "$((patch + 1))"
}

# Every file under a folder with its SHA-256 sum, kept by remember, and
# compared with what was kept by as_remembered (failing with its message).
snapshot() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum); }
remember() { snapshot "$1" >"$scratch/before"; }
as_remembered() {
    snapshot "$1" >"$scratch/after"
    cmp -s "$scratch/after" "$scratch/before" || { diff "$scratch/before" "$scratch/after" | head -n 20 >&2 || true; fail "$2"; }
}

# An Apps entry's values, from its registry key, into $scratch/entry (reg
# writes to a pipe in the console's code page); one of them by its name.
read_apps_entry() {
    "$wine" reg query "$1" 2>"$scratch/reg.log" | iconv -f CP437 -t UTF-8 | tr -d '\r' >"$scratch/entry" ||
        { cat "$scratch/reg.log" >&2; fail "no Apps entry $1 to read"; }
}
entry_value() { sed -n "s/^    $1    REG_[A-Z_]*    //p" "$scratch/entry"; }

# Runs the setup program (C:\setup.exe unless $setup names another) with the
# given switches and checks its exit code; waits for every Windows program
# to end unless $no_wait is 1. One that asks, where it must not, is ended.
setup_exits() {
    local what=$1 wanted=$2; shift 2
    local status=0
    timeout 120 "$wine" "${setup:-C:\\setup.exe}" "$@" || status=$?
    (( status != 124 )) || fail "$what: the installer did not end within 120 s (waiting for an answer?)"
    [[ ${no_wait:-} == 1 ]] || "$wineserver" -w
    [[ $status -eq $wanted ]] || fail "$what: the installer exited with $status, not $wanted"
}

# Writes C:\uninstall.bat, which runs a QuietUninstallString as a deployment
# script runs it and exits with its exit code: in the console's code page.
write_quiet_uninstall() {
    printf '@echo off\r\n%s\r\nexit /b %%errorlevel%%\r\n' "$1" | iconv -f UTF-8 -t CP437 >"$drive_c/uninstall.bat"
}
