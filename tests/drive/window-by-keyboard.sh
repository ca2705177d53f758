# Drives Morvane's window by keyboard on an X display, as the smoke tests of
# the downloads do (sourced). Needs xdotool and xclip, the window's title in
# $release_window_title, and log and fail functions.

# Morvane's window, once it shows (its id), within $window_wait seconds (60
# unless set), while the process given, if any, still runs. A search is
# tried again until it finds it: xdotool gives up on a window that goes away
# while it looks, as Wine's own windows do.
await_window() {
    local window tries
    for (( tries = 0; tries < 2 * ${window_wait:-60}; tries++ )); do
        window=$(xdotool search --onlyvisible --name "^$release_window_title\$" 2>/dev/null | head -n 1) || true
        [[ -n $window ]] && { echo "$window"; return 0; }
        [[ -z ${2:-} ]] || kill -0 "$2" 2>/dev/null || fail "$1 ended before its window showed"
        sleep 0.5
    done
    fail "no window \"$release_window_title\" from $1"
}

# Started by a command, Morvane must show its window, convert 3.14159 with
# the accuracy 0.001 by keyboard, show 201 / 64 (read back through the
# clipboard), and end on Exit with status 0.
run_program() {
    local what=$1; shift
    "$@" &
    local pid=$!
    local window
    # A launcher that returns at once ($launcher=1) leaves no process to watch.
    window=$(await_window "$what" "$([[ ${launcher:-} == 1 ]] || echo "$pid")")
    xdotool windowfocus --sync "$window"
    sleep 0.5
    # The focus starts in the decimal field; Tab selects a field's text.
    xdotool key --delay 50 ctrl+a
    xdotool type --delay 50 '3.14159'
    xdotool key --delay 50 Tab
    xdotool type --delay 50 '0.001'
    xdotool key --delay 50 Tab Tab Tab space
    sleep 0.5
    local numerator denominator
    xdotool key --delay 50 shift+Tab shift+Tab ctrl+c
    sleep 0.5
    numerator=$(xclip -o -selection clipboard)
    xdotool key --delay 50 Tab ctrl+c
    sleep 0.5
    denominator=$(xclip -o -selection clipboard)
    [[ $numerator == " 201" && $denominator == " 64" ]] ||
        fail "$what: 3.14159 gave '$numerator' / '$denominator', not ' 201' / ' 64'"
    # From the denominator, Tab Tab reaches Exit.
    xdotool key --delay 50 Tab Tab space
    local status=0
    timeout 30 tail --pid="$pid" -f /dev/null || fail "$what: Exit did not end the program"
    wait "$pid" || status=$?
    [[ $status -eq 0 ]] || fail "$what: the program ended with status $status"
    log "$what: window up, 3.14159 gave '$numerator' / '$denominator', Exit ended it with status 0"
}
