#pragma once

#include <ostream>
#include <string>

#include "conversion/fraction_search.h"

namespace conversion {

// Lets test failures show a fraction as n/k.
inline void PrintTo(const Fraction& fraction, std::ostream* out) {
    *out << fraction.numerator << '/' << fraction.denominator;
}

}  // namespace conversion

namespace walk {

using conversion::Fraction;
using conversion::WholeNumber;

// numerator / denominator rounded to the nearest double, ties to even,
// computed with exact integer arithmetic; denominator >= 1.
double RoundedQuotient(const WholeNumber& numerator, const WholeNumber& denominator);

// The walk's stop test for n/k against the decimal value and accuracy.
bool PassesStopTest(const WholeNumber& numerator, const WholeNumber& denominator,
                    double decimal_value, double accuracy);

// Checks what makes a fraction the walk's stop without running the walk:
// denominator >= 1, lowest terms, the value's sign, it passes the stop
// test, and no fraction with a smaller denominator (nor a whole number
// nearer zero) does, which it is enough to check on its two Farey
// neighbours. Gives an empty string when all hold, else what failed.
std::string StopPropertyViolation(const Fraction& fraction, double decimal_value, double accuracy);

}  // namespace walk
