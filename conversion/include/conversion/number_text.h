#pragma once

#include <string>
#include <string_view>

#include "conversion/fraction_search.h"

namespace conversion {

// Reads a number leniently from what a user typed (UTF-8).
//
// Every blank (U+0020), tab (U+0009) and line feed (U+000A) is dropped
// first, wherever it stands; no other character is. The longest prefix of
// what remains of the form  [+|-] digits [. digits] [(e|E) [+|-] digits]
// with at least one digit before or after the point is read, and whatever
// follows it is ignored; the exponent counts only where a digit follows the
// e and its sign. Digits are ASCII and "." is the only decimal separator,
// whatever the locale.
//
// The prefix is rounded to the nearest double, ties to even. One beyond the
// range of a double gives the largest finite double with its sign; one below
// the smallest subnormal rounds to a signed zero or the smallest subnormal.
// A text with no such prefix (empty, "abc", ".", "-", "inf", "nan") gives
// +0. Never returns an infinity or a NaN, never throws, and takes time
// linear in the length of the text.
double NumberFromText(std::string_view text);

// Writes a whole number in decimal digits, with no leading zeros, grouping
// or point, behind one sign character: a space for zero or a positive
// value, "-" for a negative one. So 3 gives " 3" and -9 gives "-9".
std::string WholeNumberText(const WholeNumber& value);

}  // namespace conversion
