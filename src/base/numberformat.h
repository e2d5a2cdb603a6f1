#pragma once

#include <string>

namespace vorbex {

// Room for any %.21g of an extended value, with sign and a four-digit exponent.
constexpr int kFormatBufferSize = 32;

// The extended value correctly rounded to `digits` significant digits (1 to
// 21) and written like %.*g in the C locale; zero of either sign is "0".
// Returns the length, or -1 for an infinity or a NaN.
int FormatNumber(long double value, int digits, char* out);

// The same into a string; an infinity gives "inf" or "-inf".
std::string FormatNumber(long double value, int digits);

}  // namespace vorbex
