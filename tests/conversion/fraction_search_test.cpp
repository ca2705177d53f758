#include "conversion/fraction_search.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <numbers>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "fraction_checks.h"
#include "literal_walk.h"

namespace {

using conversion::FindFraction;
using conversion::Fraction;
using conversion::WholeNumber;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kSmallestSubnormal = std::numeric_limits<double>::denorm_min();

struct WalkCase {
    double value;
    double accuracy;
    std::int64_t numerator;
    std::int64_t denominator;
    std::int64_t steps;
};

void PrintTo(const WalkCase& c, std::ostream* out) {
    *out << c.value << " within " << c.accuracy << " -> " << c.numerator << '/' << c.denominator
         << " after " << c.steps << " steps";
}

class KnownWalks : public testing::TestWithParam<WalkCase> {};

TEST_P(KnownWalks, StopWhereTheWalkStops) {
    const WalkCase& c = GetParam();
    const auto walked = walk::LiteralWalk(c.value, c.accuracy, 1'000'000);
    ASSERT_TRUE(walked);
    EXPECT_EQ(walked->numerator, c.numerator);
    EXPECT_EQ(walked->denominator, c.denominator);
    EXPECT_EQ(walked->steps, c.steps);
    EXPECT_EQ(std::abs(c.numerator) + c.denominator - 1, c.steps);

    const auto found = FindFraction(c.value, c.accuracy);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->numerator, c.numerator);
    EXPECT_EQ(found->denominator, c.denominator);
}

INSTANTIATE_TEST_SUITE_P(
    Walks, KnownWalks,
    testing::Values(WalkCase{0, 0.001, 0, 1, 0},
                    WalkCase{0.001, 0.001, 0, 1, 0},  // a difference equal to the accuracy stops
                    WalkCase{0.5, 0.5, 0, 1, 0}, WalkCase{0.5, 1, 0, 1, 0},
                    WalkCase{-0.0005, 0.001, 0, 1, 0}, WalkCase{-0.0, 0.001, 0, 1, 0},
                    WalkCase{0.75, 0.001, 3, 4, 6}, WalkCase{-0.5, 0.001, -1, 2, 2},
                    WalkCase{1.5, 0.001, 3, 2, 4}, WalkCase{2, 0.001, 2, 1, 2},
                    WalkCase{-2.25, 0.001, -9, 4, 12}, WalkCase{0.333, 0.001, 1, 3, 3},
                    WalkCase{0.123, 0.001, 6, 49, 54}, WalkCase{0.2, 0.01, 1, 5, 5},
                    WalkCase{3.14159, 0.001, 201, 64, 264},  // 22/7 misses by 0.00127
                    WalkCase{3.14159, 0.0001, 333, 106, 438},
                    WalkCase{0.1, 0, 1, 10, 10}));  // 1/10 rounds to the double of 0.1

TEST(FindFraction, GivesNothingWhereTheWalkNeverStops) {
    for (const auto& [value, accuracy] : std::vector<std::pair<double, double>>{
             {0.5, -0.001}, {0, -1e-300}, {0.5, -kInfinity}, {0.5, kNaN}, {kInfinity, 0.001},
             {-kInfinity, kInfinity}, {kNaN, 0.001}, {kNaN, kInfinity}}) {
        EXPECT_FALSE(FindFraction(value, accuracy)) << value << " " << accuracy;
    }
}

TEST(FindFraction, InfiniteAccuracyGivesZero) {
    EXPECT_EQ(FindFraction(kMax, kInfinity), (Fraction{0, 1}));
    EXPECT_EQ(FindFraction(-3.5, kInfinity), (Fraction{0, 1}));
}

// Above 2^53 whole numbers round to doubles, and whether a whole number
// halfway between two doubles belongs to the passing interval decides.
TEST(FindFraction, WholeNumbersBeyondTheDoublesSpacing) {
    const WholeNumber two53 = WholeNumber{1} << 53;
    EXPECT_EQ(FindFraction(9007199254740996.0, 0), (Fraction{two53 + 3, 1}));
    EXPECT_EQ(FindFraction(9007199254740994.0, 0), (Fraction{two53 + 2, 1}));
    EXPECT_EQ(FindFraction(-9007199254740996.0, 0), (Fraction{-(two53 + 3), 1}));
}

