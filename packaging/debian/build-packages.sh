#!/usr/bin/env bash
# Morvane's Debian packages, made by Debian's own tools from a source
# package, each in a clean chroot of its release (tools/debian-chroot.sh).
#   build-packages.sh <folder>
# First the upstream tarball of the commit's files; then for each release
# (releases.sh) its source package, whose changelog starts with an entry of
# that release's own, in the form of a stable release's updates (1.0.0-1~deb12u1),
# and the binary package built from that source package alone (dpkg-source
# -x, then dpkg-buildpackage -b), every test run there; that release's
# lintian checks both. Everything lands in <folder>, with each build's logs.
#   build-packages.sh <folder> <source package .dsc> <suite>
# The binary package of a source package built from it alone in a clean
# chroot of a suite, with every test.
# To rebuild a release, MORVANE_RECORDED_RELEASE names its folder: each
# chroot must then hold the versions its release's .buildinfo records.
set -euo pipefail
# A failure inside $(...) is a failure of the command around it.
shopt -s inherit_errexit
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
. "$top/tools/failure-report.sh"
chroot_tool=$top/tools/debian-chroot.sh
. "$here/releases.sh"

log() { printf 'debian: %s\n' "$*"; }
fail() { printf 'debian: FAILED: %s\n' "$*" >&2; exit 1; }

version=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)
upstream=${version%-*}
source_dir=/build/morvane-$upstream

# A fresh chroot of a suite with what the package builds with, unpacked
# into <folder>/<suite>/root; prints that folder.
fresh_build_chroot() {
    local suite=$1 folder=$2
    rm -rf "$folder/$suite"
    "$chroot_tool" fresh "$folder/$suite/root" "$suite" build "$here/debian/control"
    mkdir -p "$folder/$suite/root/build"
    echo "$folder/$suite/root"
}
in_chroot() {
    local root=$1
    shift
    "$chroot_tool" run "$root" LC_ALL=C.UTF-8 "$@"
}

# The commit's files, as Debian takes in an upstream release: git archive of
# HEAD in one folder, every date the commit's, owners and modes fixed, so
# that the tarball depends on the commit alone (not on what else lies in
# the working copy).
upstream_tarball() {
    local tarball=$1
    git -C "$top" -c tar.umask=022 archive --format=tar --prefix="morvane-$upstream/" HEAD | xz -6 -T1 >"$tarball"
}

# The release's own changelog entry, above the others and dated at the
# source's date: newer than the entry below it, as lintian asks.
release_entry() {
    local number=$1 suite=$2 changelog=$3 signature
    signature=$(sed -n 's/^ -- \(.*>\)  .*/\1/p;T;q' "$changelog")
    {
        printf 'morvane (%s~deb%su1) %s; urgency=medium\n\n' "$version" "$number" "$suite"
        printf '  * Built for Debian %s (%s).\n\n' "$number" "$suite"
        printf ' -- %s  %s\n\n' "$signature" "$(date -u -R -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}")"
        cat "$changelog"
    } >"$changelog.new"
    mv "$changelog.new" "$changelog"
}

# The packages of a chroot whose version is not the one a .buildinfo records.
packages_not_as_recorded() {
    in_chroot "$1" dpkg-query -W -f '${binary:Package} ${Version}\n' | "$top/tools/recorded-packages.sh" "$2"
}

# Makes the chroot hold the package versions a .buildinfo records: where
# its image holds others, the recorded ones are installed from the archive;
# where the archive has one no more, the build stops, naming each.
install_recorded_packages() {
    local root=$1 folder=$2 suite=$3 record=$4 differing
    [[ -f $record ]] || fail "$suite: the release holds no $(basename "$record")"
    differing=$(packages_not_as_recorded "$root" "$record")
    if [[ -n $differing ]]; then
        log "$suite: packages not at the version recorded: $(wc -l <<<"$differing"); installing the recorded ones"
        # shellcheck disable=SC2046
        in_chroot "$root" sh -c 'apt-get update -qq && apt-get install -y -q --no-install-recommends --allow-downgrades "$@"' \
            sh $(awk '{ print $1 "=" $2 }' <<<"$differing") >"$folder/$suite-recorded.log" 2>&1 || true
        differing=$(packages_not_as_recorded "$root" "$record")
        if [[ -n $differing ]]; then
            awk '{ printf "debian: %s: recorded %s, here %s\n", $1, $2, $3 }' <<<"$differing" >&2
            fail "$suite: Debian's archive no longer has these versions (snapshot.debian.org keeps them)"
        fi
    fi
    log "$suite: the chroot holds the $(grep -c '(= ' "$record") package versions $(basename "$record") records"
}

