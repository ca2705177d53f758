// FindFraction on any pair of doubles (the first 16 bytes): no fraction
// exactly where the walk never stops; otherwise a fraction with every
// property of the walk's stop, and, where the walk takes at most 10^5
// steps, the walk's own result.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "conversion/fraction_search.h"
#include "fraction_checks.h"
#include "literal_walk.h"

namespace {

constexpr std::int64_t kWalkLimit = 100'000;

[[noreturn]] void Fail(double value, double accuracy, const std::string& what) {
    std::fprintf(stderr, "FindFraction(%a, %a): %s\n", value, accuracy, what.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2 * sizeof(double)) return 0;
    double value, accuracy;
    std::memcpy(&value, data, sizeof value);
    std::memcpy(&accuracy, data + sizeof value, sizeof accuracy);

    const auto found = conversion::FindFraction(value, accuracy);
    const bool walk_never_stops = !std::isfinite(value) || !(accuracy >= 0);
    if (walk_never_stops) {
        if (found) Fail(value, accuracy, "a fraction where the walk never stops");
        return 0;
    }
    if (!found) Fail(value, accuracy, "no fraction");
    const std::string violation = walk::StopPropertyViolation(*found, value, accuracy);
    if (!violation.empty()) Fail(value, accuracy, violation);

    // The walk to n/k takes |n| + k - 1 steps; walk it where that is short.
    const conversion::WholeNumber steps = abs(found->numerator) + found->denominator - 1;
    if (steps <= kWalkLimit) {
        const auto walked = walk::LiteralWalk(value, accuracy, kWalkLimit);
        if (!walked || walked->numerator != found->numerator ||
            walked->denominator != found->denominator) {
            std::ostringstream text;
            text << "found " << found->numerator << "/" << found->denominator << ", the walk ";
            if (walked) {
                text << walked->numerator << "/" << walked->denominator;
            } else {
                text << "did not stop";
            }
            Fail(value, accuracy, text.str());
        }
    }
    return 0;
}