TEST(FindFraction, LargestDouble) {
    // The largest double has an odd significand, so the quotient halfway
    // below it rounds away and the next whole number is the first to pass.
    const WholeNumber largest = (((WholeNumber{1} << 53) - 1) << 971);
    EXPECT_EQ(FindFraction(kMax, 0), (Fraction{largest - (WholeNumber{1} << 970) + 1, 1}));
}

TEST(FindFraction, SmallestSubnormal) {
    // Passing quotients: the open interval (2^-1075, 3 * 2^-1075).
    const auto found = FindFraction(kSmallestSubnormal, 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->numerator, 1);
    EXPECT_EQ(found->denominator, (WholeNumber{1} << 1075) / 3 + 1);
    const auto negative = FindFraction(-kSmallestSubnormal, 0);
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->numerator, -1);
}

// Where the interval's ends pass 2^62, 2^64, 2^126 and 2^128 the search
// changes its integer width; an end just past a width must not wrap.
TEST(FindFraction, ValuesAndAccuraciesAtTheTopOfTheIntegerWidths) {
    // Passing quotients reach up to 1.9e19 > 2^64, and down to 1e18 - 576,
    // which rounds to 1e18 - 512, whose difference rounds to exactly 9e18.
    EXPECT_EQ(FindFraction(1e19, 9e18), (Fraction{WholeNumber{999'999'999'999'999'424}, 1}));
    EXPECT_EQ(FindFraction(-1e19, 9e18), (Fraction{-WholeNumber{999'999'999'999'999'424}, 1}));

    for (const int exponent : {62, 63, 64, 126, 128}) {
        // Numerators of about `exponent` bits: values of that size.
        const double power = std::ldexp(1.0, exponent);
        for (const double value : {power, std::nextafter(power, 0.0), 1.5 * power, 0.75 * power}) {
            for (const double accuracy : {power / 2, 0.9 * power, 0.999 * power, power / 4, power / 1024,
                                          std::nextafter(value, 0.0)}) {
                const auto found = FindFraction(value, accuracy);
                ASSERT_TRUE(found);
                EXPECT_EQ(walk::StopPropertyViolation(*found, value, accuracy), "")
                    << "2^" << exponent << ": " << std::hexfloat << value << " within " << accuracy;
            }
        }
        // Denominators of about `exponent` bits: values whose spacing is 2^-exponent.
        const double small = std::ldexp(1.0, 52 - exponent);
        for (const double value : {1.5 * small, std::nextafter(small, 1.0), 1.9999 * small, 1.3 * small}) {
            for (const double accuracy : {0.0, std::ldexp(1.0, -exponent - 1), std::ldexp(1.0, -exponent + 3)}) {
                const auto found = FindFraction(value, accuracy);
                ASSERT_TRUE(found);
                EXPECT_EQ(walk::StopPropertyViolation(*found, value, accuracy), "")
                    << "2^-" << exponent << ": " << std::hexfloat << value << " within " << accuracy;
            }
        }
    }
}

// Inputs the walk cannot finish: the defining properties instead.
TEST(FindFraction, ExtremeInputsHaveTheStopProperties) {
    std::vector<std::pair<double, double>> cases = {
        {1e-300, 0},           {5e-324, 0},         {kMax, 0},
        {-kMax, 1e300},        {kMax, std::nextafter(kMax, 0.0)},        {std::numbers::pi, 0},           {2.2250738585072014e-308, 0},
        {1e-300, 1e-310},      {1e300, 1},          {123456.789, 1e-300},
        {0.5, 0.5 - 1e-17},    {1e-20, 9.9e-21},    {2.2250738585072009e-308, 0},
        {4.9406564584124654e-322, 4.9406564584124654e-324}};
    std::mt19937_64 random(20261222);
    for (int i = 0; i < 3000; ++i) {
        // Any finite double, with accuracies from 0 up to about the value.
        double value;
        do {
            value = std::bit_cast<double>(random());
        } while (!std::isfinite(value));
        const int shift = static_cast<int>(random() % 70);
        const double accuracy = i % 3 == 0 ? 0.0 : std::ldexp(std::fabs(value), -shift);
        cases.emplace_back(value, accuracy);
    }
    for (const auto& [value, accuracy] : cases) {
        const auto found = FindFraction(value, accuracy);
        ASSERT_TRUE(found) << value;
        EXPECT_EQ(walk::StopPropertyViolation(*found, value, accuracy), "")
            << std::hexfloat << value << " " << accuracy;
    }
}

}  // namespace
