// The one reader of decimal numbers: command-line literals, stored values and
// the variable dialog's value text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorbex {

// 10^0 to 10^19: every power of ten a 64-bit integer holds, for the reader and the writer.
inline constexpr std::array<std::uint64_t, 20> kPowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
    return powers;
}();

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

// The same with the value returned in a register, for the scanner's loop.
long double ReadNumberValue(std::string_view text, std::size_t& length, NumberStatus& status);

// The extended value nearest to 10^n, as reading "1eN" gives; an infinity
// when it is beyond the range.
long double TenToThe(long long n);

}  // namespace vorbex
