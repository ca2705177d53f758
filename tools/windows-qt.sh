#!/usr/bin/env bash
# Builds qtbase for 64-bit Windows with MinGW-w64 from Debian 13's source
# package, as static libraries (Morvane.exe carries Qt, its plugins and the
# compiler's runtime in itself), and prints the folder it is cached in: windows/ holds the Qt for
# Windows, host/usr the Linux tools of the same version (moc, rcc, uic...)
# that a cross build needs, Debian 13's own build of that source. The build
# is cached outside the checkout, keyed by what makes it (this script, its
# configuration in windows-qt-features.cmake, the toolchain file and the
# cross compilers' versions), and reused when present.
#
# The sources and packages come through an apt configuration kept in this
# script's cache folder, so the system's package sources stay untouched; apt
# checks their signatures, and dpkg-source applies Debian's patches on
# unpacking.
set -euo pipefail
. "$(dirname "$0")/failure-report.sh"
log() { printf 'windows-qt: %s\n' "$*" >&2; }

toolchain="$(cd "$(dirname "$0")/.." && pwd)/cmake/mingw-w64-x86_64.cmake"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/morvane/qt-windows"

# Qt 6.8 LTS as Debian 13 (trixie) carries it: this upload of its source,
# with Debian's patches and security fixes, checked by its .dsc's checksum.
# A newer upload is taken by changing these two lines, which builds Qt anew.
qt_source_version=6.8.2+dfsg-9+deb13u2
qt_source_dsc_sha256=fd3d4e1ad5bb96dbdaf212f9edabf4dfc08b4f39b321e9325e9b5ab83826f1f8
qt_version=${qt_source_version%%+*}
suite=trixie

# The Linux tools: Debian's binary packages of the same source, for the
# tools (qt6-base-dev-tools, with qmake6 and qmake6-bin, which its CMake
# files name) and their CMake files (qt6-base-dev, alone); with the
# libraries they run on, from the same suite.
host_packages=(qt6-base-dev-tools qmake6 qmake6-bin qt6-base-dev)

# The Qt for Windows' configuration, each group with its reasons.
features="$(cd "$(dirname "$0")" && pwd)/windows-qt-features.cmake"
# The cross compilers and the Windows headers and libraries it is built with.
cross_packages=(gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev)
# The UI Automation headers taken from the suite's MinGW-w64 (see below).
uia_headers=(uiautomation.h uiautomationclient.h uiautomationcore.h uiautomationcoreapi.h)
# Where the shipped note says the options are, in this source.
recipe=tools/windows-qt-features.cmake
# Built anew whenever anything that makes it changes: this script, the
# configuration, the toolchain file, or an upload of the cross compilers.
cross_versions=$(dpkg-query -W -f '${Package} ${Version}\n' "${cross_packages[@]}") || {
    log "the cross compilers are not installed (${cross_packages[*]}): ./build.sh windows installs them"; exit 1; }
key="qtbase-$qt_version-mingw-w64-$( { cat "$0" "$features" "$toolchain"; echo "$cross_versions"; } | sha1sum | cut -c1-12)"
prefix="$cache/$key"

if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [[ -f $prefix/.complete ]]; then echo "$prefix"; exit 0; fi

work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/archives/partial" "$work/src" "$work/host-debs"

