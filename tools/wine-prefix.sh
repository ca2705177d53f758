# Sourced by the scripts that run Morvane for Windows under Wine: the Wine
# commands, the environment they run in, and a prefix as a Windows system
# has it.
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
wine_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# No Mono or Gecko to install, and no menu builder: it would mirror every
# shortcut made inside the prefix into the host's own menus.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine reads command lines and file names in the locale's character set: in
# one that is not UTF-8 (the C locale of a bare container) it mangles every
# letter beyond ASCII. C.UTF-8 is always there.
if [[ $(locale charmap 2>/dev/null) != UTF-8 ]]; then
    export LC_ALL=C.UTF-8
fi
# The fonts of a Windows system alone: Wine offers its programs every font
# fontconfig knows as a font of the system's, so that what a program draws
# would depend on what the host has installed (and, with no drive onto the
# host, on files it cannot open).
export FONTCONFIG_FILE="$wine_tools/wine-fonts.conf"
unset FONTCONFIG_PATH FONTCONFIG_SYSROOT

# Sets up the prefix WINEPREFIX names (quietly: tools/failure-report.sh).
prepare_wine_prefix() {
    # Wine's errors kept, for the message where making the prefix fails.
    WINEDEBUG=err+all quietly "$wine" wineboot --init
    "$wineserver" -w
    # For good, for whatever starts Wine there without this environment.
    quietly "$wine" reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /d '' /f
    # The faces a Windows system has (Tahoma, MS Sans Serif), from Wine's
    # own: Debian's Wine does not put them into a new prefix. Tahoma, the
    # system's face, is registered as Windows registers it, so that
    # DirectWrite finds it.
    cp /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    local fonts='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
    quietly "$wine" reg add "$fonts" /v 'Tahoma (TrueType)' /d tahoma.ttf /f
    quietly "$wine" reg add "$fonts" /v 'Tahoma Bold (TrueType)' /d tahomabd.ttf /f
    # Where Windows has Arial, its metric twin Liberation Sans (Debian 13
    # moved Liberation 2's folder).
    local file
    for file in /usr/share/fonts/truetype/liberation{2,}/LiberationSans-*.ttf; do
        [[ -e $file ]] || continue
        cp "$file" "$WINEPREFIX/drive_c/windows/Fonts/"
        quietly "$wine" reg add "$fonts" /v "$(fc-scan --format '%{fullname[0]}' "$file") (TrueType)" /d "${file##*/}" /f
    done
    check_windows_fonts
    "$wineserver" -w
}

# Fails, saying why, where a Windows program in the prefix is offered a font
# that only the host has: each family GDI lists must be one of the fonts in
# the prefix's Fonts folder or Wine's own, and Wine must know of no font
# outside them (the fonts DirectWrite lists beside the registered ones).
check_windows_fonts() {
    local lister="$WINEPREFIX/drive_c/windows/temp/offered-fonts.exe" offered own host_only leaked external
    x86_64-w64-mingw32-gcc -O2 -o "$lister" "$wine_tools/offered-fonts.c" -lgdi32
    offered=$("$wine" 'C:\windows\temp\offered-fonts.exe' | tr -d '\r' | sed 's/^@//' | LC_ALL=C sort -u)
    rm -f "$lister"
    # Families as fontconfig names them, more than one to a font at times:
    # one a line, sorted.
    families() { tr ',' '\n' | LC_ALL=C sort -u; }
    own=$(fc-scan --format '%{family}\n' "$WINEPREFIX/drive_c/windows/Fonts" /usr/share/wine/fonts 2>/dev/null | families)
    host_only=$(env -u FONTCONFIG_FILE fc-list --format '%{family}\n' | families | LC_ALL=C comm -23 - <(echo "$own"))
    leaked=$(LC_ALL=C comm -12 <(echo "$offered") <(echo "$host_only") | sed '/^$/d')
    external=$("$wine" reg query 'HKCU\Software\Wine\Fonts\External Fonts' 2>/dev/null | tr -d '\r' |
        sed -n 's/^    \(.*\)    REG_SZ    .*/\1/p') || true
    if [[ $'\n'$offered$'\n' != *$'\nTahoma\n'* ]]; then
        echo "wine-prefix: Windows programs in $WINEPREFIX are not offered Tahoma, the system's face: its Fonts folder is not set up" >&2
        return 1
    fi
    if [[ -n $leaked || -n $external ]]; then
        echo "wine-prefix: Windows programs in $WINEPREFIX are offered fonts that only the host has:" \
             "$(echo "$leaked" "$external" | sed -n '/^ *$/!p' | sed -n 1,5p | paste -sd, - | sed 's/,/, /g')..." \
             "(FONTCONFIG_FILE is ${FONTCONFIG_FILE:-unset}; Wine must see tools/wine-fonts.conf, which names no font)" >&2
        return 1
    fi
    echo "wine-prefix: Windows programs are offered $(echo "$offered" | wc -l) font families, each a font of the prefix's" \
         "($(echo "$offered" | paste -sd, - | sed 's/,/, /g')); none of the $(echo "$host_only" | sed '/^$/d' | wc -l) only the host has"
}
