#!/usr/bin/env bash
# Builds qtbase for 64-bit Windows with MinGW-w64 from Debian's own source
# package, at the upstream version of the host's Qt tools, and prints the
# folder it is installed in. The build is cached outside the checkout, keyed
# by the version and the configure options, and reused when present.
#
# The source comes through a deb-src list kept in this script's cache folder,
# so the system's package sources stay untouched; apt checks the source
# package's signature, and dpkg-source applies Debian's patches on unpacking.
set -euo pipefail

toolchain="$(cd "$(dirname "$0")/.." && pwd)/cmake/mingw-w64-x86_64.cmake"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/morvane/qt-windows"
host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake

# The host's Qt tools (moc, rcc, uic) must be of the same version as the
# libraries they generate code for.
qt_version=$(/usr/lib/qt6/bin/qtpaths6 --qt-version 2>/dev/null || true)
[[ -n $qt_version ]] || { echo "windows-qt: no host Qt 6 tools (qtpaths6) found" >&2; exit 1; }

options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_opengl=OFF
    -DINPUT_opengl=no
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_vulkan=OFF
    # Debian's source has no src/3rdparty/wintab.
    -DFEATURE_tabletevent=OFF
    # Turning direct2d off breaks the link of qwindows.dll in 6.4.
    -DFEATURE_direct2d1_1=OFF
    # Bundled libraries only: nothing from the MinGW sysroot to ship beside Qt.
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_md4c=OFF
)
key="qtbase-$qt_version-mingw-w64-$(printf '%s\n' "${options[@]}" | sha1sum | cut -c1-12)"
prefix="$cache/$key"

if [[ -f $prefix/.complete ]]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [[ -f $prefix/.complete ]]; then echo "$prefix"; exit 0; fi

log() { printf 'windows-qt: %s\n' "$*" >&2; }
work="$cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/archives/partial" "$work/src"

# Debian's sources for the release this machine runs.
. /etc/os-release
cat >"$work/apt/sources.list.d/debian-src.sources" <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $VERSION_CODENAME $VERSION_CODENAME-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: $VERSION_CODENAME-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
apt_options=(
    -o Dir::Etc::SourceList=/dev/null
    -o Dir::Etc::SourceParts="$work/apt/sources.list.d"
    -o Dir::State::Lists="$work/apt/lists"
    -o Dir::Cache="$work/apt"
    -o Dir::Cache::archives="$work/apt/archives"
    -o APT::Sandbox::User="$(id -un)"
    -qq
)
log "fetching Debian's qt6-base source for Qt $qt_version"
apt-get "${apt_options[@]}" update >&2
(cd "$work/src" && apt-get "${apt_options[@]}" source --only-source "qt6-base" >&2)

source_dir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
[[ -n $source_dir ]] || { log "no qt6-base source unpacked"; exit 1; }
source_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
[[ $source_version == "$qt_version"+* ]] || {
    log "Debian's source is $source_version, the host's Qt is $qt_version"; exit 1; }
log "source $source_version, with Debian's patches: $(grep -c '^[^#]' "$source_dir/debian/patches/series" || true)"

# What a program that ships this Qt must state: its licence, and where its
# source is.
mkdir -p "$prefix/licenses"
cp "$source_dir/LICENSES/LGPL-3.0-only.txt" "$source_dir/LICENSES/GPL-3.0-only.txt" "$prefix/licenses/"
cp "$source_dir/debian/copyright" "$prefix/licenses/debian-copyright.txt"
cat >"$prefix/licenses/SOURCE.txt" <<EOF
Qt $qt_version (qtbase: Qt Core, Qt GUI, Qt Widgets and their Windows plugins)
is used under the GNU Lesser General Public License, version 3
(LGPL-3.0-only.txt, with the GNU GPL it adds to in GPL-3.0-only.txt).
The copyright and licence of each of its parts is in debian-copyright.txt.

These libraries were built with MinGW-w64 from Debian's source package
qt6-base, version $source_version, with the patches Debian applies to it:
$(sed -n 's/^\([^#].*\)/  \1/p' "$source_dir/debian/patches/series")
That source can be had from Debian:
  apt-get source qt6-base=$source_version
  https://snapshot.debian.org/package/qt6-base/$source_version/
The options it was configured with are in Morvane's source, in
scripts/windows-qt.sh.
EOF

# About 0.8 GB for the largest compile: cap the jobs by memory as well.
memory_kb=$(sed -n 's/^MemAvailable: *\([0-9]*\) kB/\1/p' /proc/meminfo)
jobs=$(nproc)
(( memory_kb / 1000000 < jobs )) && jobs=$(( memory_kb / 1000000 > 1 ? memory_kb / 1000000 : 1 ))

log "configuring"
cmake -S "$source_dir" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
    "${options[@]}" >"$work/configure.log" 2>&1 || { tail -n 60 "$work/configure.log" >&2; exit 1; }
log "building with $jobs jobs"
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 || { tail -n 60 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" >"$work/install.log" 2>&1 || { tail -n 60 "$work/install.log" >&2; exit 1; }

touch "$prefix/.complete"
rm -rf "$work"
log "installed in $prefix"
echo "$prefix"
