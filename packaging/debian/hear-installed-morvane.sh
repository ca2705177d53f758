#!/usr/bin/env bash
# Where Morvane's Debian package is installed with Orca, speech-dispatcher
# and espeak-ng of the same release: starts Orca, then Morvane by its desktop
# entry's command, drives the window by keyboard as a blind user would, and
# checks what Orca sent to speech at each step (from Orca's debug log). Needs
# an X display (run it under on_x_display.sh) and no session bus of its own.
#   hear-installed-morvane.sh <release-facts.sh>
set -euo pipefail
. "$1"
here=$(cd "$(dirname "$0")" && pwd)
. "$here/failure-report.sh"  # beside it in the chroot
log() { printf 'orca: %s\n' "$*"; }
fail() { printf 'orca: FAILED: %s\n' "$*" >&2; exit 1; }
. "$here/window_by_keyboard.sh"
. "$here/installed-qt.sh"

if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
    # A desktop session's own: a runtime folder, a home and a session bus.
    XDG_RUNTIME_DIR=$(mktemp -d) HOME=$(mktemp -d)
    export XDG_RUNTIME_DIR HOME
    exec dbus-run-session -- "$0" "$@"
fi
# No sound card here: speech goes to ALSA's null device, and Orca's log
# shows what it was given to say all the same.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
mkdir -p "$HOME/.config/speech-dispatcher"
{ cat /etc/speech-dispatcher/speechd.conf; echo 'AudioOutputMethod "alsa"'; } \
    >"$HOME/.config/speech-dispatcher/speechd.conf"

# Orca writes its log line by line to a terminal, and in blocks to a file:
# so it writes to a terminal of script's, which copies each line to the log
# as it comes.
orca_log=$HOME/orca.log
script -qfc "orca --debug-file=/dev/tty >$HOME/orca.out 2>&1" "$orca_log" </dev/null >/dev/null 2>&1 &
orca_pid=$!
# Orca is gone before this ends: another one would not start while it runs.
trap 'kill $orca_pid ${program_pid:-} 2>/dev/null || true; wait $orca_pid 2>/dev/null || true' EXIT
# What Orca sent to speech, from line $1 of the log on, an utterance a
# line: when, a tab, what. Orca logs each quoted, with the voice's settings
# after it.
utterances() {
    tail -n "+${1:-1}" "$orca_log" | tr -d '\r' |
        sed -n "s/^\([0-9:.]*\) - SPEECH OUTPUT: '\(.*\)' *{'established.*$/\1\t\2/p"
}
# Waits, a minute at most, until Orca has said a text matching a pattern
# since line $1 of the log.
await_said() {
    local from=$1 pattern=$2 tries
    for (( tries = 0; tries < 600; tries++ )); do
        utterances "$from" | cut -f2- | grep -qxE -- "$pattern" && return 0
        kill -0 "$orca_pid" 2>/dev/null || { cat "$HOME/orca.out"; fail "Orca ended"; }
        sleep 0.1
    done
    return 1
}
await_said 1 "Screen reader on\." || { cat "$HOME/orca.out"; fail "Orca did not start within a minute"; }
orca_version=$(orca --version | grep -oE '[0-9][0-9.]*' | head -n 1)

# Each step of the session notes when it began, and the utterances between
# its time and the next step's are what it made Orca say. A step ends once
# Orca has said the last thing it must say for it, a text matching a
# pattern.
steps=$HOME/steps
step() {
    local name=$1 last=$2 from
    shift 2
    from=$(( $(wc -l <"$orca_log") + 1 ))
    printf '%s\t%s\n' "$(date +%T.%6N)" "$name" >>"$steps"
    "$@"
    await_said "$from" "$last" || fail "$name: Orca said nothing like '$last' within a minute"
}
keys() { xdotool key --delay 100 "$@"; }
typed() { xdotool type --delay 100 "$1"; }

# Qt tells screen readers of an announcement from 6.8 on.
qt_version=$(installed_qt_version)
announces=no
dpkg --compare-versions "$qt_version" ge 6.8 && announces=yes

entry=/usr/share/applications/org.morvane.Morvane.desktop
command=$(sed -n 's/^Exec=//p' "$entry")
start_program() {
    # shellcheck disable=SC2086
    $command >"$HOME/morvane.out" 2>&1 &
    program_pid=$!
    xdotool windowfocus --sync "$(await_window "its desktop entry" "$program_pid")"
}

# The session: Convert by Enter, read the results, convert again by Space
# to results longer than their fields, and read those. Where Qt makes no
# announcement, Convert's step ends with the key's echo.
step "start" "0\." start_program
step "Tab to the accuracy" "0\.001 selected\." keys Tab
step "back to the value" "0 selected\." keys shift+Tab
step "typing" "9 ?" typed 3.14159
# Orca 43 calls a button a push button, 48 a button.
step "Tab to Convert" "Convert (push )?button\." keys Tab Tab Tab Tab
if [[ $announces == yes ]]; then
    step "Enter on Convert" "Numerator 201, denominator 64" keys Return
