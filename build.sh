#!/usr/bin/env bash
# One entry point for building Morvane:
#   ./build.sh run      build and start the program
#   ./build.sh test     build and run every test; with CI=true, the hardening too
#   ./build.sh harden   sanitizer build, fuzzers and the Windows checks
#   ./build.sh bench    build and run the benchmarks
# Each installs missing Debian packages first. The ordinary build is in
# build/, the hardening builds beside it in build-*/.
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc)

ordinary_build() {
    scripts/install-deps.sh
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build
}

# Marks each hardening stage with the seconds since the start.
stage() { printf '\n=== %s (at %d s)\n' "$1" "$SECONDS"; }

# The whole test suite again, built with AddressSanitizer and
# UndefinedBehaviorSanitizer; any report fails its test.
sanitizer_tests() {
    stage "sanitizer build (ASan + UBSan)"
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DMORVANE_SANITIZE=ON -DMORVANE_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build build-sanitize
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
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
    local name
    for name in number_text fraction_search; do
        mkdir -p "build-fuzz/corpus/$name" build-fuzz/artifacts
        echo "--- ${name}_fuzzer"
        "build-fuzz/fuzz/${name}_fuzzer" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="build-fuzz/artifacts/${name}-" \
            "build-fuzz/corpus/$name" "fuzz/corpus/$name" "fuzz/regressions/$name" \
            2>"build-fuzz/${name}.log" || { tail -n 40 "build-fuzz/${name}.log"; return 1; }
        grep -E '^stat::(number_of_executed_units|average_exec_per_sec|slowest_unit_time_sec|peak_rss_mb)' \
            "build-fuzz/${name}.log"
    done
}

# The core and its tests cross-compiled with MinGW-w64, as MSVC would build
# the core (no compiler extensions), and run under Wine; and the window's
# version record read back from a Windows executable.
windows_checks() {
    stage "Windows build (MinGW-w64, tests under Wine)"
    # Boost is header-only: give the cross compiler Debian's headers alone.
    mkdir -p build-windows/host-boost
    ln -sfn /usr/include/boost build-windows/host-boost/boost
    cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
        -DBoost_INCLUDE_DIR="$PWD/build-windows/host-boost" \
        -DMORVANE_BUILD_WINDOW=OFF -DMORVANE_BUILD_BENCHMARKS=OFF -DMORVANE_PORTABLE_ONLY=ON \
        -DMORVANE_GTEST_SOURCE_DIR=/usr/src/googletest >/dev/null
    cmake --build build-windows
    WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        ctest --test-dir build-windows --output-on-failure
}

harden() {
    scripts/install-deps.sh hardening
    sanitizer_tests
    fuzzing
    windows_checks
    stage "hardening passed"
}

case "${1:-}" in
    run)
        ordinary_build
        exec build/window/Morvane
        ;;
    test)
        ordinary_build
        ctest --test-dir build --output-on-failure -j "$jobs"
        if [[ ${CI:-} == true ]]; then harden; fi
        ;;
    harden)
        ordinary_build
        harden
        ;;
    bench)
        ordinary_build
        exec build/bench/fraction_search_bench "${@:2}"
        ;;
    *)
        echo "usage: ./build.sh run|test|harden|bench" >&2
        exit 2
        ;;
esac
