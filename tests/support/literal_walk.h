#pragma once

#include <cstdint>
#include <optional>

namespace walk {

struct WalkStop {
    std::int64_t numerator;
    std::int64_t denominator;
    std::int64_t steps;
};

// The walk literally, step by step, with 64-bit counters and a double trial
// value. Gives nothing if it has not stopped after max_steps steps.
std::optional<WalkStop> LiteralWalk(double decimal_value, double accuracy, std::int64_t max_steps);

}  // namespace walk
