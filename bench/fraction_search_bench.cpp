// FindFraction beside the literal walk on the same inputs.
#include <cstdint>
#include <limits>
#include <numbers>

#include <benchmark/benchmark.h>

#include "conversion/fraction_search.h"
#include "literal_walk.h"

namespace {

// Each wrapper makes one call per timed iteration, and the macros below register it with a fixed
// value and accuracy captured under a label. A label given to BOTH appears under both function
// names, so the two timings can be read side by side.
void FindFraction(benchmark::State& state, double value, double accuracy) {
    for (auto _ : state) {
        // Makes the compiler treat the input as possibly changed, so the call can't be folded to a
        // constant or moved out of the loop.
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(accuracy);
        auto result = conversion::FindFraction(value, accuracy);
        benchmark::DoNotOptimize(result);
    }
}

void LiteralWalk(benchmark::State& state, double value, double accuracy) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        benchmark::DoNotOptimize(accuracy);
        // The largest step limit keeps the walk from being cut short, so the whole walk is timed.
        auto result = walk::LiteralWalk(value, accuracy, std::numeric_limits<std::int64_t>::max());
        benchmark::DoNotOptimize(result);
    }
}

constexpr double kPi = std::numbers::pi;
constexpr double kMax = std::numeric_limits<double>::max();

// The label is turned into a string, so it may hold slashes and dots; the caller supplies the
// final semicolon.
#define BOTH(label, value, accuracy)                                                   \
    BENCHMARK_CAPTURE(FindFraction, label, value, accuracy)         \
        ->Repetitions(5)                                                               \
        ->ReportAggregatesOnly(true);                                                  \
    BENCHMARK_CAPTURE(LiteralWalk, label, value, accuracy)          \
        ->Repetitions(3)                                                               \
        ->ReportAggregatesOnly(true)

#define FIND_ONLY(label, value, accuracy)                                              \
    BENCHMARK_CAPTURE(FindFraction, label, value, accuracy)         \
        ->Repetitions(5)                                                               \
        ->ReportAggregatesOnly(true)

// Stops at 3/4 after 3 + 4 - 1 = 6 steps.
BOTH(typical/0.75/0.001, 0.75, 0.001);
BOTH(typical/3.14159/1e-4, 3.14159, 1e-4);
BOTH(long/3.14159/1e-7, 3.14159, 1e-7);
BOTH(long/0.123456789/1e-9, 0.123456789, 1e-9);
BOTH(hard/3.14159265358979/1e-12, 3.14159265358979, 1e-12);
BOTH(hard/pi/0, kPi, 0);
// The numerator is at least 1, so the denominator is near 1e300, far too many single steps to
// walk.
FIND_ONLY(extreme/1e-300/0, 1e-300, 0);
FIND_ONLY(extreme/5e-324/0, 5e-324, 0);
FIND_ONLY(extreme/1.7976931348623157e308/0, kMax, 0);

}  // namespace

BENCHMARK_MAIN();
