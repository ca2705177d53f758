#!/usr/bin/env bash
# One entry point for building Morvane:
#   ./build.sh run      build and start the program
#   ./build.sh test     build and run every test; with CI=true, the hardening
#                       and the reproducibility check of the downloads too
#   ./build.sh harden   sanitizer build, fuzzers and the Windows stage
#   ./build.sh windows  Morvane for Windows: build, tests under Wine, zip and installer
#   ./build.sh bench    build and run the benchmarks
#   ./build.sh deb      build, run every test and make the Debian package of
#                       the release it runs on (build/morvane_*.deb)
#   ./build.sh release  the four downloads in release/, with SHA256SUMS: the
#                       Debian 12 and 13 packages, the zip and the installer
# Each installs missing Debian packages first. The ordinary build is in
# build/, the hardening builds beside it in build-*/.
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc)
# Files and folders the build makes have the same modes, and the zip's
# local-time dates the same times, for everyone.
umask 022
export TZ=UTC

# Every date that goes into a build is the last commit's, so that the same
# commit gives the same bytes.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]] && git rev-parse --verify -q HEAD >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
fi

# The Release build in build/, with Debian's build flags around CMake's
# Release optimisation where dpkg gives them (hardening included); the
# arguments name more packages to install.
ordinary_build() {
    scripts/install-deps.sh "$@"
    local flags=()
    if command -v dpkg-buildflags >/dev/null 2>&1; then
        local CPPFLAGS CXXFLAGS LDFLAGS
        eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh | grep -E '^export (CPPFLAGS|CXXFLAGS|LDFLAGS)=')"
        flags=(-DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS"
               -DCMAKE_SHARED_LINKER_FLAGS="$LDFLAGS")
    fi
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${flags[@]}" >/dev/null
    cmake --build build
}

# Marks each stage with its start: the clock, and the seconds since the start.
stage() { printf '\n=== %s (%s, at %d s)\n' "$1" "$(date +%T)" "$SECONDS"; }

# The whole test suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer; any report fails its test. The package checks
# belong to the ordinary build.
sanitizer_tests() {
    stage "sanitizer build (ASan + UBSan)"
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DMORVANE_SANITIZE=ON -DMORVANE_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build build-sanitize
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-sanitize --output-on-failure -j "$jobs" --exclude-regex '^package\.'
}

