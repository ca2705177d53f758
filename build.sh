#!/usr/bin/env bash
# Morvane's build, in named stages: the table below, which
# "./build.sh help" prints. Each installs the Debian packages it needs first
# (tools/install-deps.sh); most build through a preset of CMakePresets.json
# in a folder of their own (docs/building.md says which do not).
set -euo pipefail
cd "$(dirname "$0")"
. tools/failure-report.sh

# The stages, each with its arguments, the groups of Debian packages it
# needs beside the build's (tools/install-deps.sh, which installs them
# before it runs; ci's are those of its stages) and what it does, in the
# order their functions (stage_<name>) come below.
stages=(
    "run|||build (build/) and start the program"
    "test||test|build and run every test"
    "bench|[args]||build and run the benchmarks"
    "sanitize||test|every test again, with ASan and UBSan (build-sanitize/)"
    "fuzz|[seconds]|fuzz|each fuzzer for that long, 10 s unless given (build-fuzz/)"
    "ports||ports|the numeric core and its tests on Debian's other architectures, under qemu-user (build-<arch>/)"
    "windows||windows|Morvane for Windows: build, tests under Wine, the zip, the installer and the MSI, their smoke tests (build-windows/)"
    "debian||debian|the Debian source and binary packages of each release, built in clean chroots (build-debian/)"
    "unstable||debian|the newest release's source package in release/ built on Debian unstable (build-unstable/)"
    "release||windows debian|the downloads in release/, with SHA256SUMS"
    "rebuild|<folder>|windows debian release|a release rebuilt from what it records, every file compared with its own (build-rebuild/)"
    "reproducible||windows debian release|the release, then rebuilt from its record by a second clone and compared (build-repro/)"
    "rebuild-elsewhere||release|that second half alone, for the release in release/"
    "debian-smoke||debian|the .debs in release/ installed and tried in clean chroots of their releases"
    "readme-commands||test debian|the README's two commands run by a user with sudo in a clean chroot of each Debian release"
    "ci|||what CI runs after the tests: sanitize, fuzz for 60 s, windows signed with a throwaway certificate, release, debian-smoke and readme-commands; beside them ports, rebuild-elsewhere and unstable"
)
# What ci runs, in order: a stage behind & runs beside the others, niced,
# from there on, its log in build-chroots/. The rebuild and unstable run
# while the Debian smoke test and the README's commands mostly wait for the
# archive (beside the Windows tests, a build's disk writes slow Wine down
# until its tests time out).
ci_stages=("&ports" sanitize "fuzz 60" windows release "&rebuild-elsewhere" "&unstable" debian-smoke readme-commands)
usage() {
    local entry name arguments
    echo "usage: ./build.sh <stage> [arguments], the stages:"
    for entry in "${stages[@]}"; do
        IFS='|' read -r name arguments _ _ <<<"$entry"
        printf '  %s\n' "$name${arguments:+ $arguments}"
        printf '%s\n' "${entry##*|}" | fold -s -w 66 | sed 's/ *$//; s/^/        /'
    done
}

jobs=$(nproc)
# Files and folders the build makes have the same modes, and the zip's
# local-time dates the same times, for everyone.
umask 022
export TZ=UTC
# The build's scripts and tests read text in one locale, whoever runs them
# (in Turkish, [A-Z] has no I); the program itself starts in the caller's.
if [[ ${1:-} != run ]]; then
    export LC_ALL=C.UTF-8
    unset LANGUAGE
fi

# Every date that goes into a build is the last commit's, so that the same
# commit gives the same bytes.
if [[ -z ${SOURCE_DATE_EPOCH:-} ]] && git rev-parse --verify -q HEAD >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
fi

# Marks each stage with its start: the clock, and the seconds since the start.
stage() { printf '\n=== %s (%s, at %d s)\n' "$1" "$(date +%T)" "$SECONDS"; }

# Configures a preset, showing CMake's warnings but not its progress.
configure() {
    local log status=0
    log=$(mktemp)
    cmake --preset "$@" >"$log" 2>&1 || status=$?
    grep -v -E '^-- |^$|^Preset (CMake|environment) variables:|^  [A-Za-z_]+[:=]' "$log" || true
    rm -f "$log"
    return "$status"
}

