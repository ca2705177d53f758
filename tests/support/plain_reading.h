#pragma once

#include <optional>
#include <string_view>

// A second, deliberately plain reading of a field's text by the rules of
// NumberFromText: drop the blanks, tabs and line feeds, scan the number at
// the start by hand, read it with strtod in the C locale, and clamp a value
// beyond the range to the largest double. Nothing for texts over 10,000
// characters, which some C libraries read wrong (MinGW's).
std::optional<double> PlainReading(std::string_view text);