# The suite's sources, and its packages for the MinGW-w64 headers.
cat >"$work/apt/sources.list.d/debian.sources" <<EOF
Types: deb deb-src
URIs: http://deb.debian.org/debian
Suites: $suite $suite-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb deb-src
URIs: http://deb.debian.org/debian-security
Suites: $suite-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
apt_options=(
    -o Dir::Etc::SourceList=/dev/null
    -o Dir::Etc::SourceParts="$work/apt/sources.list.d"
    -o Dir::Etc::Preferences=/dev/null
    -o Dir::Etc::PreferencesParts=/dev/null
    -o Dir::State::Lists="$work/apt/lists"
    -o Dir::State::status=/dev/null
    -o Dir::Cache="$work/apt"
    -o Dir::Cache::archives="$work/apt/archives"
    -o APT::Sandbox::User="$(id -un)"
    -qq
)
log "fetching Debian's qt6-base source $qt_source_version ($suite) and its MinGW-w64 headers"
apt-get "${apt_options[@]}" update >&2
(cd "$work/src" && apt-get "${apt_options[@]}" source --only-source "qt6-base=$qt_source_version" >&2) || {
    log "Debian's archive has no qt6-base $qt_source_version any more (snapshot.debian.org keeps it):"
    log "take the upload it has now: $(apt-cache "${apt_options[@]}" showsrc qt6-base | sed -n 's/^Version: //p' | tr '\n' ' ')"
    exit 1
}
dsc="$work/src/qt6-base_${qt_source_version#*:}.dsc"
[[ $(sha256sum <"$dsc" | cut -d' ' -f1) == "$qt_source_dsc_sha256" ]] || {
    log "qt6-base_$qt_source_version.dsc is not the one recorded (SHA-256 $qt_source_dsc_sha256)"; exit 1; }
(cd "$work" && apt-get "${apt_options[@]}" download mingw-w64-common >&2)

source_dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
[[ -n $source_dir ]] || { log "no qt6-base source unpacked"; exit 1; }
source_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
[[ $source_version == "$qt_source_version" ]] || {
    log "the source unpacked is $source_version, not $qt_source_version"; exit 1; }
log "source $source_version, with Debian's patches: $(grep -c '^[^#]' "$source_dir/debian/patches/series" || true)"

# The host tools, of exactly the source's version, with the libraries they
# need (less shared-mime-info, data for programs that open files), unpacked
# into host/. Debian 13's loader and libraries start them, so that they run
# where the system's C library is older: each tool in host/usr/lib/qt6 is
# moved to <tool>.bin and started by a script under its own name.
log "host: Debian's tools of $source_version"
host_libraries=$(apt-cache "${apt_options[@]}" depends --recurse --no-recommends --no-suggests --no-conflicts \
    --no-breaks --no-replaces --no-enhances "qt6-base-dev-tools=$source_version" |
    grep -v -e '^ ' -e '^<' -e '^qt6-base-dev-tools$' -e '^shared-mime-info$' | sort -u)
# shellcheck disable=SC2086
(cd "$work/host-debs" && apt-get "${apt_options[@]}" download $host_libraries \
    "${host_packages[@]/%/=$source_version}" >&2)
