/*
 * Checks text-to-double conversion, and the text form of whole numbers, against tables of expected
 * results. A text row goes through ReadLeniently, which compares NumberFromText with the expected
 * double exactly, then holds that expectation against PlainReading, so an error in the table shows
 * apart from an error in the conversion. The suites differ in their rows alone and share that
 * body. Texts of megabytes are read in a test of their own, and whole numbers have a table and a
 * body of the same kind.
 */
#include "conversion/number_text.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "plain_reading.h"

namespace {

using conversion::NumberFromText;
using conversion::WholeNumber;
using conversion::WholeNumberText;

struct TextCase {
    std::string text;
    double value;
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// TextCase; without it a failing row would be shown as raw bytes.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << '\'';
    // Some rows hold two million characters, so the shown text is cut at 40 and marked with dots.
    for (const char ch : c.text.substr(0, 40)) {
        // Bytes from 0x80 up fail this test whether char is signed (they are negative) or unsigned
        // (they are above 0x7E), so both kinds of platform print them in hex. The mask undoes sign
        // extension: '\xC2' as a signed char would otherwise print as ffffffc2.
        if (ch >= 0x20 && ch < 0x7F) {
            *out << ch;
        } else {
            *out << "\\x" << std::hex << (static_cast<unsigned>(ch) & 0xFF) << std::dec;
        }
    }
    *out << (c.text.size() > 40 ? "...' -> " : "' -> ") << c.value;
}

class NumberTexts : public testing::TestWithParam<TextCase> {};

// The expected result for a text too large for a double: the reading is clamped to this value and
// does not become infinity.
constexpr double kMax = std::numeric_limits<double>::max();

TEST_P(NumberTexts, ReadLeniently) {
    const TextCase& c = GetParam();
    const double read = NumberFromText(c.text);
    // Exact equality, with no tolerance: the reading has to be the very double that the compiler
    // makes of the literal in the table.
    EXPECT_EQ(read, c.value) << '\'' << c.text << '\'';
    // 0.0 == -0.0 holds, so the comparison above cannot tell them apart; the sign bit is what
    // separates "-0" from "-.", which is no number.
    EXPECT_EQ(std::signbit(read), std::signbit(c.value)) << '\'' << c.text << '\'';
    // PlainReading gives nothing for texts over 10,000 characters, so the rows with millions of
    // digits rest on their written expectation alone.
    if (const auto plain = PlainReading(c.text)) {
        EXPECT_EQ(*plain, c.value) << "the expectation differs from the plain reading";
    }
}

// Moves the first nonzero digit away from the point. In "0." + Zeros(400) + "1e400" the 1 is the
// 401st decimal, so the value is 10^-401 * 10^400 = 0.1, although neither factor fits a double.
std::string Zeros(std::size_t count) { return std::string(count, '0'); }

// The result is 0 with a clear sign bit, even after a minus. The no-break space row splits its
// literal because a hex escape takes as many hex digits as follow: "\xA05" would be one escape,
// not a byte and a 5.
INSTANTIATE_TEST_SUITE_P(
    NoNumber, NumberTexts,
    testing::Values(TextCase{"", 0}, TextCase{"abc", 0}, TextCase{".", 0}, TextCase{"-", 0},
                    TextCase{"+", 0}, TextCase{"e5", 0}, TextCase{"inf", 0}, TextCase{"-inf", 0},
                    TextCase{"nan", 0}, TextCase{"++5", 0}, TextCase{"+-5", 0}, TextCase{"-.e1", 0},
                    TextCase{"\r5", 0}, TextCase{"\xC2\xA0" "5", 0},  // no-break space is no blank
                    TextCase{"\xEF\xBC\x95", 0},                      // fullwidth digit five
                    // A sign with no number after it: no number, so a plain 0.
                    TextCase{"-:5", 0}, TextCase{"-.", 0}, TextCase{"+e5", 0}, TextCase{"- x", 0},
                    TextCase{"-e-5", 0}));

// Digits on one side of the point are enough, leading zeros do not mean octal, and "-0" keeps its
// sign.
INSTANTIATE_TEST_SUITE_P(
    Plain, NumberTexts,
    testing::Values(TextCase{"0.001", 0.001}, TextCase{".5", 0.5}, TextCase{"-0.5", -0.5},
                    TextCase{" -0.5", -0.5}, TextCase{"0", 0}, TextCase{"-0", -0.0},
                    TextCase{"5.", 5}, TextCase{"+5", 5}, TextCase{"007", 7},
                    TextCase{"3.14159", 3.14159}, TextCase{"0.1", 0.1}));

// What was read before the first character that does not fit is kept. "0x1A" stops at the x and
// gives 0, where a bare strtod would read it as hexadecimal 26.
INSTANTIATE_TEST_SUITE_P(
    StopsAtTheFirstStranger, NumberTexts,
    testing::Values(TextCase{"1,5", 1}, TextCase{"1.2.3", 1.2}, TextCase{"3.14159 is pi", 3.14159},
                    TextCase{"0.75 inch", 0.75}, TextCase{"1/3", 1}, TextCase{"0x1A", 0},
                    TextCase{"5\r", 5}, TextCase{"2.5\xC2\xBD", 2.5}, TextCase{"12-3", 12}));

// These three characters are dropped inside the number too, not just around it: "\t- 1 .\n5 "
// becomes "-1.5", and "2 5" becomes 25.
INSTANTIATE_TEST_SUITE_P(
    BlanksTabsAndLineFeedsDropped, NumberTexts,
    testing::Values(TextCase{"2 5", 25}, TextCase{" 0.75", 0.75}, TextCase{"\t- 1 .\n5 ", -1.5},
                    TextCase{"2 e5", 200000}, TextCase{"1 e - 3", 0.001}, TextCase{"   ", 0},
                    TextCase{"- 0", -0.0}));

// An exponent counts only if a digit follows the e and its optional sign; otherwise the number
// ends before the e, so "1e+" is 1. The exponent takes no point, so "1e2.5" is 1e2.
INSTANTIATE_TEST_SUITE_P(
    Exponents, NumberTexts,
    testing::Values(TextCase{"1e-6", 1e-6}, TextCase{"1E3", 1000}, TextCase{"1e+2", 100},
                    TextCase{"1e", 1}, TextCase{"1e+", 1}, TextCase{"1e-x", 1}, TextCase{"2.5e", 2.5},
                    TextCase{".5e1", 5}, TextCase{"1ee2", 1}, TextCase{"1e2.5", 100}));

// Too large goes to the largest double, too small to a zero that keeps the sign. The smallest
// double above 0 is about 4.94e-324 and half of it about 2.47e-324, so 2e-324 rounds down to 0 and
// 3e-324 rounds up to it.
INSTANTIATE_TEST_SUITE_P(
    BeyondTheRange, NumberTexts,
    testing::Values(TextCase{"1e309", kMax}, TextCase{"-1e309", -kMax},
                    TextCase{"1e99999999999999999999999", kMax},
                    TextCase{"179769313486231580793728971405303415079934132710037826936173778980444"
                             "968292764750946649017977587207096330286416692887910946555547851940402"
                             "630657488671505820681908902000708383676273854845817711531764475730270"
                             "069855571366959622842914819860834936475292719074168444365510704342711"
                             "559699508093042880177904174497792",  // just beyond the largest double
                             kMax},
                    TextCase{"1.7976931348623157e308", kMax},
                    TextCase{"1e-400", 0}, TextCase{"-1e-400", -0.0}, TextCase{"2e-324", 0},
                    TextCase{"3e-324", std::numeric_limits<double>::denorm_min()},
                    TextCase{"0.0000e99999999999", 0}, TextCase{"1e-99999999999999999999", 0}));

// Whether a text beyond the range goes to the largest double or to 0 is
// told from where its first nonzero digit stands: leading zeros, trailing
// zeros and the exponent together.
INSTANTIATE_TEST_SUITE_P(
    RangeFromTheFirstDigit, NumberTexts,
    testing::Values(TextCase{"0." + Zeros(300) + "1e301", 1}, TextCase{"0." + Zeros(400) + "1e400", 0.1},
                    TextCase{"0." + Zeros(400) + "1e10", 0}, TextCase{"0." + Zeros(400) + "1", 0},
                    TextCase{"-0." + Zeros(400) + "1", -0.0},
                    TextCase{"0." + Zeros(2'000'000) + "1e1999990", 1e-11},
                    TextCase{"0." + Zeros(2'000'000) + "1e100", 0},
                    TextCase{"0." + Zeros(2'000) + "1e2400", kMax},  // 1e399
                    TextCase{"0.1" + Zeros(400) + "e310", kMax}, TextCase{"0.1" + Zeros(300) + "e308", 1e307},
                    TextCase{"0.1" + Zeros(300) + "e-330", 0},
                    TextCase{Zeros(400) + "1e-330", 0}, TextCase{Zeros(400) + "1e308", 1e308},
                    TextCase{Zeros(400) + "1e309", kMax}, TextCase{"1" + Zeros(400) + "e-400", 1},
                    TextCase{"1" + Zeros(400) + "e-800", 0}, TextCase{"1" + Zeros(400) + "e-100", 1e300},
                    TextCase{"-1" + Zeros(400), -kMax}));

// Exponents far beyond any double's: their own arithmetic is capped, and
// still tells the ends apart against millions of digits.
INSTANTIATE_TEST_SUITE_P(
    LongExponents, NumberTexts,
    testing::Values(TextCase{"1e1099511627776", kMax}, TextCase{"1e-1099511627776", 0},
                    TextCase{"1e1099511627775", kMax}, TextCase{"1e" + std::string(40, '9'), kMax},
                    TextCase{"0." + Zeros(1000) + "1e" + std::string(25, '9'), kMax},
                    TextCase{std::string(400, '1') + "e-" + std::string(25, '9'), 0},
                    TextCase{std::string(400, '1') + "e-399", 1.1111111111111112},
                    TextCase{"1e00000000000000000000000000000000000000002", 100},
                    TextCase{"1e-0000000000000000000000000000000000000000310", 1e-310},
                    // Millions of digits against an exponent of millions.
                    TextCase{"0." + Zeros(2'000'000) + "1e1500000", 0},
                    TextCase{std::string(2'000'000, '1') + "e-1500000", kMax}));

TEST(NumberFromText, LongTextsAreRead) {
    // Megabytes of digits: read once, each rounding to the right double.
    const std::string ones(5'000'000, '1');
    // Five million ones are about 1.1e4999999, far beyond the range.
    EXPECT_EQ(NumberFromText(ones), kMax);
    // The 1 is decimal number 5,000,001, so the exponent brings it back to exactly 1.
    EXPECT_EQ(NumberFromText("0." + std::string(5'000'000, '0') + "1e5000001"), 1.0);
    EXPECT_EQ(NumberFromText(std::string(5'000'000, ' ') + "0.75"), 0.75);
    // The number ends at the first x, and the long tail must not change it.
    EXPECT_EQ(NumberFromText("0.75" + std::string(5'000'000, 'x')), 0.75);
    EXPECT_EQ(NumberFromText("2." + std::string(5'000'000, '5')), 2.5555555555555554);
}

struct WholeCase {
    // A big integer: the table holds values that do not fit 64 bits.
    WholeNumber value;
    std::string text;
};

void PrintTo(const WholeCase& c, std::ostream* out) { *out << c.value << " -> '" << c.text << '\''; }

class WholeNumberTexts : public testing::TestWithParam<WholeCase> {};

// A number that is not negative gets a blank where a negative one has its minus, and 0 counts as
// not negative.
TEST_P(WholeNumberTexts, HaveASignPlace) {
    EXPECT_EQ(WholeNumberText(GetParam().value), GetParam().text);
}

// The shifts start from WholeNumber{1} because shifting a plain int by 64 or 100 bits is
// undefined.
INSTANTIATE_TEST_SUITE_P(
    Values, WholeNumberTexts,
    testing::Values(WholeCase{3, " 3"}, WholeCase{-9, "-9"}, WholeCase{0, " 0"},
                    WholeCase{106, " 106"}, WholeCase{1000000, " 1000000"},
                    WholeCase{WholeNumber{1} << 100, " 1267650600228229401496703205376"},
                    WholeCase{-(WholeNumber{1} << 64), "-18446744073709551616"}));

}  // namespace
