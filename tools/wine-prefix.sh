# Sourced by the scripts that run Morvane for Windows under Wine: the Wine
# commands, the environment they run in, and a prefix as a Windows system
# has it.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# No Mono or Gecko to install, and no menu builder: it would mirror every
# shortcut made inside the prefix into the host's own menus.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine reads command lines and file names in the locale's character set: in
# one that is not UTF-8 (the C locale of a bare container) it mangles every
# letter beyond ASCII. C.UTF-8 is always there.
if [[ $(locale charmap 2>/dev/null) != UTF-8 ]]; then
    export LC_ALL=C.UTF-8
fi

# Sets up the prefix WINEPREFIX names (quietly: tools/failure-report.sh).
prepare_wine_prefix() {
    quietly "$wine" wineboot --init
    "$wineserver" -w
    # For good, for whatever starts Wine there without this environment.
    quietly "$wine" reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /d '' /f
    # The faces a Windows system has (Tahoma, MS Sans Serif), from Wine's
    # own: Debian's Wine does not put them into a new prefix. Tahoma, the
    # system's face, is registered as Windows registers it, so that
    # DirectWrite finds it and does not fall back on a face of the host's.
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    local fonts='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
    quietly "$wine" reg add "$fonts" /v 'Tahoma (TrueType)' /d tahoma.ttf /f
    quietly "$wine" reg add "$fonts" /v 'Tahoma Bold (TrueType)' /d tahomabd.ttf /f
    "$wineserver" -w
}

# Run as a program, it runs a Windows program under Wine in WINEPREFIX,
# setting the prefix up first where it is new: how the Windows build's
# tests start their programs (cmake/mingw-w64-x86_64.cmake).
#   wine-prefix.sh run <program> [<argument>...]
if [[ ${BASH_SOURCE[0]} == "$0" && ${1:-} == run ]]; then
    shift
    set -euo pipefail
    . "$(dirname "$0")/failure-report.sh"
    : "${WINEPREFIX:?the prefix to run in}"
    # Tests run side by side: the first sets the prefix up, the others wait.
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [[ ! -e $WINEPREFIX/.prepared ]]; then
        prepare_wine_prefix
        # Wine's own desktop: its windows activate, and close at once, with
        # no window manager on the display.
        quietly "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
        quietly "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f
        "$wineserver" -w
        touch "$WINEPREFIX/.prepared"
    fi
    exec 9>&-
    exec "$wine" "$@"
fi
