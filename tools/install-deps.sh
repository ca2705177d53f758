#!/usr/bin/env bash
# Installs the Debian packages the build needs, if any is missing; and those
# of each group named: "test", the displays the program is started on and
# what the desktops the window test runs on bring; "fuzz", clang and its
# runtime; "windows", the Windows stage; "debian", the clean chroots of
# Debian's releases; "release", the comparison of two builds of the
# downloads; "ports", the cross compilers for the other architectures the
# core is tested on, and qemu-user to run their programs.
# Quick when everything is there: it only asks dpkg.
set -euo pipefail
. "$(dirname "$0")/failure-report.sh"

# The build's: the source package's Build-Depends, but debhelper, which
# only the .deb's build in a chroot uses (it installs them with apt-get
# build-dep), and what a build here adds: Ninja, the compiler, the
# benchmarks' library.
control="$(dirname "$0")/../packaging/debian/debian/control"
mapfile -t packages <<<"$(sed -n '/^Build-Depends:/,/^[^ ]/{ s/^Build-Depends://; /^[^ ]/d; p; }' "$control" |
    tr ',' '\n' | sed 's/[|(<[].*//; s/[[:space:]]//g' | grep -v -x -e '' -e 'debhelper-compat')"
packages+=(ninja-build g++ libbenchmark-dev)
# The Windows stage: MinGW-w64, the tools that fetch and build Debian's Qt
# source, Wine with a virtual display, NSIS, the zip's encoder, the MSI's
# makers (wixl, msitools), and what the checks and signatures use.
windows_packages=(
    g++-mingw-w64-x86-64 googletest
    dpkg-dev xz-utils
    wine64 fonts-wine fontconfig xvfb xdotool xclip
    nsis advancecomp wixl msitools faketime osslsigncode openssl
    python3 python3-pefile
)
# Comparing two builds of a download, the signatures of a release taken from it.
release_packages=(diffoscope-minimal p7zip-full)
for group in "$@"; do
    case $group in
        # The displays the program is started on (Wayland, X11); the accessibility bus a screen reader asks it on;
        # the fonts of GNOME's and KDE's desktops, Qt's gtk3 platform theme
        # and qt6ct, and the C library's locale sources.
        test) packages+=(weston qt6-wayland xvfb x11-utils xdotool xclip
                         at-spi2-core dbus-daemon libglib2.0-bin python3-gi
                         fonts-noto-core fonts-cantarell qt6-gtk-platformtheme qt6ct locales) ;;
        # clang's runtime (the sanitizers, libFuzzer) of the release's clang.
        fuzz) packages+=(clang libclang-rt-dev) ;;
        windows) packages+=("${windows_packages[@]}") ;;
        # mmdebstrap makes the chroots, and mount mounts what they run with;
        # the changelog is read with dpkg-dev.
        debian) packages+=(mmdebstrap mount dpkg-dev xz-utils) ;;
        release) packages+=("${release_packages[@]}") ;;
        ports)
            . "$(dirname "$0")/../packaging/debian/releases.sh"
            packages+=(dpkg-dev googletest qemu-user)
            for architecture in "${debian_ported_architectures[@]}"; do
                packages+=("g++-$(dpkg-architecture -a"$architecture" -qDEB_HOST_GNU_TYPE 2>/dev/null)")
            done ;;
        *) echo "install-deps: unknown group $group" >&2; exit 2 ;;
    esac
done

if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
    echo "install-deps: not a Debian system; make sure these are installed: ${packages[*]}" >&2
    exit 0
fi

missing=()
for package in "${packages[@]}"; do
    if [[ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ]]; then
        missing+=("$package")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "install-deps: missing ${missing[*]}; run as root or install sudo" >&2
    exit 1
fi

# A line for each step; apt's own output shown only where a step fails.
# Through sudo too, which keeps no variable of the caller's.
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
echo "install-deps: updating the package lists"
quietly "${apt[@]}" update
echo "install-deps: installing ${missing[*]}"
quietly "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
