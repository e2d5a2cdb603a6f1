#pragma once

#include <string>

namespace vorbex {

// Room for any %.16g of a double, with sign and exponent.
constexpr int kFormatBufferSize = 32;

// The value rounded to double and written like %.*g in the C locale; zero of
// either sign is "0". Returns the length, or -1 when the value lies beyond double range.
int FormatNumber(long double value, int digits, char* out);

// The same into a string; beyond double range gives "inf" or "-inf".
std::string FormatNumber(long double value, int digits);

// True when the value would overflow on rounding to double.
bool BeyondDoubleRange(long double value);

}  // namespace vorbex
