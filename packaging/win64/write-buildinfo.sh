#!/usr/bin/env bash
# The record of what the Windows downloads were built from, in the manner of
# a Debian .buildinfo: the source's commit, the Qt source and its checksum,
# the machine's release and every Debian package of the toolchain with its
# version. A rebuild with the same record gives the same bytes.
#   write-buildinfo.sh <Qt prefix> <download>...
set -euo pipefail
. "$(dirname "$0")/../../tools/failure-report.sh"
qt=$1
shift
. "$qt/qt-source"
# The toolchain: compilers, binutils and runtime, Boost's headers, the build
# tools, the zip's encoder, the installer's, the MSI's and the signatures'
# makers.
packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix-runtime gcc-mingw-w64-base binutils-mingw-w64-x86-64
          mingw-w64-common mingw-w64-x86-64-dev libboost-dev cmake libarchive13 ninja-build advancecomp nsis
          wixl msitools libmsi0 libgcab-1.0-0 faketime libfaketime osslsigncode)
. /etc/os-release
printf 'Format: 1.0\n'
printf 'Source: morvane %s\n' "$(git -C "$(dirname "$0")" log -1 --format='%H (%cI)')"
printf 'Qt-Source: qt6-base %s\n' "$qt_source_version"
printf 'Qt-Source-Dsc-Sha256: %s\n' "$qt_source_dsc_sha256"
printf 'Build-Origin: %s\n' "$PRETTY_NAME"
printf 'Build-Architecture: %s\n' "$(dpkg --print-architecture)"
printf 'Installed-Build-Depends:\n'
dpkg-query -W -f ' ${binary:Package} (= ${Version}),\n' "${packages[@]}" 2>/dev/null | sort | sed '$ s/,$//'
printf 'Checksums-Sha256:\n'
for download in "$@"; do
    printf ' %s %s %s\n' "$(sha256sum <"$download" | cut -d' ' -f1)" "$(stat -c %s "$download")" "$(basename "$download")"
done
