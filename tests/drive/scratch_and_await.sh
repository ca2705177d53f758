# Sourced by the window scripts that start a compositor: a scratch folder
# cleaned on exit with whatever was started (add to pids), and await
# (await.sh, beside this file).
scratch=$(mktemp -d)
pids=
trap 'for pid in $pids; do kill "$pid" 2>/dev/null || true; done; rm -rf "$scratch"' EXIT
. "$(dirname "${BASH_SOURCE:-$0}")/await.sh"
