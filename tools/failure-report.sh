# Sourced by the build's bash scripts, after set -euo pipefail: a command
# that fails and so ends the script is named, with the script, the line and
# the status, in functions and subshells too; and a command run quietly
# shows its output only where it fails.
report_failure() {
    local status=$?
    echo "${0##*/}: line ${BASH_LINENO[0]}: '$BASH_COMMAND' failed with status $status" >&2
}
set -E
trap report_failure ERR

# Runs a command with its output kept, and shown only where it fails.
quietly() {
    local log status=0
    log=$(mktemp)
    "$@" >"$log" 2>&1 || status=$?
    [[ $status -eq 0 ]] || { echo "${0##*/}: '$*' failed with status $status, saying:" >&2; cat "$log" >&2; }
    rm -f "$log"
    return "$status"
}
