#!/usr/bin/env bash
# One entry point for building Morvane:
#   ./build.sh run     build and start the program
#   ./build.sh test    build and run every test
#   ./build.sh bench   build and run the benchmarks
# Each installs missing Debian packages first and builds in build/.
set -euo pipefail
cd "$(dirname "$0")"

command=${1:-}
case "$command" in
    run | test | bench) ;;
    *)
        echo "usage: ./build.sh run|test|bench" >&2
        exit 2
        ;;
esac

scripts/install-deps.sh

build_dir=build
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir"

case "$command" in
    run)
        exec "$build_dir/window/Morvane"
        ;;
    test)
        ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)"
        ;;
    bench)
        exec "$build_dir/bench/fraction_search_bench" "${@:2}"
        ;;
esac
