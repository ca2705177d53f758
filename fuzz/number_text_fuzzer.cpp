// NumberFromText on arbitrary bytes: it returns a finite value, and on
// short texts the same value as a second, deliberately plain reading of the
// rules: drop the blanks, scan the number prefix by hand, read it with
// strtod in the C locale, clamp an overflow.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "conversion/number_text.h"

namespace {

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

double PlainReading(std::string_view text) {
    std::string kept;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') kept += c;
    }
    std::size_t end = 0;
    const auto skip_digits = [&](std::size_t at) {
        while (at < kept.size() && IsAsciiDigit(kept[at])) ++at;
        return at;
    };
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
    if (digit_count == 0) return 0.0;
    if (end < kept.size() && (kept[end] == 'e' || kept[end] == 'E')) {
        std::size_t at = end + 1;
        if (at < kept.size() && (kept[at] == '+' || kept[at] == '-')) ++at;
        if (at < kept.size() && IsAsciiDigit(kept[at])) end = skip_digits(at);
    }
    const std::string prefix = kept.substr(0, end);
    double value = std::strtod(prefix.c_str(), nullptr);
    if (std::isinf(value)) value = std::copysign(std::numeric_limits<double>::max(), value);
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double read = conversion::NumberFromText(text);
    if (!std::isfinite(read)) {
        std::fprintf(stderr, "NumberFromText gave %g\n", read);
        std::abort();
    }
    if (size <= 512) {
        const double plain = PlainReading(text);
        if (std::memcmp(&read, &plain, sizeof read) != 0) {
            std::fprintf(stderr, "NumberFromText gave %a, the plain reading %a\n", read, plain);
            std::abort();
        }
    }
    return 0;
}
