# Sourced by the scripts that need an X display of their own, after
# scratch_and_await.sh. start_x_display starts Xvfb on the first display
# number free (Xvfb names it once it listens), with no authorisation, so
# that a chroot reaches it too (through its abstract socket), and exports
# DISPLAY; it ends with the script.
x_screen=1024x768x24
start_x_display() {
    Xvfb -displayfd 3 -screen 0 "$x_screen" -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
    pids="$pids $!"
    await test -s "$scratch/display" || { echo "Xvfb did not start:" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
    DISPLAY=":$(cat "$scratch/display")"
    export DISPLAY
}