# Announcements need Qt 6.8: where the chroot has it, that test of the build
# in the source folder must have run, not been skipped.
check_announcement() {
    local root=$1 folder=$2 suite=$3 qt
    qt=$(in_chroot "$root" dpkg-query -W -f '${Version}' qt6-base-dev)
    if dpkg --compare-versions "$qt" ge 6.8; then
        in_chroot "$root" env QT_QPA_PLATFORM=offscreen \
            "$source_dir/obj-$(in_chroot "$root" dpkg-architecture -qDEB_HOST_GNU_TYPE)/tests/form1_tests" \
            resultIsAnnouncedToScreenReaders >"$folder/$suite-announcement.log" 2>&1 || true
        grep -E '^PASS .*resultIsAnnouncedToScreenReaders' "$folder/$suite-announcement.log" | sed "s/^/debian: $suite: /" ||
            { cat "$folder/$suite-announcement.log"; fail "$suite: the announcement test did not pass on Qt $qt"; }
    fi
}

# The window test under Plasma's own platform theme and the Breeze style,
# where the release has them for Qt 6 (Debian 13 on), in the chroot the
# package was built in, once it is built: the theme and the style loaded
# (the desktop font it gives, DejaVu Sans 13, from a kdeglobals of
# tests/window/desktops/kde), then every test as elsewhere.
check_kde() {
    local root=$1 folder=$2 number=$3 suite=${debian_suites[$3]}
    (( number >= 13 )) || return 0
    "$chroot_tool" run "$root" --apt-cache "$suite" DEBIAN_FRONTEND=noninteractive \
        sh -c 'apt-get update -qq && apt-get install -y -q --no-install-recommends plasma-integration kde-style-breeze' \
        >"$folder/$suite-kde-install.log" 2>&1 || { tail -n 40 "$folder/$suite-kde-install.log"; fail "$suite: no Plasma theme and Breeze"; }
    in_chroot "$root" env QT_QPA_PLATFORM=offscreen QT_QPA_PLATFORMTHEME=kde XDG_CURRENT_DESKTOP=KDE \
        KDE_FULL_SESSION=true KDE_SESSION_VERSION=6 XDG_CONFIG_HOME="$source_dir/tests/window/desktops/kde" \
        "MORVANE_TEST_DESKTOP_FONT=DejaVu Sans 13" MORVANE_TEST_STYLE=breeze \
        "$source_dir/obj-$(in_chroot "$root" dpkg-architecture -qDEB_HOST_GNU_TYPE)/tests/form1_tests" \
        >"$folder/$suite-kde.log" 2>&1 || true
    grep -qE '^Totals: [1-9][0-9]* passed, 0 failed' "$folder/$suite-kde.log" ||
        { grep -E '^(FAIL|   )' "$folder/$suite-kde.log" | head -n 40; fail "$suite: the window test under Plasma's theme and Breeze failed"; }
    log "$suite: the window test under Plasma's theme $(in_chroot "$root" dpkg-query -W -f '${Version}' plasma-integration) and Breeze $(in_chroot "$root" dpkg-query -W -f '${Version}' kde-style-breeze): $(grep -E '^Totals' "$folder/$suite-kde.log")"
}

# The source package and its binary package for one release: the source
# package is made from the upstream tarball and debian/ in /build/source,
# and the binary package from the .dsc alone, as anyone would rebuild it.
build_release() {
    local folder=$1 number=$2 suite=${debian_suites[$2]} root
    local release_version=$version~deb${number}u1
    root=$(fresh_build_chroot "$suite" "$folder")
    [[ -z ${MORVANE_RECORDED_RELEASE:-} ]] || install_recorded_packages "$root" "$folder" "$suite" \
        "$MORVANE_RECORDED_RELEASE/morvane_${release_version}_amd64.buildinfo"
    mkdir "$root/build/source"
    cp "$folder/morvane_$upstream.orig.tar.xz" "$root/build/source/"
    tar -C "$root/build/source" -xf "$root/build/source/morvane_$upstream.orig.tar.xz"
    cp -r "$here/debian" "$root/build/source/morvane-$upstream/debian"
    release_entry "$number" "$suite" "$root/build/source/morvane-$upstream/debian/changelog"
    # The policy the release's own lintian knows; its overrides only where
    # that lintian has the tags they name (an unknown one is an error).
    sed -i "s/^Standards-Version: .*/Standards-Version: ${debian_standards[$number]}/" \
        "$root/build/source/morvane-$upstream/debian/control"
    local tag
    for tag in $(sed -n 's/^\([a-z0-9-]*\) .*/\1/p' "$here/debian/morvane.lintian-overrides"); do
        in_chroot "$root" lintian-explain-tags "$tag" >/dev/null 2>&1 ||
            sed -i "/^$tag /d" "$root/build/source/morvane-$upstream/debian/morvane.lintian-overrides"
    done
    grep -q '^[a-z]' "$root/build/source/morvane-$upstream/debian/morvane.lintian-overrides" ||
        rm "$root/build/source/morvane-$upstream/debian/morvane.lintian-overrides"

    log "$suite: the source package morvane_$release_version.dsc, then its binary package from it alone"
    in_chroot "$root" sh -c "cd /build/source/morvane-$upstream && dpkg-buildpackage -S -us -uc &&
        cd /build && dpkg-source -x source/morvane_$release_version.dsc $source_dir &&
        cd $source_dir && dpkg-buildpackage -b -us -uc -Jauto" >"$folder/$suite.log" 2>&1 ||
        { tail -n 80 "$folder/$suite.log"; fail "$suite: the package did not build"; }
    grep -E '^[0-9]+% tests passed' "$folder/$suite.log" | sed "s/^/debian: $suite: /"

    check_announcement "$root" "$folder" "$suite"

    check_packages "$root" "$folder" "$suite" "source/morvane_${release_version}_source.changes" \
        "morvane_${release_version}_amd64.changes"
    cp "$root/build/source/morvane_$release_version".{dsc,debian.tar.xz} "$root/build/source/morvane_${release_version}_source.changes" \
        "$root/build/morvane_${release_version}_amd64".{deb,changes,buildinfo} "$folder/"
    # A test, not part of what a rebuild compares.
    [[ -n ${MORVANE_RECORDED_RELEASE:-} ]] || check_kde "$root" "$folder" "$number"
    rm -rf "${root%/root}"
    log "$suite: $(cd "$folder" && echo morvane_"$release_version"*)"
}

