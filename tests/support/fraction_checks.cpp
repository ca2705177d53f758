/*
 * Judges a fraction with exact integers, so that rounding enters at one known place.
 * RoundedQuotient makes the nearest double of n/k, and PassesStopTest compares that double with
 * the decimal value. StopPropertyViolation applies this test to the fraction, which must pass, and
 * then to its simpler rivals, which must fail; InverseModulo supplies the rivals when the
 * denominator is above 1.
 */
#include "fraction_checks.h"

#include <cmath>
#include <limits>

#include <boost/multiprecision/integer.hpp>

namespace walk {
namespace {

int BitLength(const WholeNumber& x) {
    // msb is not defined for 0, so 0 gets its length here. 5 is 101 in binary and has length 3.
    return x == 0 ? 0 : static_cast<int>(boost::multiprecision::msb(x)) + 1;
}

// The inverse of a modulo m, for coprime a and m >= 2.
WholeNumber InverseModulo(WholeNumber a, const WholeNumber& m) {
    // Extended Euclid, keeping r = s * a modulo m for both pairs. For a = 3 and m = 7, r runs 7,
    // 3, 1, 0 and s runs 0, 1, -2, 7, so s0 ends at -2, which is 5 modulo 7, and 3 * 5 = 15 = 2 *
    // 7 + 1.
    WholeNumber r0 = m, r1 = a % m;
    WholeNumber s0 = 0, s1 = 1;
    while (r1 != 0) {
        const WholeNumber q = r0 / r1;
        WholeNumber r2 = r0 - q * r1;
        WholeNumber s2 = s0 - q * s1;
        r0 = std::move(r1);
        r1 = std::move(r2);
        s0 = std::move(s1);
        s1 = std::move(s2);
    }
    // The remainder takes the sign of s0, so a negative one is lifted into 0..m-1.
    s0 %= m;
    if (s0 < 0) s0 += m;
    return s0;
}

}  // namespace

double RoundedQuotient(const WholeNumber& numerator, const WholeNumber& denominator) {
    if (numerator < 0) return -RoundedQuotient(-numerator, denominator);
    if (numerator == 0) return 0.0;
    // exponent = floor(log2(numerator / denominator))
    int exponent = BitLength(numerator) - BitLength(denominator);
    // The difference of the bit lengths is the wanted exponent or one too many. For 5/3 it is 3 -
    // 2 = 1, but 5 < 3 * 2, so the exponent is 0.
    const bool below = exponent >= 0 ? numerator < (denominator << exponent)
                                     : (numerator << -exponent) < denominator;
    if (below) --exponent;
    if (exponent > 1023) return std::numeric_limits<double>::infinity();

    // The quantum of doubles at this exponent, subnormals included.
    const int quantum = std::max(exponent, -1022) - 52;
    WholeNumber scaled_numerator = numerator;
    WholeNumber scaled_denominator = denominator;
    // Scales by a power of two so that the integer quotient counts quanta. 1/3 has exponent -2 and
    // quantum -54, and 2^54 / 3 lies between 2^52 and 2^53, which gives 53 bits.
    if (quantum < 0) {
        scaled_numerator <<= -quantum;
    } else {
        scaled_denominator <<= quantum;
    }
    WholeNumber quotient, remainder;
    boost::multiprecision::divide_qr(scaled_numerator, scaled_denominator, quotient, remainder);
    const WholeNumber twice_remainder = remainder * 2;
    // Twice the remainder against the divisor tells which side of the half the rest is on; at
    // exactly half, an odd quotient goes up to the even one.
    if (twice_remainder > scaled_denominator ||
        (twice_remainder == scaled_denominator && boost::multiprecision::bit_test(quotient, 0))) {
        quotient += 1;
    }
    // quotient <= 2^53, so it converts exactly; ldexp overflows to infinity.
    return std::ldexp(quotient.convert_to<double>(), quantum);
}

bool PassesStopTest(const WholeNumber& numerator, const WholeNumber& denominator,
                    double decimal_value, double accuracy) {
    return std::fabs(RoundedQuotient(numerator, denominator) - decimal_value) <= accuracy;
}

std::string StopPropertyViolation(const Fraction& fraction, double decimal_value, double accuracy) {
    const WholeNumber& n = fraction.numerator;
    const WholeNumber& k = fraction.denominator;
    // Comes first because the later checks divide by k.
    if (k < 1) return "denominator below 1";
    if (n != 0 && (n < 0) != (decimal_value < 0)) return "numerator has the wrong sign";
    // gcd(0, k) is k, so zero passes only as 0/1.
    if (boost::multiprecision::gcd(n, k) != 1) return "not in lowest terms";
    if (!PassesStopTest(n, k, decimal_value, accuracy)) return "fails the stop test";
    if (n == 0) return {};

    const WholeNumber p = abs(n);
    const double value = std::fabs(decimal_value);
    // A whole number has no neighbours with smaller denominators, so its rival is the next whole
    // number towards zero.
    if (k == 1) {
        if (PassesStopTest(p - 1, 1, value, accuracy)) return "a smaller whole number passes";
        return {};
    }
    // Left neighbour a/b with p*b - k*a = 1, right neighbour (p-a)/(k-b).
    const WholeNumber b = InverseModulo(p, k);
    // The division is exact, since p*b leaves 1 modulo k. For 3/7, b = 5 and a = (15 - 1) / 7 = 2,
    // so the neighbours are 2/5 and 1/2.
    const WholeNumber a = (p * b - 1) / k;
    if (PassesStopTest(a, b, value, accuracy)) return "the left Farey neighbour passes";
    if (PassesStopTest(p - a, k - b, value, accuracy)) return "the right Farey neighbour passes";
    return {};
}

}  // namespace walk