# The lines of a CTest log that match a pattern, each behind the name of the
# test that printed it: what each program ran, so that no pass is an empty run.
test_lines() {
    pattern=$2 awk '/^[0-9]+\/[0-9]+ Testing: / { name = $3 } $0 ~ ENVIRON["pattern"] { print "  " name ": " $0 }' "$1"
}

# The Release build in build/.
ordinary_build() {
    configure release
    cmake --build --preset release
}

# The whole project cross-compiled with MinGW-w64 against a Qt for Windows
# built from Debian's source (cached outside the checkout), in
# build-windows/.
windows_build() {
    stage "Qt for Windows (built once, then cached)"
    MORVANE_QT_PREFIX=$(tools/windows-qt.sh)
    export MORVANE_QT_PREFIX
    echo "$MORVANE_QT_PREFIX"

    stage "Windows build (MinGW-w64)"
    # A folder configured against another Qt (of an earlier key) keeps
    # finding that one: it is configured afresh.
    local fresh=()
    [[ ! -f build-windows/CMakeCache.txt ]] ||
        grep -q "^Qt6_DIR:PATH=$MORVANE_QT_PREFIX/" build-windows/CMakeCache.txt || fresh=(--fresh)
    configure windows "${fresh[@]}"
    cmake --build --preset windows
}

# Every test run under Wine (in build-windows/wine), the window's on the
# offscreen and on the real windows platform.
windows_tests() {
    stage "Windows tests under Wine"
    tests/drive/on_x_display.sh ctest --preset windows
    test_lines build-windows/Testing/Temporary/LastTest.log '^Totals: |^\[  PASSED  \]| inputs replayed$'
}

# The Windows downloads' paths in a folder, as build-windows/'s release
# facts name them, in the order they are made.
windows_downloads() {
    (
        . build-windows/release-facts.sh
        for kind in $(release_windows_kinds); do printf '%s/%s\n' "$1" "$(release_windows_file "$kind")"; done
    )
}

# The Windows downloads from build-windows/, each by its CPack generator,
# signed where a certificate is given.
windows_packages() {
    stage "Windows packages"
    if [[ -n ${MORVANE_RELEASE_SIGNATURES:-} ]]; then
        echo "signing with the signatures of the release rebuilt, where they fit"
    elif [[ -z ${MORVANE_SIGN_CERT:-}${MORVANE_SIGN_PKCS12:-} ]]; then
        echo "no code-signing certificate given (MORVANE_SIGN_CERT or MORVANE_SIGN_PKCS12): the downloads are unsigned"
    fi
    # What was signed, and the whole log where packaging fails.
    (
        cd build-windows
        . ./release-facts.sh
        for kind in $(release_windows_kinds); do cpack -G "$(release_windows_generator "$kind")" || exit; done
    ) >build-windows/cpack.log 2>&1 || { cat build-windows/cpack.log; return 1; }
    grep -E '^signed |^sign\.sh: ' build-windows/cpack.log || true
    local downloads
    mapfile -t downloads < <(windows_downloads build-windows)
    ls -l "${downloads[@]}"
}

# A throwaway certificate, so that CI signs and verifies as a release does.
throwaway_signing_certificate() {
    local signing="$PWD/build-windows/signing"
    mkdir -p "$signing"
    openssl req -x509 -newkey rsa:3072 -nodes -days 2 -subj "/CN=Morvane CI test signing" \
        -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=critical,digitalSignature" \
        -keyout "$signing/key.pem" -out "$signing/cert.pem" 2>/dev/null
    export MORVANE_SIGN_CERT="$signing/cert.pem" MORVANE_SIGN_KEY="$signing/key.pem"
    unset MORVANE_SIGN_PKCS12
    echo "signing with a throwaway certificate (CN=Morvane CI test signing)"
}

# The Debian chroots, made while other stages run: mmdebstrap mostly waits
# for the archive and dpkg. A stage that needs one waits for it.
chroots_in_background() {
    mkdir -p build-chroots
    (
        . packaging/debian/releases.sh
        for number in "${debian_releases[@]}"; do
            tools/debian-chroot.sh image "${debian_suites[$number]}" build packaging/debian/debian/control
            tools/debian-chroot.sh image "${debian_suites[$number]}" bare
        done
        tools/debian-chroot.sh image sid build packaging/debian/debian/control
    ) >build-chroots/images.log 2>&1 &
}

