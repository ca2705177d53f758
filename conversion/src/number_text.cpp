#include "conversion/number_text.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <system_error>

namespace conversion {
namespace {

bool IsDropped(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Walks a text with the dropped characters skipped.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) { SkipDropped(); }

    bool AtEnd() const { return position_ == text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[position_]; }
    void Advance() {
        ++position_;
        SkipDropped();
    }

private:
    void SkipDropped() {
        while (position_ < text_.size() && IsDropped(text_[position_])) ++position_;
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

constexpr std::int64_t kExponentLimit = std::int64_t{1} << 40;

// The number prefix of a text, without its dropped characters and its
// sign, plus what is needed to tell an overflow from an underflow.
struct NumberPrefix {
    bool negative = false;
    std::string chars;  // [digits][.digits][e[-]digits], as std::from_chars reads it
    // Decimal exponent of the first nonzero digit, clamped; meaningless
    // when every digit is zero.
    std::int64_t decimal_exponent = 0;
};

// Reads the longest number prefix, or nothing if the text has none.
bool ReadNumberPrefix(std::string_view text, NumberPrefix& prefix) {
    Scanner scanner(text);
    if (scanner.Peek() == '+' || scanner.Peek() == '-') {
        prefix.negative = scanner.Peek() == '-';
        scanner.Advance();
    }
    std::int64_t integer_digits = 0;  // from the first nonzero digit on
    std::int64_t leading_fraction_zeros = 0;
    bool nonzero_seen = false;
    bool digit_seen = false;
    while (IsDigit(scanner.Peek())) {
        const char c = scanner.Peek();
        nonzero_seen = nonzero_seen || c != '0';
        if (nonzero_seen && integer_digits < kExponentLimit) ++integer_digits;
        digit_seen = true;
        prefix.chars += c;
        scanner.Advance();
    }
    if (scanner.Peek() == '.') {
        prefix.chars += '.';
        scanner.Advance();
        while (IsDigit(scanner.Peek())) {
            const char c = scanner.Peek();
            if (!nonzero_seen && c == '0' && leading_fraction_zeros < kExponentLimit) {
                ++leading_fraction_zeros;
            }
            nonzero_seen = nonzero_seen || c != '0';
            digit_seen = true;
            prefix.chars += c;
            scanner.Advance();
        }
    }
    if (!digit_seen) return false;

    std::int64_t exponent = 0;
    if (scanner.Peek() == 'e' || scanner.Peek() == 'E') {
        // The exponent counts only if a digit follows the e and its sign.
        Scanner lookahead = scanner;
        lookahead.Advance();
        bool exponent_negative = false;
        if (lookahead.Peek() == '+' || lookahead.Peek() == '-') {
            exponent_negative = lookahead.Peek() == '-';
            lookahead.Advance();
        }
        if (IsDigit(lookahead.Peek())) {
            prefix.chars += exponent_negative ? "e-" : "e";
            while (IsDigit(lookahead.Peek())) {
                const char c = lookahead.Peek();
                if (exponent < kExponentLimit) exponent = exponent * 10 + (c - '0');
                prefix.chars += c;
                lookahead.Advance();
            }
            if (exponent_negative) exponent = -exponent;
        }
    }
    prefix.decimal_exponent = integer_digits > 0 ? exponent + integer_digits - 1
                                          : exponent - leading_fraction_zeros - 1;
    return true;
}

}  // namespace

double NumberFromText(std::string_view text) {
    NumberPrefix prefix;
    if (!ReadNumberPrefix(text, prefix)) return 0.0;

    double magnitude = 0.0;
    const char* first = prefix.chars.data();
    const char* last = first + prefix.chars.size();
    const std::from_chars_result read =
        std::from_chars(first, last, magnitude, std::chars_format::general);
    if (read.ec == std::errc::result_out_of_range) {
        // Only far beyond either end of the range of a double, so the
        // decimal exponent tells which end.
        magnitude = prefix.decimal_exponent > 0 ? std::numeric_limits<double>::max() : 0.0;
    }
    return prefix.negative ? -magnitude : magnitude;
}

std::string WholeNumberText(const WholeNumber& value) {
    std::string digits = value.str();
    if (value.sign() >= 0) digits.insert(digits.begin(), ' ');
    return digits;
}

}  // namespace conversion
