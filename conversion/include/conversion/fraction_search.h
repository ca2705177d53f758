#pragma once

#include <optional>

#include <boost/multiprecision/cpp_int.hpp>

namespace conversion {

// A signed whole number of any size; it never wraps.
using WholeNumber = boost::multiprecision::cpp_int;

// A fraction as the search finds it: the numerator is 0 or has the sign of
// the decimal value, the denominator is never below 1.
struct Fraction {
    WholeNumber numerator;
    WholeNumber denominator;

    friend bool operator==(const Fraction&, const Fraction&) = default;
};

// Returns the fraction at which this walk stops: start at 0/1; while
// |t - d| > a, raise the denominator by one if |t| > |d| and otherwise move
// the numerator one away from zero, where t is n/k rounded to the nearest
// double (ties to even) and every comparison and difference is taken in
// double precision. A difference equal to the accuracy stops the walk.
//
// The walk is not run: its stop is computed from the interval of quotients
// that pass its test, so the time grows with the number of digits of the
// result (well under a millisecond for any finite input), not with its size.
// Results may have numerators of over a thousand bits (values near the
// largest double) or denominators of over a thousand bits (subnormal values
// with accuracy 0). The result is in lowest terms.
//
// Returns 0/1 when |decimal_value| <= accuracy, also for an infinite
// accuracy; a negative zero counts as zero.
// Returns std::nullopt, and never a fraction, where the walk has no stop: an
// accuracy below zero or NaN, or a decimal value that is infinite or NaN.
// Never throws except std::bad_alloc, and reads nothing but its arguments.
std::optional<Fraction> FindFraction(double decimal_value, double accuracy);

}  // namespace conversion
