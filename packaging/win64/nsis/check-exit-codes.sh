#!/usr/bin/env bash
# Checks that the installer's exit codes are told alike everywhere: each code
# exit-codes.nsh defines, with NSIS's own 0 and 1, has its row in the page
# for administrators and its line in the /? box (switches.nsh), and neither
# tells a code the installer does not have.
#   check-exit-codes.sh <exit-codes.nsh> <switches.nsh> <page.md>
set -euo pipefail
codes=$(printf '0\n1\n'; sed -n 's/^!define EXIT_[A-Z_]* \([0-9]*\).*/\1/p' "$1")
codes=$(sort -n <<<"$codes")
# The page's table: rows "| <code> | ..." after the heading row "| exit code |".
page=$(awk '/^ *\| exit code \|/ { table = 1; next }
            table && /^ *\|[-| ]*$/ { next }
            table && /^ *\| [0-9]+ \|/ { sub(/^ *\| /, ""); sub(/ .*/, ""); print; next }
            table { exit }' "$3" | sort -n)
# The box: "0: installed", "1: cancelled", "${EXIT_NAME}: ..." lines.
names=$(sed -n 's/^!define \(EXIT_[A-Z_]*\) \([0-9]*\).*/\1 \2/p' "$1")
box=$(sed -n 's/^ *\([0-9]\): .*/\1/p; s/^ *\${\(EXIT_[A-Z_]*\)}: .*/\1/p' "$2" |
    while read -r code; do
        [[ $code == EXIT_* ]] && code=$(awk -v name="$code" '$1 == name { print $2 }' <<<"$names")
        echo "$code"
    done | sort -n)
status=0
[[ $page == "$codes" ]] || { echo "the page's exit codes: $(echo $page), the installer's: $(echo $codes)"; status=1; }
[[ $box == "$codes" ]] || { echo "the /? box's exit codes: $(echo $box), the installer's: $(echo $codes)"; status=1; }
[[ $status == 1 ]] || echo "exit codes $(echo $codes) told alike"
exit $status
