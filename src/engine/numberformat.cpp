#include "engine/numberformat.h"

#include <charconv>
#include <cmath>

namespace vorbex {

namespace {

// Values at or above this magnitude round to infinity as doubles.
constexpr long double kDoubleOverflow = 0x1.fffffffffffff8p1023L;

}  // namespace

bool BeyondDoubleRange(long double value) { return std::fabs(value) >= kDoubleOverflow; }

int FormatNumber(long double value, int digits, char* out) {
    if (BeyondDoubleRange(value) || std::isnan(value)) return -1;
    const double d = static_cast<double>(value);
    if (d == 0) {
        out[0] = '0';
        return 1;
    }
    // to_chars never looks at the locale, and its general form is %.*g.
    const auto r = std::to_chars(out, out + kFormatBufferSize, d, std::chars_format::general, digits);
    return static_cast<int>(r.ptr - out);
}

std::string FormatNumber(long double value, int digits) {
    char buffer[kFormatBufferSize];
    const int n = FormatNumber(value, digits, buffer);
    if (n < 0) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace vorbex
