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

# Moves the focus by Tab to the field that holds the text given (blanks
# aside), copying each place it comes to, twice round the window at most: a
# known place again once keys were lost.
focus_field_holding() {
    local text=$1 presses held
    for (( presses = 0; presses < 12; presses++ )); do
        held=$(copy_wait=3 copied_by ctrl+a ctrl+c) || held=
        [[ ${held// /} == "$text" ]] && return 0
        xdotool key --delay 50 Tab
    done
    return 1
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
    # denominator, each copied whole (Tab selects a field's text). Where
    # what comes back shows keys lost on the way (seen under Wine on a
    # loaded machine), it is said and done again from the accuracy's field,
    # the one after the decimal field, found by Tab; twice at most.
    local numerator denominator try
    for try in 1 2 3; do
        xdotool key --delay 50 Tab Tab Tab space
        numerator=$(copy_wait=10 copied_by shift+Tab shift+Tab ctrl+c) || numerator="(nothing copied)"
        denominator=$(copy_wait=10 copied_by Tab ctrl+c) || denominator="(nothing copied)"
        [[ $numerator == " 201" && $denominator == " 64" ]] && break
        (( try < 3 )) || break
        log "$what: keys lost on the way to Convert and back (copied '$numerator' / '$denominator'): again from the accuracy"
        focus_field_holding 3.14159 || fail "$what: Tab does not come to the decimal field (keys lost)"
        xdotool key --delay 50 Tab
        type_into_field 0.001 accuracy
    done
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