# Each libFuzzer target for a bounded time, from the committed seeds and
# regressions; new inputs go to build-fuzz/corpus, failing ones to
# build-fuzz/artifacts (add them to fuzz/regressions/).
fuzzing() {
    local seconds=${FUZZ_SECONDS:-$([[ ${CI:-} == true ]] && echo 60 || echo 10)}
    stage "fuzzers, ${seconds} s each"
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DMORVANE_BUILD_FUZZERS=ON -DMORVANE_BUILD_WINDOW=OFF -DMORVANE_BUILD_TESTS=OFF \
        -DMORVANE_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build build-fuzz
    # The targets fuzz/CMakeLists.txt lists, as built.
    local fuzzer name
    for fuzzer in build-fuzz/fuzz/*_fuzzer; do
        name=$(basename "$fuzzer" _fuzzer)
        mkdir -p "build-fuzz/corpus/$name" build-fuzz/artifacts
        echo "--- ${name}_fuzzer"
        "$fuzzer" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/${name}-" \
            "build-fuzz/corpus/$name" "fuzz/corpus/$name" "fuzz/regressions/$name" \
            2>"build-fuzz/${name}.log" || { tail -n 40 "build-fuzz/${name}.log"; return 1; }
        grep -E '^stat::(number_of_executed_units|average_exec_per_sec|slowest_unit_time_sec|peak_rss_mb)' \
            "build-fuzz/${name}.log"
    done
}

# Windows paths of host folders, as Wine's Z: drive shows them.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# The whole project cross-compiled with MinGW-w64 against a Qt for Windows
# built from Debian's source (cached outside the checkout), in
# build-windows/; prints where that Qt is.
windows_build() {
    stage "Qt for Windows (built once, then cached)" >&2
    local qt_cache
    qt_cache=$(scripts/windows-qt.sh)
    echo "$qt_cache" >&2

    stage "Windows build (MinGW-w64)" >&2
    # Boost is header-only: give the cross compiler Debian's headers alone.
    mkdir -p build-windows/host-boost
    ln -sfn /usr/include/boost build-windows/host-boost/boost
    # The packages name Qt's plugin targets (the windows platform, the style),
    # which Qt defines only with QT_SKIP_AUTO_PLUGIN_INCLUSION off; a Qt built
    # from its own source has it on by default.
    cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DMORVANE_WINDOWS_QT="$qt_cache/windows" \
        -DQT_HOST_PATH="$qt_cache/host" -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF \
        -DBoost_INCLUDE_DIR="$PWD/build-windows/host-boost" \
        -DMORVANE_BUILD_BENCHMARKS=OFF -DMORVANE_PORTABLE_ONLY=ON \
        -DMORVANE_GTEST_SOURCE_DIR=/usr/src/googletest >/dev/null
    cmake --build build-windows >&2
    echo "$qt_cache/windows"
}

# The Windows build, every test run under Wine, the window's on the
# offscreen and on the real windows platform; then the zip and the
# installer, and a smoke test of both.
windows_stage() {
    local qt
    qt=$(windows_build)

    stage "Windows tests under Wine"
    local runtime
    runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
    (
        . scripts/wine-prefix.sh
        export WINEPREFIX="$PWD/build-windows/wine"
        export WINEPATH="$(windows_path "$qt/bin");$(windows_path "$runtime");$(windows_path /usr/x86_64-w64-mingw32/lib)"
        prepare_wine_prefix
        # Wine's own desktop: its windows activate, and close at once, with no
        # window manager on the virtual display.
        "$wine" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
        "$wine" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
        xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir build-windows --output-on-failure
    )
    # What each program ran: a pass under Wine must not be an empty run.
    awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 }
         /^Totals: |^\[  PASSED  \]| inputs replayed$/ { print "  " name ": " $0 }' \
        build-windows/Testing/Temporary/LastTest.log

    windows_packages
    stage "Windows smoke test (fresh Wine prefix, no host drive)"
    xvfb-run -a -s "-screen 0 1024x768x24" scripts/windows-smoke-test.sh build-windows/release-facts.sh \
        build-windows/Morvane-*-win64.zip build-windows/Morvane-*-win64-setup.exe
}

# The zip and the installer from build-windows/, signed where a certificate
# is given.
windows_packages() {
    stage "Windows packages"
    if [[ ${CI:-} == true && -z ${MORVANE_SIGN_CERT:-}${MORVANE_SIGN_PKCS12:-} ]]; then
        # A throwaway certificate: CI signs and verifies as a release does.
        local signing="$PWD/build-windows/signing"
        mkdir -p "$signing"
        openssl req -x509 -newkey rsa:3072 -nodes -days 2 -subj "/CN=Morvane CI test signing" \
            -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=critical,digitalSignature" \
            -keyout "$signing/key.pem" -out "$signing/cert.pem" 2>/dev/null
        export MORVANE_SIGN_CERT="$signing/cert.pem" MORVANE_SIGN_KEY="$signing/key.pem"
        echo "signing with a throwaway certificate (CN=Morvane CI test signing)"
    elif [[ -z ${MORVANE_SIGN_CERT:-}${MORVANE_SIGN_PKCS12:-} ]]; then
        echo "no code-signing certificate given (MORVANE_SIGN_CERT or MORVANE_SIGN_PKCS12): the downloads are unsigned"
    fi
    # What was signed, and the whole log where packaging fails.
    (cd build-windows && cpack -G ZIP && cpack -G NSIS) >build-windows/cpack.log 2>&1 ||
        { cat build-windows/cpack.log; return 1; }
    grep -E '^signed ' build-windows/cpack.log || true
    ls -l build-windows/Morvane-*-win64.zip build-windows/Morvane-*-win64-setup.exe
}

# The Debian package of the release the build runs on, from build/.
debian_package() { (cd build && cpack -G DEB) >/dev/null; }

# Morvane's package for Debian 13, built natively on its Qt 6.8 in a clean
# trixie chroot: made by mmdebstrap once, cached outside the checkout, and
# unpacked afresh into build-trixie/root. There ./build.sh deb builds the
# checkout's files as root, runs every test, that release's package checks
# included, and makes the package, which lands in build-trixie/.
trixie_package() {
    stage "Debian 13 package: built and tested in a clean trixie chroot"
    local image root=build-trixie/root
    image=$(scripts/debian-chroot.sh image trixie build)
    rm -rf build-trixie
    mkdir -p "$root"
    tar -C "$root" -xf "$image"
    mkdir "$root/src"
    # The checkout's files as they are, without its builds.
    git ls-files -z --cached --others --exclude-standard |
        tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -C "$root/src" -xf -
    scripts/debian-chroot.sh run "$root" ${SOURCE_DATE_EPOCH:+SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH} \
        /src/build.sh deb >build-trixie/build.log 2>&1 || { tail -n 80 build-trixie/build.log; return 1; }
    grep -E '^[0-9]+% tests passed' build-trixie/build.log
    # Announcements need Qt 6.8: here that test must run, not be skipped.
    scripts/debian-chroot.sh run "$root" QT_QPA_PLATFORM=offscreen /src/build/tests/form1_tests \
        resultIsAnnouncedToScreenReaders >build-trixie/announcement.log 2>&1 || true
    grep -E '^PASS .*resultIsAnnouncedToScreenReaders' build-trixie/announcement.log ||
        { cat build-trixie/announcement.log; return 1; }
    mv "$root"/src/build/morvane_*.deb build-trixie/
    rm -rf "$root"
    ls -l build-trixie/morvane_*.deb
}

# The four downloads in release/ beside their SHA-256 sums: the Debian 12
# package from build/ (releases are made on Debian 12), the Debian 13 one
# from its chroot, the zip and the installer from build-windows/.
release_downloads() {
    stage "Debian 12 package"
    debian_package
    ls build/morvane_*~deb12u1_amd64.deb 2>/dev/null ||
        { echo "releases are made on Debian 12: build/ has no Debian 12 package" >&2; return 1; }
    trixie_package
    windows_build >/dev/null
    windows_packages
    rm -rf release
    mkdir release
    cp build/morvane_*~deb12u1_amd64.deb build-trixie/morvane_*~deb13u1_amd64.deb \
        build-windows/Morvane-*-win64.zip build-windows/Morvane-*-win64-setup.exe release/
    (cd release && sha256sum -- * >SHA256SUMS && cat SHA256SUMS)
}

# A copy of a program without its signature (an unsigned one as it is).
unsigned_copy() { osslsigncode remove-signature -in "$1" -out "$2" >/dev/null 2>&1 || cp "$1" "$2"; }

# Builds the downloads a second time, from a second clone in a folder of
# another name and depth, under another umask, time zone and locale (the Qt
# cache is shared), and compares them byte for byte with these; signed
# programs are compared with their signatures taken off. Shows diffoscope's
# report of any that differ.
reproducibility_check() {
    release_downloads
    stage "reproducible downloads: a second build in another folder"
    local second="$PWD/build-repro/another/clone"
    rm -rf build-repro
    git clone -q . "$second"
    local started=$SECONDS
    (cd "$second" && umask 0002 && TZ=Pacific/Auckland LC_ALL=C ./build.sh release >../release.log 2>&1) ||
        { tail -n 40 build-repro/another/release.log; return 1; }
    echo "second build and packaging: $((SECONDS - started)) s"
    local file differ=0
    for file in release/*; do
        local name=${file#release/} ours=$file theirs="$second/$file"
        if [[ $name == *.exe ]]; then
            ours="build-repro/ours-$name" theirs="build-repro/theirs-$name"
            unsigned_copy "$file" "$ours"
            unsigned_copy "$second/$file" "$theirs"
        fi
        if cmp -s "$ours" "$theirs"; then
            echo "  same: $name"
        else
            echo "  DIFFERENT: $name"
            diffoscope --text - "$ours" "$theirs" | head -n 200 || true
            differ=1
        fi
    done
    return "$differ"
}

harden() {
    scripts/install-deps.sh hardening
    sanitizer_tests
    fuzzing
    windows_stage
    stage "hardening passed"
}

case "${1:-}" in
    run)
        ordinary_build
        exec build/window/Morvane
        ;;
    test)
        ordinary_build test
        ctest --test-dir build --output-on-failure -j "$jobs"
        if [[ ${CI:-} == true ]]; then
            harden
            reproducibility_check
            stage "Debian packages: installed and tried in clean chroots of their releases"
            scripts/debian-smoke-test.sh build/release-facts.sh release/morvane_*.deb
            stage "all passed"
        fi
        ;;
    harden)
        ordinary_build test
        harden
        ;;
    windows)
        scripts/install-deps.sh windows
        windows_stage
        ;;
    deb)
        ordinary_build test
        ctest --test-dir build --output-on-failure -j "$jobs"
        debian_package
        ls build/morvane_*.deb
        ;;
    release)
        ordinary_build test
        scripts/install-deps.sh windows debian
        release_downloads
        ;;
    bench)
        ordinary_build
        exec build/bench/fraction_search_bench "${@:2}"
        ;;
    *)
        echo "usage: ./build.sh run|test|harden|windows|bench|deb|release" >&2
        exit 2
        ;;
esac
