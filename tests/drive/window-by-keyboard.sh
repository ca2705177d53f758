# Drives Morvane's window by keyboard on an X display, as the smoke tests of
# the downloads do (sourced). Needs xdotool and xclip, the window's title in
# $release_window_title, and log and fail functions. Every wait is for what
# the window shows or copies, within $window_wait seconds (60 unless set):
# a machine under load may take long, but not for ever.

# Morvane's window, once it shows (its id), while the process given, if
# any, still runs. A search is tried again until it finds it: xdotool gives
# up on a window that goes away while it looks, as Wine's own windows do.
await_window() {
    local window deadline=$((SECONDS + ${window_wait:-60}))
    while (( SECONDS < deadline )); do
        window=$(xdotool search --onlyvisible --name "^$release_window_title\$" 2>/dev/null | head -n 1) || true
        [[ -n $window ]] && { echo "$window"; return 0; }
        [[ -z ${2:-} ]] || kill -0 "$2" 2>/dev/null || fail "$1 ended before its window showed"
        sleep 0.1
    done
    fail "no window \"$release_window_title\" from $1 within ${window_wait:-60} s"
}

# Presses the keys given, which copy, and prints what the program put on the
# clipboard. The clipboard holds a mark of this script's first, so that what
# is read is the program's copy, not an earlier one; fails where none comes,
# or, with $copy_wait set, returns 1 once that many seconds have passed.
copied_by() {
    local mark="(nothing copied by Morvane)" text deadline=$((SECONDS + ${copy_wait:-${window_wait:-60}}))
    # In the foreground of a job of its own, so that it ends when the
    # program takes the clipboard, or with the wait.
    timeout "$((${window_wait:-60} + 10))" xclip -quiet -selection clipboard -i <<<"$mark" >/dev/null 2>&1 &
    until [[ $(xclip -o -selection clipboard 2>/dev/null) == "$mark" ]]; do
        (( SECONDS < deadline )) || fail "the clipboard did not take this script's mark"
        sleep 0.05
    done
    xdotool key --delay 50 "$@"
    while (( SECONDS < deadline )); do
        text=$(xclip -o -selection clipboard 2>/dev/null) && [[ $text != "$mark" ]] && { printf '%s' "$text"; return 0; }
        sleep 0.05
    done
    [[ -z ${copy_wait:-} ]] || return 1
    fail "nothing on the clipboard within ${window_wait:-60} s of pressing $*"
}

# Types a text into the field that has the focus, over what it holds, until
# the field, copied whole, reads back that text: keys pressed before the
# window takes them are lost, the copy's too, so that a try with nothing
# copied within a few seconds is made again.
type_into_field() {
    local text=$1 field=$2 held deadline=$((SECONDS + ${window_wait:-60}))
    while :; do
        xdotool key --delay 50 ctrl+a
        xdotool type --delay 50 "$text"
        held=$(copy_wait=5 copied_by ctrl+a ctrl+c) || held="(nothing copied)"
        [[ $held == "$text" ]] && return 0
        (( SECONDS < deadline )) || fail "the $field field did not take '$text': it holds '$held'"
    done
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
    timeout "${window_wait:-60}" xdotool windowfocus --sync "$window" ||
        fail "$what: the window did not take the focus within ${window_wait:-60} s"
    # The focus starts in the decimal field; Tab reaches the accuracy's.
    type_into_field 3.14159 decimal
    xdotool key --delay 50 Tab
    type_into_field 0.001 accuracy
    # On to Convert, pressed; back to the numerator and on to the
    # denominator, each copied whole (Tab selects a field's text).
    xdotool key --delay 50 Tab Tab Tab space
    local numerator denominator
    numerator=$(copied_by shift+Tab shift+Tab ctrl+c)
    denominator=$(copied_by Tab ctrl+c)
    [[ $numerator == " 201" && $denominator == " 64" ]] ||
        fail "$what: 3.14159 gave '$numerator' / '$denominator', not ' 201' / ' 64'"
    # From the denominator, Tab Tab reaches Exit.
    xdotool key --delay 50 Tab Tab space
    local status=0
    timeout "${window_wait:-60}" tail --pid="$pid" -f /dev/null ||
        fail "$what: Exit did not end the program within ${window_wait:-60} s"
    wait "$pid" || status=$?
    [[ $status -eq 0 ]] || fail "$what: the program ended with status $status"
    log "$what: window up, 3.14159 gave '$numerator' / '$denominator', Exit ended it with status 0"
}