# lintian of the release on the .changes of the source and of the binary
# packages, failing on any error or warning, with nothing suppressed on its
# command line. Without a homepage, the validator's warning that it is
# missing is allowed: the package's tree is validated here with that
# allowed, and debian/morvane.lintian-overrides says why lintian's own run
# of the validator, which reports no more than that it failed, is overridden.
check_packages() {
    local root=$1 folder=$2 suite=$3 source_changes=$4 changes=$5
    local deb=${changes%.changes}.deb
    in_chroot "$root" sh -c "rm -rf /tmp/tree && dpkg-deb -x /build/$deb /tmp/tree &&
        $source_dir/packaging/linux/validate-metainfo.sh appstreamcli /tmp/tree url-homepage-missing" \
        >"$folder/$suite-metainfo.log" 2>&1 || { cat "$folder/$suite-metainfo.log"; fail "$suite: the metainfo does not validate"; }
    log "$suite: appstreamcli validate-tree: $(tail -n 1 "$folder/$suite-metainfo.log")"
    # As a user: lintian warns against running as root.
    in_chroot "$root" HOME=/tmp runuser -u nobody -- lintian -E -I --pedantic --fail-on error,warning --tag-display-limit 0 \
        "/build/$source_changes" "/build/$changes" >"$folder/$suite-lintian.log" 2>&1 ||
        { cat "$folder/$suite-lintian.log"; fail "$suite: lintian on $(basename "$source_changes") and $changes"; }
    log "$suite: lintian -E -I --pedantic on $(basename "$source_changes") and $changes: no error, no warning"
    sed 's/^/  /' "$folder/$suite-lintian.log"
}

# The binary package built from a source package alone on another suite
# (Debian unstable, where Debian builds first), every test run there.
build_from_source_package() {
    local folder=$1 dsc=$2 suite=$3 root name file
    root=$(fresh_build_chroot "$suite" "$folder")
    name=$(basename "$dsc")
    cp "$dsc" "$root/build/"
    for file in $(awk '/^Checksums-Sha256:/ { within = 1; next } /^[^ ]/ { within = 0 } within { print $3 }' "$dsc"); do
        cp "$(dirname "$dsc")/$file" "$root/build/"
    done
    log "$suite: the binary package from $name alone, with $(in_chroot "$root" dpkg-query -W \
        -f '${Package} ${Version}, ' g++ cmake qt6-base-dev | sed 's/, $//')"
    in_chroot "$root" sh -c "cd /build && dpkg-source -x $name $source_dir && cd $source_dir &&
        dpkg-buildpackage -b -us -uc -Jauto" >"$folder/$suite.log" 2>&1 ||
        { tail -n 80 "$folder/$suite.log"; fail "$suite: $name did not build"; }
    grep -E '^[0-9]+% tests passed' "$folder/$suite.log" | sed "s/^/debian: $suite: /"
    check_announcement "$root" "$folder" "$suite"
    cp "$root"/build/*.deb "$root"/build/*.buildinfo "$folder/"
    rm -rf "${root%/root}"
    log "$suite: $(cd "$folder" && echo *.deb)"
}

case $# in
    1) ;;
    3)
        folder=$(realpath -m "$1")
        dsc=$(realpath "$2")
        rm -rf "$folder"
        mkdir -p "$folder"
        build_from_source_package "$folder" "$dsc" "$3"
        exit 0
        ;;
    *) echo "usage: build-packages.sh <folder> [<source package .dsc> <suite>]" >&2; exit 2 ;;
esac
folder=$(realpath -m "$1")
rm -rf "$folder"
mkdir -p "$folder"
upstream_tarball "$folder/morvane_$upstream.orig.tar.xz"
log "upstream tarball: morvane_$upstream.orig.tar.xz"
for number in "${debian_releases[@]}"; do
    build_release "$folder" "$number"
done
