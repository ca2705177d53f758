#include "literal_walk.h"

#include <cmath>

namespace walk {

std::optional<WalkStop> LiteralWalk(double decimal_value, double accuracy, std::int64_t max_steps) {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
    std::int32_t step = 1;
    if (decimal_value < 0) step = -1;
    double trial = 0;
    std::int64_t steps = 0;
    while (std::fabs(trial - decimal_value) > accuracy) {
        if (steps == max_steps) return std::nullopt;
        if (std::fabs(trial) > std::fabs(decimal_value)) {
            denominator += 1;
        } else {
            numerator += step;
        }
        // Both counters stay far below 2^53 here, so the conversions are
        // exact and the quotient is the correctly rounded one.
        trial = static_cast<double>(numerator) / static_cast<double>(denominator);
        ++steps;
    }
    return WalkStop{numerator, denominator, steps};
}

}  // namespace walk