# Stages run beside the others, niced, so that they take the time the others
# leave (waiting for the archive, dpkg or Wine); each one's output is shown,
# and its failure fails the run, when they are waited for.
background_stages=()
in_background() {
    local log="build-chroots/$1.log"
    nice -n 19 ./build.sh "$1" >"$log" 2>&1 &
    background_stages+=("$!:$log")
}
wait_for_background() {
    local entry status=0
    for entry in "${background_stages[@]}"; do
        wait "${entry%%:*}" || { status=1; echo "FAILED: ${entry#*:}"; }
        cat "${entry#*:}"
    done
    return "$status"
}

stage_run() {
    ordinary_build
    exec build/window/Morvane
}

stage_test() {
    ordinary_build
    ctest --preset release -j "$jobs"
}

stage_bench() {
    ordinary_build
    exec build/bench/fraction_search_bench "$@"
}

stage_sanitize() {
    stage "sanitizer build (ASan + UBSan)"
    configure sanitize
    cmake --build --preset sanitize
    ctest --preset sanitize -j "$jobs"
}

# Each fuzzer's statistics, as its test printed them.
stage_fuzz() {
    local seconds=${1:-10}
    stage "fuzzers, $seconds s each"
    configure fuzz -DMORVANE_FUZZ_SECONDS="$seconds"
    cmake --build --preset fuzz
    # One core each, side by side.
    ctest --preset fuzz -j "$jobs"
    test_lines build-fuzz/Testing/Temporary/LastTest.log \
        '^stat::(number_of_executed_units|average_exec_per_sec|slowest_unit_time_sec|peak_rss_mb)'
}

# The numeric core and its tests cross-built for Debian's other
# architectures (packaging/debian/releases.sh), each in build-<architecture>/,
# and run under qemu-user: what each test program ran.
stage_ports() {
    local architecture
    . packaging/debian/releases.sh
    for architecture in "${debian_ported_architectures[@]}"; do
        stage "the numeric core on $architecture"
        MORVANE_CROSS_ARCH=$architecture configure cross
        MORVANE_CROSS_ARCH=$architecture cmake --build --preset cross
        MORVANE_CROSS_ARCH=$architecture ctest --preset cross -j "$jobs"
        test_lines "build-$architecture/Testing/Temporary/LastTest.log" '^\[  PASSED  \]| inputs replayed$'
    done
}

stage_windows() {
    windows_build
    windows_tests
    windows_packages
    . build-windows/release-facts.sh
    stage "Windows smoke test (fresh Wine prefix, no host drive)"
    tests/drive/on_x_display.sh packaging/win64/smoke-test.sh build-windows/release-facts.sh \
        "build-windows/$(release_windows_file zip)" "build-windows/$(release_windows_file setup)" build-windows/CPackConfig.cmake
    stage "Windows smoke test of the MSI (fresh Wine prefix, no host drive)"
    tests/drive/on_x_display.sh packaging/win64/msi/smoke-test.sh build-windows/release-facts.sh \
        "build-windows/$(release_windows_file msi)" "build-windows/$(release_windows_file setup)" build-windows/CPackConfig.cmake
}

# The Debian packages of each release in build-debian/.
debian_packages() {
    stage "Debian packages: built from their source package in clean chroots of their releases"
    packaging/debian/build-packages.sh build-debian
}

stage_debian() {
    debian_packages
}

# The source package of the newest release built on Debian unstable (sid),
# as Debian would build it next, every test run (build-unstable/).
stage_unstable() {
    . packaging/debian/releases.sh
    stage "Debian unstable: the binary package from the newest release's source package"
    packaging/debian/build-packages.sh build-unstable release/morvane_*~deb"${debian_releases[-1]}"u1.dsc sid
}

