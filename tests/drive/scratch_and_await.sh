# Sourced by the window scripts that start a compositor: a scratch folder
# cleaned on exit with whatever was started (add to pids), and await.
scratch=$(mktemp -d)
pids=
trap 'for pid in $pids; do kill "$pid" 2>/dev/null || true; done; rm -rf "$scratch"' EXIT

# Waits for a command to succeed, a minute at most: a loaded machine may
# take long.
await() {
    tries=600
    until "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.1
    done
}
