// The one reader of decimal numbers: command-line literals, stored values and
// the variable dialog's value text.
#pragma once

#include <cstddef>
#include <string_view>

namespace vorbex {

enum class NumberStatus {
    kOk,
    kIncorrect,  // a second point, a point in the exponent, an exponent without digits
    kOverflow,   // beyond the extended range
};

struct NumberRead {
    long double value = 0;   // 0 unless kOk
    std::size_t length = 0;  // characters that belong to the number
    NumberStatus status = NumberStatus::kOk;
};

// Reads the number at the start of `text`, which begins with a digit: digits
// with at most one point, then optionally "e" or "E", an optional "(", an
// optional sign, exponent digits and, after "(", an optional ")" ("2e()" is
// 20). The number ends at the first character that cannot continue it. The
// value is the extended value nearest to the decimal, whatever the locale.
NumberRead ReadNumber(std::string_view text);

// The extended value nearest to 10^n, as reading "1eN" gives; an infinity
// when it is beyond the range.
long double TenToThe(long long n);

}  // namespace vorbex