# The downloads in release/ beside their SHA-256 sums: the upstream tarball,
# each Debian release's source and binary package, and the Windows
# downloads with their build record.
stage_release() {
    windows_build
    windows_packages
    debian_packages
    rm -rf release
    mkdir release
    local downloads
    mapfile -t downloads < <(windows_downloads build-windows)
    cp build-debian/morvane_*.orig.tar.xz build-debian/morvane_*.dsc build-debian/morvane_*.debian.tar.xz \
        build-debian/morvane_*_amd64.deb build-debian/morvane_*_amd64.buildinfo "${downloads[@]}" release/
    # What the Windows downloads were built from, as the .buildinfo files
    # record the Debian packages'.
    mapfile -t downloads < <(windows_downloads release)
    packaging/win64/write-buildinfo.sh "$MORVANE_QT_PREFIX" "${downloads[@]}" \
        >"release/$(. build-windows/release-facts.sh && release_windows_file record)"
    (cd release && sha256sum -- * >SHA256SUMS && cat SHA256SUMS)
}

# A release rebuilt from what it records (tools/rebuild-release.sh), from a
# clone of its commit in build-rebuild/, and compared file by file.
stage_rebuild() {
    [[ $# -eq 1 ]] || { echo "usage: ./build.sh rebuild <release folder>" >&2; exit 2; }
    stage "the release in $1 rebuilt from its record"
    tools/rebuild-release.sh "$1" build-rebuild/clone
}

# The release, then rebuilt from its record by a second clone in a folder
# of another name and depth, under another umask, time zone and locale (the
# Qt cache is shared), every download compared byte for byte. Each .deb is
# built from its .dsc alone, in a chroot of its own, so the same .dsc giving
# the same .deb twice shows that the source package rebuilds it.
stage_reproducible() {
    stage_release
    rebuild_elsewhere
}

# The release in release/ rebuilt from its record in build-repro/.
rebuild_elsewhere() {
    stage "reproducible downloads: the release rebuilt in another folder"
    rm -rf build-repro
    (umask 0002 && TZ=Pacific/Auckland LC_ALL=C tools/rebuild-release.sh release build-repro/another/clone)
}

stage_rebuild_elsewhere() {
    rebuild_elsewhere
}

# The release's facts come from configuring the ordinary build.
stage_debian_smoke() {
    configure release
    stage "Debian packages: installed and tried in clean chroots of their releases"
    packaging/debian/smoke-test.sh build/release-facts.sh release/morvane_*.deb
}

stage_readme_commands() {
    configure release
    stage "the README's commands in clean chroots, as a user with sudo"
    tests/drive/on_x_display.sh tests/readme-commands.sh build/release-facts.sh
}

# The stages of ci_stages in turn, those behind & beside the others, with
# the Debian chroots made in the background from the start and a throwaway
# certificate where none is given.
stage_ci() {
    chroots_in_background
    [[ -n ${MORVANE_SIGN_CERT:-}${MORVANE_SIGN_PKCS12:-} ]] || throwaway_signing_certificate
    local step
    for step in "${ci_stages[@]}"; do
        if [[ $step == '&'* ]]; then
            in_background "${step#&}"
        else
            # shellcheck disable=SC2086
            run_stage $step
        fi
    done
    stage "the stages run beside the others"
    wait_for_background
    stage "all passed"
}

# The package groups a stage needs, from its row of the table; ci's, those
# of its stages, installed at once: stages run beside each other, and two
# apt-gets at a time would fail.
stage_groups() {
    local entry name groups step
    if [[ $1 == ci ]]; then
        for step in "${ci_stages[@]}"; do
            step=${step#&}
            stage_groups "${step%% *}"
        done
        return
    fi
    for entry in "${stages[@]}"; do
        IFS='|' read -r name _ groups _ <<<"$entry"
        [[ $name != "$1" || -z $groups ]] || printf '%s\n' $groups
    done
}

# Runs a stage with its arguments.
run_stage() {
    local name=$1
    shift
    "stage_${name//-/_}" "$@"
}

if [[ ${1:-help} == help ]]; then
    usage
    exit 0
fi
for entry in "${stages[@]}"; do
    if [[ ${entry%%|*} == "$1" ]]; then
        mapfile -t groups < <(stage_groups "$1" | sort -u)
        tools/install-deps.sh "${groups[@]}"
        run_stage "$@"
        exit
    fi
done
usage >&2
exit 2
