// NumberFromText on arbitrary bytes: it returns a finite value, and on
// short texts the same value as a second, plain reading of the rules.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "conversion/number_text.h"
#include "plain_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double read = conversion::NumberFromText(text);
    if (!std::isfinite(read)) {
        std::fprintf(stderr, "NumberFromText gave %g\n", read);
        std::abort();
    }
    if (size <= 512) {
        const double plain = *PlainReading(text);
        if (std::memcmp(&read, &plain, sizeof read) != 0) {
            std::fprintf(stderr, "NumberFromText gave %a, the plain reading %a\n", read, plain);
            std::abort();
        }
    }
    return 0;
}
