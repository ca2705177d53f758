#include "conversion/fraction_search.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

namespace conversion {
namespace {

// The walk stops at the first n/k whose rounded quotient passes its test.
// The doubles that pass form one run [lowest, highest] around the value, so
// the real quotients that pass form one interval, and the walk, which
// visits denominators in increasing order and at each one the numerators
// just around the value, stops at the fraction with the smallest
// denominator in that interval (the smallest whole number if there are
// several). That fraction comes from a continued-fraction descent.

using Bits = std::uint64_t;

Bits BitsOf(double x) { return std::bit_cast<Bits>(x); }
double DoubleOf(Bits bits) { return std::bit_cast<double>(bits); }

bool Passes(double trial, double value, double accuracy) {
    return std::fabs(trial - value) <= accuracy;
}

// Searches the bit patterns of non-negative doubles, whose order is the
// order of their values: `fails` fails the test and `passes` passes, and the
// result is the passing pattern next to the boundary between them. Steps
// that double from a guess near the boundary narrow the range first, since
// the boundary is usually a few patterns away from it; a bisection ends it.
Bits PassingEdge(Bits fails, Bits passes, Bits guess, double value, double accuracy) {
    const auto between = [&](Bits bits) {
        return fails < passes ? fails < bits && bits < passes : passes < bits && bits < fails;
    };
    for (Bits step = 1; guess == passes || between(guess); step *= 2) {
        if (Passes(DoubleOf(guess), value, accuracy)) {
            passes = guess;
            guess = fails < passes ? guess - step : guess + step;
        } else {
            fails = guess;
            guess = fails < passes ? guess + step : guess - step;
        }
    }
    while (fails + 1 != passes && passes + 1 != fails) {
        const Bits middle = fails < passes ? fails + (passes - fails) / 2
                                           : passes + (fails - passes) / 2;
        if (Passes(DoubleOf(middle), value, accuracy)) {
            passes = middle;
        } else {
            fails = middle;
        }
    }
    return passes;
}

// An exact non-negative dyadic rational, significand * 2^exponent.
struct Dyadic {
    std::uint64_t significand;
    int exponent;
};

// The significand and exponent of a finite double, or 2^1024 for the bit
// pattern of infinity (the double that would follow the largest one).
Dyadic DyadicOf(Bits bits) {
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) return {fraction, -1074};
    return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

// The real number halfway between two adjacent non-negative doubles, with
// the common powers of two taken out of its significand.
Dyadic Midpoint(Bits lower, Bits upper) {
    const Dyadic a = DyadicOf(lower);
    const Dyadic b = DyadicOf(upper);
    const int exponent = std::min(a.exponent, b.exponent);
    Dyadic sum{(a.significand << (a.exponent - exponent)) +
                   (b.significand << (b.exponent - exponent)),
               exponent - 1};
    const int zeros = std::countr_zero(sum.significand);
    sum.significand >>= zeros;
    sum.exponent += zeros;
    return sum;
}

// Bits needed for the numerator and for the denominator of a dyadic.
int NumeratorBits(const Dyadic& x) {
    return static_cast<int>(std::bit_width(x.significand)) + std::max(x.exponent, 0);
}
int DenominatorBits(const Dyadic& x) { return std::max(-x.exponent, 0) + 1; }

#if defined(__SIZEOF_INT128__) && !defined(MORVANE_PORTABLE_ONLY)
__extension__ typedef unsigned __int128 Unsigned128;
#else
using Unsigned128 = boost::multiprecision::uint128_t;
#endif

// A shift of a growing cpp_int inlines a copy that GCC 14 takes for an
// overflow of its one-limb storage (-Wstringop-overflow); setting the bit
// grows it the same way without that.
template <class Int>
Int PowerOfTwo(int exponent) {
    if constexpr (std::is_same_v<Int, WholeNumber>) {
        Int power;
        boost::multiprecision::bit_set(power, static_cast<unsigned>(exponent));
        return power;
    } else {
        return Int{1} << exponent;
    }
}

template <class Int>
void DivideWithRemainder(const Int& dividend, const Int& divisor, Int& quotient, Int& remainder) {
    if constexpr (std::is_same_v<Int, WholeNumber>) {
        boost::multiprecision::divide_qr(dividend, divisor, quotient, remainder);
    } else {
        quotient = dividend / divisor;
        remainder = dividend % divisor;
    }
}

// One end of an interval of non-negative rationals, num / den; a zero
// denominator stands for +infinity (never closed).
template <class Int>
struct End {
    Int num;
    Int den;
    bool closed;
};

template <class Int>
End<Int> EndOf(const Dyadic& x, bool closed) {
    if (x.exponent >= 0) {
        Int num = PowerOfTwo<Int>(x.exponent);
        num *= x.significand;
        return {std::move(num), Int{1}, closed};
    }
    return {Int{x.significand}, PowerOfTwo<Int>(-x.exponent), closed};
}

template <class Int>
struct SimpleFraction {
    Int numerator;
    Int denominator;
};

// The fraction with the smallest denominator between two ends, 0 < lower <
// upper, and among whole numbers the smallest. Each round takes the whole
// part off and turns the rest upside down, which swaps the ends; the
// convergents of the partial quotients give the result. With every number
// of the ends below half the range of Int, nothing here overflows: the
// result is no larger than the mediant of the ends.
template <class Int>
SimpleFraction<Int> SimplestBetween(End<Int> lower, End<Int> upper) {
    Int numerator{1}, previous_numerator{0};
    Int denominator{0}, previous_denominator{1};
    const auto take = [&](const Int& partial_quotient) {
        Int next = partial_quotient * numerator + previous_numerator;
        previous_numerator = numerator;
        numerator = next;
        next = partial_quotient * denominator + previous_denominator;
        previous_denominator = denominator;
        denominator = next;
    };
    Int whole, rest;
    for (;;) {
        DivideWithRemainder(lower.num, lower.den, whole, rest);
        Int candidate = whole;
        if (rest != 0 || !lower.closed) candidate += 1;
        const Int scaled = candidate * upper.den;
        if (scaled < upper.num || (scaled == upper.num && upper.closed)) {
            take(candidate);
            return {numerator, denominator};
        }
        // No whole number lies between the ends, so both lie within
        // [whole, whole + 1] and the rest of each is in (0, 1].
        take(whole);
        End<Int> next_lower{upper.den, upper.num - whole * upper.den, upper.closed};
        upper = {lower.den, rest, lower.closed && rest != 0};
        lower = std::move(next_lower);
    }
}

WholeNumber WholeNumberOf(std::uint64_t x) { return WholeNumber{x}; }
WholeNumber WholeNumberOf(const Unsigned128& x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    const auto low = static_cast<std::uint64_t>(x & ~std::uint64_t{0});
    return (WholeNumber{high} << 64) | WholeNumber{low};
}
WholeNumber WholeNumberOf(const WholeNumber& x) { return x; }

template <class Int>
Fraction SimplestBetween(const Dyadic& lower, bool lower_closed, const Dyadic& upper,
                         bool upper_closed) {
    SimpleFraction<Int> result =
        SimplestBetween(EndOf<Int>(lower, lower_closed), EndOf<Int>(upper, upper_closed));
    return {WholeNumberOf(result.numerator), WholeNumberOf(result.denominator)};
}

}  // namespace

std::optional<Fraction> FindFraction(double decimal_value, double accuracy) {
    if (!std::isfinite(decimal_value) || !(accuracy >= 0)) return std::nullopt;
    const double value = std::fabs(decimal_value);
    if (value <= accuracy) return Fraction{0, 1};

    // Here 0 < accuracy < value, so 0 fails and infinity fails.
    const Bits value_bits = BitsOf(value);
    const Bits infinity_bits = BitsOf(std::numeric_limits<double>::infinity());
    const Bits lowest = PassingEdge(0, value_bits, BitsOf(value - accuracy), value, accuracy);
    const Bits highest =
        PassingEdge(infinity_bits, value_bits, BitsOf(value + accuracy), value, accuracy);

    // A quotient exactly halfway between two doubles rounds to the one with
    // the even significand, so an end is closed when the double inside it
    // is even.
    const Dyadic lower = Midpoint(lowest - 1, lowest);
    const Dyadic upper = Midpoint(highest, highest + 1);
    const bool lower_closed = (lowest & 1) == 0;
    const bool upper_closed = (highest & 1) == 0;

    const int bits = std::max({NumeratorBits(lower), DenominatorBits(lower),
                               NumeratorBits(upper), DenominatorBits(upper)});
    Fraction result = bits <= 62    ? SimplestBetween<std::uint64_t>(lower, lower_closed, upper, upper_closed)
                      : bits <= 126 ? SimplestBetween<Unsigned128>(lower, lower_closed, upper, upper_closed)
                                    : SimplestBetween<WholeNumber>(lower, lower_closed, upper, upper_closed);
    if (decimal_value < 0) result.numerator = -result.numerator;
    return result;
}

}  // namespace conversion
