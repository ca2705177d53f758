// FindFraction against the walk itself, on generated inputs where the walk
// finishes quickly.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversion/fraction_search.h"
#include "fraction_checks.h"
#include "literal_walk.h"

namespace {

constexpr std::int64_t kStepLimit = 50'000;

struct Input {
    double value;
    double accuracy;
};

// The double nearest a decimal with the given significant digits.
double DecimalValue(std::mt19937_64& random, int digits, int exponent) {
    std::uint64_t significand = 0;
    for (int i = 0; i < digits; ++i) significand = significand * 10 + random() % 10;
    const std::string text = std::to_string(significand) + "e" + std::to_string(exponent);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

double LogUniform(std::mt19937_64& random, double low, double high) {
    return std::exp(std::uniform_real_distribution<double>(std::log(low), std::log(high))(random));
}

std::vector<Input> GeneratedInputs() {
    std::mt19937_64 random(0x5eed);
    std::vector<Input> inputs;
    const auto sign = [&](double x) { return random() % 4 == 0 ? -x : x; };

    // Decimals of 1 to 15 significant digits, mostly near 1, with
    // accuracies from 0.5 down to 1e-9.
    for (int i = 0; i < 80'000; ++i) {
        const int digits = 1 + static_cast<int>(random() % 15);
        const int magnitude = static_cast<int>(random() % 6) - 3;  // value in [1e-3, 1e3)
        const double value = DecimalValue(random, digits, magnitude - digits + 1);
        const double accuracy = i % 50 == 0 ? 0.5 : LogUniform(random, 1e-9, 0.5);
        inputs.push_back({sign(value), accuracy});
    }
    // The doubles of small fractions with accuracy 0.
    for (int i = 0; i < 15'000; ++i) {
        const auto denominator = static_cast<std::int64_t>(1 + random() % 300);
        const auto numerator = static_cast<std::int64_t>(random() % (3 * denominator));
        inputs.push_back({sign(static_cast<double>(numerator) / static_cast<double>(denominator)), 0.0});
    }
    // Accuracies exactly at the double distance of a nearby small fraction,
    // and one step either side of it.
    for (int i = 0; i < 10'000; ++i) {
        const double value = sign(DecimalValue(random, 1 + static_cast<int>(random() % 8),
                                               -static_cast<int>(random() % 8)));
        const auto denominator = static_cast<std::int64_t>(1 + random() % 200);
        const auto numerator = static_cast<std::int64_t>(std::llround(std::fabs(value) * static_cast<double>(denominator)));
        const double trial = static_cast<double>(numerator) / static_cast<double>(denominator);
        const double distance = std::fabs(trial - std::fabs(value));
        inputs.push_back({value, distance});
        inputs.push_back({value, std::nextafter(distance, 0.0)});
        inputs.push_back({value, std::nextafter(distance, 1.0)});
    }
    // Signed zeros and values at or just around the accuracy.
    for (const double accuracy : {0.0, 1e-9, 0.001, 0.5}) {
        inputs.push_back({0.0, accuracy});
        inputs.push_back({-0.0, accuracy});
        inputs.push_back({accuracy, accuracy});
        inputs.push_back({-accuracy, accuracy});
        inputs.push_back({std::nextafter(accuracy, 1.0), accuracy});
    }
    return inputs;
}

TEST(Differential, FindFractionStopsWhereTheWalkStops) {
    int compared = 0;
    int beyond_the_limit = 0;
    for (const Input& input : GeneratedInputs()) {
        const auto found = conversion::FindFraction(input.value, input.accuracy);
        ASSERT_TRUE(found) << input.value << " " << input.accuracy;
        const auto walked = walk::LiteralWalk(input.value, input.accuracy, kStepLimit);
        if (!walked) {
            // Too long to walk here: the result must still be the walk's stop.
            ++beyond_the_limit;
            ASSERT_EQ(walk::StopPropertyViolation(*found, input.value, input.accuracy), "")
                << std::hexfloat << input.value << " " << input.accuracy;
            continue;
        }
        ++compared;
        ASSERT_EQ(found->numerator, walked->numerator)
            << std::hexfloat << input.value << " " << input.accuracy;
        ASSERT_EQ(found->denominator, walked->denominator)
            << std::hexfloat << input.value << " " << input.accuracy;
    }
    EXPECT_GE(compared, 100'000);
    std::printf("compared with the walk: %d, beyond %lld steps: %d\n", compared,
                static_cast<long long>(kStepLimit), beyond_the_limit);
}

}  // namespace
