#!/usr/bin/env bash
# Two builds of the Windows downloads side by side: the zip's and the
# installer's sizes, and under Wine on an X display the time from starting
# Morvane.exe to its window showing and its memory then (the resident set of
# its Wine process), the median of 15 starts of each, taken in turn (A B,
# B A, ...), each program's first start left out. Run under
# tests/drive/on_x_display.sh.
#   bench/windows-downloads.sh <build folder A> <build folder B>
# Each folder is a build-windows/ after ./build.sh windows: its release facts
# name its zip and installer, and the window's title.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tools/failure-report.sh"
. "$here/../tools/wine-prefix.sh"
[[ $# -eq 2 ]] || { echo "usage: bench/windows-downloads.sh <build folder A> <build folder B>" >&2; exit 2; }
folders=("$(realpath "$1")" "$(realpath "$2")")
starts=15
log() { printf '%s\n' "$*"; }
fail() { printf 'bench: FAILED: %s\n' "$*" >&2; exit 1; }

scratch=$(mktemp -d)
export WINEPREFIX="$scratch/prefix"
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$scratch"' EXIT
unset WINEPATH
prepare_wine_prefix
drive_c="$WINEPREFIX/drive_c"

printf '%-4s %-40s %12s %12s %12s\n' "" "build" "zip (bytes)" "setup (bytes)" "unpacked"
for index in 0 1; do
    folder=${folders[index]} label=$([[ $index == 0 ]] && echo A || echo B)
    . "$folder/release-facts.sh"
    zip="$folder/$(release_windows_file zip)"
    setup="$folder/$(release_windows_file setup)"
    mkdir -p "$drive_c/$label"
    cmake -E chdir "$drive_c/$label" cmake -E tar xf "$zip"
    printf '%-4s %-40s %12d %12d %12d\n' "$label" "$folder" "$(stat -c %s "$zip")" "$(stat -c %s "$setup")" \
        "$(du -sb "$drive_c/$label/Morvane" | cut -f1)"
done

# A wineserver that stays, so that no start pays for starting it.
"$wineserver" -p
# Starts one build's Morvane.exe; prints the milliseconds to its window and
# its resident set in KB, then closes it.
start_once() {
    local label=$1 started window pid rss
    started=$(date +%s%N)
    "$wine" "C:\\$label\\Morvane\\Morvane.exe" >/dev/null 2>&1 &
    pid=$!
    until window=$(xdotool search --onlyvisible --name "^$release_window_title\$" 2>/dev/null | head -n 1) && [[ -n $window ]]; do
        kill -0 "$pid" 2>/dev/null || fail "$label: Morvane.exe ended before its window showed"
        sleep 0.005
    done
    local took=$(( ($(date +%s%N) - started) / 1000000 ))
    sleep 0.5
    rss=$(for p in $(pgrep -f 'Morvane\.exe'); do sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$p/status"; done | sort -n | tail -n 1)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    printf '%s %s\n' "$took" "$rss"
}
start_once A >/dev/null
start_once B >/dev/null
: >"$scratch/A" && : >"$scratch/B"
for (( i = 0; i < starts; i++ )); do
    if (( i % 2 == 0 )); then order=(A B); else order=(B A); fi
    for label in "${order[@]}"; do start_once "$label" >>"$scratch/$label"; done
done
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for label in A B; do
    printf '%s: start to window %s ms (median of %d), resident %s KB\n' "$label" \
        "$(cut -d' ' -f1 "$scratch/$label" | median)" "$starts" "$(cut -d' ' -f2 "$scratch/$label" | median)"
done
a=$(cut -d' ' -f1 "$scratch/A" | median) b=$(cut -d' ' -f1 "$scratch/B" | median)
printf 'B / A start time: %s\n' "$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", b / a }')"