else
    step "Enter on Convert" "return ?" keys Return
fi
step "back to the denominator" " 64 selected\." keys shift+Tab
step "back to the numerator" " 201 selected\." keys shift+Tab
step "back to the value again" "3\.14159 selected\." keys shift+Tab shift+Tab
step "typing again" "7 ?" typed 3.14159265358979323846264338327
step "Tab to the accuracy again" "0\.001 selected\." keys Tab
step "typing the accuracy" "5 ?" typed 1e-15
step "Tab to Convert again" "Convert (push )?button\." keys Tab Tab Tab
if [[ $announces == yes ]]; then
    step "Space on Convert" "Numerator 80143857, denominator 25510582" keys space
else
    step "Space on Convert" "space ?" keys space
fi
step "Tab from Convert" "Exit (push )?button\." keys Tab
step "back to the long denominator" " 25510582 selected\." keys shift+Tab shift+Tab
step "back to the long numerator" " 80143857 selected\." keys shift+Tab
kill "$program_pid"
kill "$orca_pid"
wait "$orca_pid" || true

# Each step's utterances, one a line, from Orca's log: the step's name, a
# tab, what was said.
utterances |
    awk -F'\t' -v steps="$steps" '
        # Seconds into the day the session began, past midnight too.
        function seconds(t,  part, s) {
            split(t, part, ":"); s = part[1] * 3600 + part[2] * 60 + part[3]
            return n && at[1] - s > 43200 ? s + 86400 : s
        }
        BEGIN { while ((getline line < steps) > 0) { split(line, f, "\t"); at[++n] = seconds(f[1]); name[n] = f[2] } }
        { t = seconds($1)
          for (i = n; i > 0 && at[i] > t; i--) ;
          if (i > 0) print name[i] "\t" $2 }' >"$HOME/heard"
heard_in() { sed -n "s/^$1\t//p" "$HOME/heard"; }
fail_at() {
    printf 'orca: FAILED: %s: %s\n' "$1" "$2" >&2
    heard_in "$1" | sed 's/^/orca:   heard: /' >&2
    exit 1
}
# One utterance of a step is a text, exactly, or matches a pattern; none
# holds a text.
heard() { heard_in "$1" | grep -qxF -- "$2" || fail_at "$1" "no '$2'"; }
heard_like() { heard_in "$1" | grep -qxE -- "$2" || fail_at "$1" "nothing like '$2'"; }
not_heard() { ! heard_in "$1" | grep -qF -- "$2" || fail_at "$1" "'$2' was said"; }

heard "start" "$release_window_title."
heard "start" "Decimal Value text."
heard "start" "0."
heard "Tab to the accuracy" "Accuracy text."
heard "Tab to the accuracy" "0.001 selected."
heard "back to the value" "Decimal Value text."
heard "back to the value" "0 selected."
# Orca 43 calls a button a push button, 48 a button.
heard_like "Tab to Convert" "Convert (push )?button\."
if [[ $announces == yes ]]; then
    heard "Enter on Convert" "Numerator 201, denominator 64"
    heard "Space on Convert" "Numerator 80143857, denominator 25510582"
    not_heard "Space on Convert" "201"
else
    # Anywhere: the steps of Convert end before an announcement could come.
    ! cut -f2 "$HOME/heard" | grep -qE -- "^Numerator [0-9]" ||
        fail "an announcement was made: $(grep -E $'\tNumerator [0-9]' "$HOME/heard" | head -n 1)"
fi
heard "back to the denominator" "Denominator text."
heard "back to the denominator" " 64 selected."
heard "back to the numerator" "Numerator text."
heard "back to the numerator" " 201 selected."
heard_like "Tab to Convert again" "Convert (push )?button\."
# The focus stayed on Convert: the next is Exit.
heard_like "Tab from Convert" "Exit (push )?button\."
heard "back to the long denominator" "Denominator text."
heard "back to the long denominator" " 25510582 selected."
heard "back to the long numerator" "Numerator text."
heard "back to the long numerator" " 80143857 selected."
# Each number once as its field is presented, from the field's name on:
# no description says it again. (Orca 43 says a field's selection
# before that too: Qt tells of the text Tab selects before it tells of the
# focus.)
said_once() {
    local times
    times=$(heard_in "$1" | sed -n "/^$2 text\.$/,\$p" | grep -cF -- "$3" || true)
    [[ $times -eq 1 ]] || fail_at "$1" "$3 said $times times after '$2 text.'"
}
said_once "back to the long denominator" Denominator 25510582
said_once "back to the long numerator" Numerator 80143857

sed 's/^/orca:   /' "$HOME/heard"
log "Orca $orca_version, Qt $qt_version: every field's name and whole value, Convert, and $(
    [[ $announces == yes ]] && echo "each result announced once, the focus kept on Convert" || echo "no announcement, as this release makes none")"
