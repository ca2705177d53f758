#!/usr/bin/env bash
# Morvane's start beside the least window of its kind (minimal_window): the
# time from starting each program to its window showing on an X display of
# its own, the median of 21 starts of each, taken in turn (A B, B A, ...),
# each program's first start left out; with few fonts (DejaVu and
# Liberation alone) and with every font the system has (a desktop's).
#   bench/window-start.sh [<build folder>]   (build/ unless given)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tools/failure-report.sh"
build=$(realpath "${1:-$here/../build}")
. "$build/release-facts.sh"
programs=("$build/bench/minimal_window" "$build/window/Morvane")
titles=("Minimal window" "$release_window_title")
starts=21
for program in "${programs[@]}"; do
    [[ -x $program ]] || { echo "bench: no $program: build first (./build.sh test)" >&2; exit 1; }
done

. "$here/../tests/drive/scratch_and_await.sh"
. "$here/../tests/drive/x_display.sh"
start_x_display
# As a desktop starts a program, but with nothing of a user's: no platform
# theme or style of a desktop's.
unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_FONT_DPI XDG_CURRENT_DESKTOP
export QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$scratch/config"

# Few fonts: Debian's DejaVu and Liberation, with fontconfig's own rules.
few="$scratch/few-fonts.conf"
cat >"$few" <<XML
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <dir>/usr/share/fonts/truetype/liberation2</dir>
  <dir>/usr/share/fonts/truetype/liberation</dir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
  <cachedir>$scratch/font-cache</cachedir>
</fontconfig>
XML

# Starts a program and prints the milliseconds until its window shows.
start_once() {
    local index=$1 started pid took
    started=$(date +%s%N)
    "${programs[index]}" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "^${titles[index]}\$" >/dev/null 2>&1; do
        kill -0 "$pid" 2>/dev/null || { echo "bench: ${programs[index]} ended before its window showed" >&2; exit 1; }
    done
    took=$(( ($(date +%s%N) - started) / 1000000 ))
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$took"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-32s %8s %8s %8s %14s\n' "fonts" "fonts" "minimal" "Morvane" "Morvane/minimal"
for fonts in few system; do
    if [[ $fonts == few ]]; then export FONTCONFIG_FILE=$few; else unset FONTCONFIG_FILE; fi
    count=$(fc-list | wc -l)
    start_once 0 >/dev/null
    start_once 1 >/dev/null
    : >"$scratch/0" && : >"$scratch/1"
    for (( i = 0; i < starts; i++ )); do
        if (( i % 2 == 0 )); then order=(0 1); else order=(1 0); fi
        for index in "${order[@]}"; do start_once "$index" >>"$scratch/$index"; done
    done
    a=$(median <"$scratch/0") b=$(median <"$scratch/1")
    printf '%-32s %8d %6s ms %6s ms %14s\n' "$([[ $fonts == few ]] && echo "DejaVu and Liberation" || echo "the system's")" \
        "$count" "$a" "$b" "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", b / a }')"
done
