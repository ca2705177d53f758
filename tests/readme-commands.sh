#!/usr/bin/env bash
# The README's two commands as a new contributor meets them: in a clean
# chroot of each Debian release, with nothing but sudo, git and passwd, a
# user with sudo rights gets a clone of this checkout's last commit and runs
# `./build.sh run` (on an X display of the host's, where the window must
# show, convert by keyboard and end on Exit), then `./build.sh test`. Each
# command's time is printed. Needs an X display that a chroot reaches: one
# with no authorisation, as tests/drive/on_x_display.sh starts it.
#   tests/drive/on_x_display.sh tests/readme-commands.sh <release-facts.sh>
set -euo pipefail
. "$(realpath "$1")"
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/tools/failure-report.sh"
. "$top/packaging/debian/releases.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

log() { printf 'readme: %s\n' "$*"; }
fail() { printf 'readme: FAILED: %s\n' "$*" >&2; exit 1; }
. "$top/tests/drive/window_by_keyboard.sh"

[[ -n ${DISPLAY:-} ]] || fail "no X display"

user=contributor
in_chroot() {
    "$top/tools/debian-chroot.sh" run "$scratch/root" --apt-cache "$suite" DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"
}
# A command in the clone, as the user in a login shell of theirs.
as_user() {
    in_chroot runuser -l "$user" -c "cd morvane && DISPLAY=$DISPLAY $*"
}

for number in "${debian_releases[@]}"; do
    suite=${debian_suites[$number]}
    "$top/tools/debian-chroot.sh" fresh "$scratch/root" "$suite" bare
    in_chroot apt-get update -qq
    in_chroot apt-get install -y -qq --no-install-recommends sudo git ca-certificates passwd >"$scratch/apt.log" 2>&1 ||
        { cat "$scratch/apt.log"; fail "no sudo and git on $suite"; }
    in_chroot useradd --create-home --shell /bin/bash "$user"
    echo "$user ALL=(ALL) NOPASSWD: ALL" >"$scratch/root/etc/sudoers.d/$user"
    chmod 0440 "$scratch/root/etc/sudoers.d/$user"
    git clone -q --no-local "$top" "$scratch/root/home/$user/morvane"
    in_chroot chown -R "$user:$user" "/home/$user/morvane"

    started=$SECONDS
    (window_wait=900 run_program "Debian $number ($suite): ./build.sh run" as_user ./build.sh run) \
        >"$scratch/run.log" 2>&1 || { tail -n 40 "$scratch/run.log"; fail "Debian $number: ./build.sh run"; }
    grep '^readme: ' "$scratch/run.log" || true
    log "Debian $number: ./build.sh run in $(( SECONDS - started )) s, from a fresh chroot to Exit"

    started=$SECONDS
    as_user ./build.sh test >"$scratch/test.log" 2>&1 || { tail -n 60 "$scratch/test.log"; fail "Debian $number: ./build.sh test"; }
    log "Debian $number: ./build.sh test in $(( SECONDS - started )) s: $(grep -E 'tests passed' "$scratch/test.log")"
done
