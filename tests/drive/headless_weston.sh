# Sourced by the window scripts that run the program on Wayland: a headless
# weston in its own runtime folder, with scratch_and_await.sh's scratch
# folder and await. A client reaches it with
#   XDG_RUNTIME_DIR="$scratch/runtime" WAYLAND_DISPLAY=morvane-test
. "$(dirname "$0")/scratch_and_await.sh"

mkdir -m 700 "$scratch/runtime"
XDG_RUNTIME_DIR="$scratch/runtime" weston --backend=headless-backend.so --socket=morvane-test \
    --idle-time=0 >"$scratch/weston.log" 2>&1 &
pids="$pids $!"
await test -S "$scratch/runtime/morvane-test" || { cat "$scratch/weston.log"; exit 1; }