host="$prefix/host"
mkdir -p "$host"
for deb in "$work/host-debs"/*.deb; do dpkg-deb -x "$deb" "$host"; done
loader=/usr/lib64/ld-linux-x86-64.so.2
[[ -x $host$loader ]] || { log "no $loader in Debian's libc6"; exit 1; }
while IFS= read -r -d '' tool; do
    [[ $(head -c 4 "$tool") == $'\x7fELF' ]] || continue
    mv "$tool" "$tool.bin"
    cat >"$tool" <<EOF
#!/bin/sh
# Debian's build of this tool, started by Debian's loader with its libraries.
host=\$(cd "\$(dirname "\$0")/../../../.." && pwd)
exec "\$host$loader" --library-path "\$host/usr/lib/x86_64-linux-gnu" "\$0.bin" "\$@"
EOF
    chmod 755 "$tool"
done < <(find "$host/usr/lib/qt6/bin" "$host/usr/lib/qt6/libexec" -type f -print0)
"$host/usr/lib/qt6/libexec/moc" --version >&2

# Debian 12's mingw-w64 10 has incomplete UI Automation headers, which Qt's
# windows plugin uses for accessibility; the suite's are complete. Only
# headers: Qt loads the Uia* functions at run time.
headers_deb=$(ls "$work"/mingw-w64-common_*_all.deb)
headers_version=$(dpkg-deb -f "$headers_deb" Version)
mkdir -p "$work/headers-deb" "$work/uia-include"
dpkg-deb -x "$headers_deb" "$work/headers-deb"
for header in "${uia_headers[@]}"; do
    cp "$work/headers-deb/usr/share/mingw-w64/include/$header" "$work/uia-include/"
done

# The build sees its files under fixed names, whichever folder the cache is
# in, and carries the source's own date: the same bytes from every cache.
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Timestamp)
path_maps="-ffile-prefix-map=$source_dir=/usr/src/qt6-base -ffile-prefix-map=$work=/build/qt"

# About 0.8 GB for the largest compile: cap the jobs by memory as well.
memory_kb=$(sed -n 's/^MemAvailable: *\([0-9]*\) kB/\1/p' /proc/meminfo)
jobs=$(nproc)
(( memory_kb / 1000000 < jobs )) && jobs=$(( memory_kb / 1000000 > 1 ? memory_kb / 1000000 : 1 ))

# Configures, builds and installs qtbase; the install prefix is fixed (the
# files go to $prefix/<name> through DESTDIR), since Qt records it.
build_qt() {
    local name=$1; shift
    local started=$SECONDS
    log "$name: configuring"
    cmake -S "$source_dir" -B "$work/build-$name" -G Ninja \
        -DCMAKE_INSTALL_PREFIX="/qt-$name" "$@" >"$work/configure-$name.log" 2>&1 ||
        { tail -n 60 "$work/configure-$name.log" >&2; exit 1; }
    log "$name: building with $jobs jobs"
    cmake --build "$work/build-$name" --parallel "$jobs" >"$work/build-$name.log" 2>&1 ||
        { grep -m 20 -B 5 -A 20 'error' "$work/build-$name.log" >&2 || tail -n 60 "$work/build-$name.log" >&2; exit 1; }
    DESTDIR="$work/install-$name" cmake --install "$work/build-$name" >"$work/install-$name.log" 2>&1 ||
        { tail -n 60 "$work/install-$name.log" >&2; exit 1; }
    mkdir -p "$prefix"
    mv "$work/install-$name/qt-$name" "$prefix/$name"
    log "$name: built in $(( SECONDS - started )) s"
}

build_qt windows -C "$features" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH="$host/usr" -DQT_HOST_PATH_CMAKE_DIR="$host/usr/lib/x86_64-linux-gnu/cmake" \
    -DCMAKE_C_FLAGS="$path_maps -isystem $work/uia-include" \
    -DCMAKE_CXX_FLAGS="$path_maps -isystem $work/uia-include"

# What a program that ships this Qt must state: its licence, and where its
# source is.
licenses="$prefix/windows/licenses"
mkdir -p "$licenses"
cp "$source_dir/LICENSES/LGPL-3.0-only.txt" "$source_dir/LICENSES/GPL-3.0-only.txt" "$licenses/"
cp "$source_dir/debian/copyright" "$licenses/debian-copyright.txt"
cat >"$licenses/SOURCE.txt" <<EOF
Qt $qt_version (qtbase: Qt Core, Qt GUI, Qt Widgets and their Windows plugins)
is used under the GNU Lesser General Public License, version 3
(LGPL-3.0-only.txt, with the GNU GPL it adds to in GPL-3.0-only.txt).
The copyright and licence of each of its parts is in debian-copyright.txt.

These libraries were built with MinGW-w64 from Debian's source package
qt6-base, version $source_version (Debian $suite), with the patches Debian
applies to it:
$(sed -n 's/^\([^#].*\)/  \1/p' "$source_dir/debian/patches/series")
That source can be had from Debian:
  apt-get source qt6-base=$source_version
  https://snapshot.debian.org/package/qt6-base/$source_version/
The options it was configured with are in Morvane's source, in
$recipe.

The Linux tools of that build (moc, rcc, uic and the others) were Debian's
own build of the same source, from its binary packages
$(printf '%s ' "${host_packages[@]}")(version $source_version).

To build them, the UI Automation headers $(printf '%s ' "${uia_headers[@]}")
were taken from Debian's mingw-w64-common, version $headers_version
(Debian $suite), in place of the older ones of the build machine. They
are part of the build only; nothing of them is shipped.
EOF

# The source it was built from, for the downloads' build record.
printf 'qt_source_version=%s\nqt_source_dsc_sha256=%s\n' "$qt_source_version" "$qt_source_dsc_sha256" >"$prefix/qt-source"
touch "$prefix/.complete"
rm -rf "$work"
log "installed in $prefix"
echo "$prefix"
