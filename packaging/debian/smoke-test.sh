#!/usr/bin/env bash
# Smoke test of the Debian packages, as users meet them. Each is installed
# with apt-get, from Debian's archive and the package alone, in a clean
# chroot of the release it is built for (its version names it: ~deb12 for
# Debian 12, ~deb13 for 13). There its desktop entry's command is started on
# Xvfb, and the window converts 3.14159 by keyboard and ends on Exit with
# status 0 (try-installed-morvane.sh). There too, Orca of that release
# listens to a keyboard session with the window, and what it says is checked
# (hear-installed-morvane.sh), and weston maximises it and shows it full
# screen by its own shortcuts, which it must take back
# (tests/drive/larger_states_on_weston.sh), and autopkgtest runs the
# package's own test (debian/tests) on it. Then the oldest release's package is
# installed and tried in a clean chroot of the newest release, and upgraded
# to the newest's there, as on a machine moved from one release to the
# next, and tried again.
#   packaging/debian/smoke-test.sh <release-facts.sh> <package.deb>...
set -euo pipefail
facts=$(realpath "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../tools/failure-report.sh"
tools=$here/../../tools
. "$here/releases.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

log() { printf 'smoke: %s\n' "$*"; }
fail() { printf 'smoke: FAILED: %s\n' "$*" >&2; exit 1; }

# The Debian release a package is built for (its number).
release_of() {
    local version
    version=$(dpkg-deb -f "$1" Version)
    [[ $version =~ ~deb([0-9]+)u[0-9]+$ && -n ${debian_suites[${BASH_REMATCH[1]}]:-} ]] ||
        fail "$(basename "$1"): version $version names no release this test knows"
    echo "${BASH_REMATCH[1]}"
}

# A clean chroot of a release, unpacked afresh into $scratch/root, with this
# test's files in /tmp/smoke.
suite=
fresh_chroot() {
    suite=${debian_suites[$1]}
    "$tools/debian-chroot.sh" fresh "$scratch/root" "$suite" bare
    mkdir -p "$scratch/root/tmp/smoke"
    cp "$facts" "$here/try-installed-morvane.sh" "$here/hear-installed-morvane.sh" "$here/installed-qt.sh" \
        "$here/../../tools/failure-report.sh" \
        "$here"/../../tests/drive/*.sh "$scratch/root/tmp/smoke/"
    in_chroot apt-get update -qq
}
in_chroot() {
    "$tools/debian-chroot.sh" run "$scratch/root" --apt-cache "$suite" DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"
}

# Installs a package by apt-get, with what it depends on and no more; says
# what apt did with Morvane.
install_package() {
    cp "$1" "$scratch/root/tmp/smoke/"
    in_chroot apt-get install -y --no-install-recommends "/tmp/smoke/$(basename "$1")" >"$scratch/apt.log" 2>&1 ||
        { tail -n 40 "$scratch/apt.log"; fail "apt-get could not install $(basename "$1") on $suite"; }
    local installed
    installed=$(grep -oE '[0-9]+ newly installed' "$scratch/apt.log" || echo "0 newly installed")
    log "$suite: $(grep -m 1 -E '^Unpacking morvane ' "$scratch/apt.log" | sed 's/ \.\.\.$//'), $installed packages"
}

# Morvane, started as users start it; the display and the keyboard tools
# come after the package, so they cannot stand in for what it depends on.
# The display is one Xvfb finds free itself (on_x_display.sh): a chroot's
# own /tmp holds no other run's lock files, by which xvfb-run -a would
# choose, and another run's Xvfb may hold the display it would take.
try_it() {
    in_chroot apt-get install -y --no-install-recommends xvfb xdotool xclip >"$scratch/apt.log" 2>&1 ||
        { tail -n 40 "$scratch/apt.log"; fail "no Xvfb and xdotool on $suite"; }
    in_chroot /tmp/smoke/on_x_display.sh /tmp/smoke/try-installed-morvane.sh /tmp/smoke/release-facts.sh
}

# Morvane as a blind user meets it: Orca, speech-dispatcher and espeak-ng
# of the release, and a session bus for them.
hear_it() {
    in_chroot apt-get install -y --no-install-recommends orca speech-dispatcher speech-dispatcher-espeak-ng \
        espeak-ng at-spi2-core dbus >"$scratch/apt.log" 2>&1 ||
        { tail -n 40 "$scratch/apt.log"; fail "no Orca on $suite"; }
    in_chroot /tmp/smoke/on_x_display.sh /tmp/smoke/hear-installed-morvane.sh /tmp/smoke/release-facts.sh
}

# The package's own test (debian/tests), as Debian's CI runs it: autopkgtest
# of the release on the source package beside the .deb, on this chroot.
autopkgtest_it() {
    local package=$1 dsc
    dsc=$(dirname "$package")/$(basename "$package" _amd64.deb).dsc
    cp "$dsc" "$(dirname "$package")"/morvane_*.orig.tar.xz "${dsc%.dsc}.debian.tar.xz" "$scratch/root/tmp/smoke/"
    in_chroot apt-get install -y --no-install-recommends autopkgtest dpkg-dev >"$scratch/apt.log" 2>&1 ||
        { tail -n 40 "$scratch/apt.log"; fail "no autopkgtest on $suite"; }
    in_chroot autopkgtest "/tmp/smoke/$(basename "$package")" "/tmp/smoke/$(basename "$dsc")" -- null \
        >"$scratch/autopkgtest.log" 2>&1 || { tail -n 60 "$scratch/autopkgtest.log"; fail "$suite: autopkgtest"; }
    log "$suite: autopkgtest: $(grep -m 1 -E '^start-and-convert +(PASS|FAIL|SKIP)' "$scratch/autopkgtest.log")"
}

# Morvane on Wayland, under the release's weston, with Qt's Wayland plugin.
on_weston() {
    in_chroot apt-get install -y --no-install-recommends weston qt6-wayland >"$scratch/apt.log" 2>&1 ||
        { tail -n 40 "$scratch/apt.log"; fail "no weston on $suite"; }
    in_chroot sh /tmp/smoke/larger_states_on_weston.sh "$(in_chroot sed -n 's/^Exec=//p' \
        /usr/share/applications/org.morvane.Morvane.desktop)" \
        "$(in_chroot sh -c '. /tmp/smoke/installed-qt.sh && installed_qt_version')"
}

for package in "$@"; do
    fresh_chroot "$(release_of "$package")"
    install_package "$package"
    try_it
    hear_it
    on_weston
    autopkgtest_it "$package"
done

if [[ $# -gt 1 ]]; then
    oldest=$1 newest=${!#}
    fresh_chroot "$(release_of "$newest")"
    install_package "$oldest"
    try_it
    install_package "$newest"
    version=$(in_chroot dpkg-query -W -f '${Version}' morvane)
    [[ $version == "$(dpkg-deb -f "$newest" Version)" ]] || fail "$suite: after the upgrade morvane is $version"
    try_it
    log "$suite: $(basename "$oldest") upgraded to $(basename "$newest")"
fi
