/*
 * Finds the end of the number at the start of a text by hand and hands just that prefix to strtod,
 * which gives the tests a second opinion on a reading.
 */
#include "plain_reading.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> PlainReading(std::string_view text) {
    if (text.size() > 10'000) return std::nullopt;
    std::string kept;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') kept += c;
    }
    const auto skip_digits = [&](std::size_t at) {
        while (at < kept.size() && IsAsciiDigit(kept[at])) ++at;
        return at;
    };
    std::size_t end = 0;
    if (end < kept.size() && (kept[end] == '+' || kept[end] == '-')) ++end;
    const std::size_t integer_start = end;
    end = skip_digits(end);
    std::size_t digit_count = end - integer_start;
    if (end < kept.size() && kept[end] == '.') {
        const std::size_t fraction_start = end + 1;
        const std::size_t fraction_end = skip_digits(fraction_start);
        digit_count += fraction_end - fraction_start;
        end = fraction_end;
    }
    // Without a digit there is no number, and the result is a plain 0 even after a minus.
    if (digit_count == 0) return 0.0;
    if (end < kept.size() && (kept[end] == 'e' || kept[end] == 'E')) {
        std::size_t at = end + 1;
        if (at < kept.size() && (kept[at] == '+' || kept[at] == '-')) ++at;
        // The end moves past the e only if a digit follows, so "1e+" keeps the prefix "1".
        if (at < kept.size() && IsAsciiDigit(kept[at])) end = skip_digits(at);
    }
    // Cutting the text keeps strtod from reading on by its own rules, such as the hexadecimal ones
    // for "0x1A"; here it sees "0".
    const std::string prefix = kept.substr(0, end);
    double value = std::strtod(prefix.c_str(), nullptr);
    // strtod gives an infinity with the sign of the text on overflow, and copysign carries that
    // sign over.
    if (std::isinf(value)) value = std::copysign(std::numeric_limits<double>::max(), value);
    return value;
}
