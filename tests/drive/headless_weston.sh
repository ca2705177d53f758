# Sourced by the window scripts that run the program on Wayland: a scratch
# folder cleaned on exit with whatever was started (add to pids), await, and
# a headless weston in its own runtime folder. A client reaches it with
#   XDG_RUNTIME_DIR="$scratch/runtime" WAYLAND_DISPLAY=morvane-test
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

mkdir -m 700 "$scratch/runtime"
XDG_RUNTIME_DIR="$scratch/runtime" weston --backend=headless-backend.so --socket=morvane-test \
    --idle-time=0 >"$scratch/weston.log" 2>&1 &
pids="$pids $!"
await test -S "$scratch/runtime/morvane-test" || { cat "$scratch/weston.log"; exit 1; }
