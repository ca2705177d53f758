# Sourced by the build's bash scripts, after set -euo pipefail: a command
# that fails and so ends the script is named, with the script, the line and
# the status, in functions and subshells too.
report_failure() {
    local status=$?
    echo "${0##*/}: line ${BASH_LINENO[0]}: '$BASH_COMMAND' failed with status $status" >&2
}
set -E
trap report_failure ERR
