#!/usr/bin/env bash
# The steps of the Windows build's tests under Wine, in WINEPREFIX
# (cmake/mingw-w64-x86_64.cmake), with the Wine commands and prefix of
# tools/wine-prefix.sh:
#   wine-step.sh start                      sets the prefix up where it is
#       new, checks its fonts, and starts a Wine server that serves every
#       program of the run: one server that is ending can fail the next
#       program started (Wine's "ShellExecuteEx failed: Internal error")
#   wine-step.sh run <program> [<argument>...]   runs a Windows program
#   wine-step.sh end                        ends the server, saving the
#       prefix's registry, and waits until it is gone
set -euo pipefail
. "$(dirname "$0")/failure-report.sh"
. "$(dirname "$0")/wine-prefix.sh"
: "${WINEPREFIX:?the prefix to run in}"
case ${1:-} in
    start)
        if [[ ! -e $WINEPREFIX/.prepared ]]; then
            prepare_wine_prefix
            # Wine's own desktop: its windows activate, and close at
            # once, with no window manager on the display.
            quietly "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
            quietly "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f
            touch "$WINEPREFIX/.prepared"
        else
            check_windows_fonts
        fi
        # A server of an earlier step ends first; this one stays until
        # it is ended.
        timeout 60 "$wineserver" -w || { echo "wine-step: Wine's server did not end within 60 s" >&2; exit 1; }
        # Apart from the caller's output, which CTest waits to see closed.
        "$wineserver" -p </dev/null >/dev/null 2>&1
        ;;
    run)
        shift
        [[ -e $WINEPREFIX/.prepared ]] || { echo "wine-step: $WINEPREFIX is not set up: 'wine-step.sh start' first" >&2; exit 1; }
        # The program's output goes through a file: the Wine processes it
        # starts stay with the server, and would hold a pipe of the
        # caller's open, which CTest waits to see closed.
        output=$(mktemp)
        trap 'rm -f "$output"' EXIT
        status=0
        "$wine" "$@" </dev/null >"$output" 2>&1 &
        program=$!
        tail -s 0.1 -n +1 -f --pid="$program" "$output" &
        wait "$program" || status=$?
        wait
        exit "$status"
        ;;
    end)
        "$wineserver" -k 2>/dev/null || true
        timeout 60 "$wineserver" -w || { echo "wine-step: Wine's server did not end within 60 s" >&2; exit 1; }
        ;;
    *) echo "usage: wine-step.sh start | run <program> [<argument>...] | end" >&2; exit 2 ;;
esac
