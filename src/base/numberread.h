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

// The same as extended values, every one exact.
inline constexpr std::array<long double, 20> kExtendedPowersOfTen = [] {
    std::array<long double, 20> powers{};
    for (std::size_t i = 0; i < powers.size(); ++i) powers[i] = static_cast<long double>(kPowersOfTen[i]);
    return powers;
}();

// The common number at the start of [text, end), which begins with a digit: at
// most 19 digits, one point and no exponent. Its digits, leading zeros and all,
// make an exact integer, and one division by an exact power of ten rounds
// correctly. Returns its length, or 0 when the number needs ReadNumberValue.
// Inline: the scanner's loop takes most numbers so.
inline std::size_t ReadShortNumber(const char* text, const char* end, long double& value) {
    constexpr std::size_t kMost = 19;
    const std::size_t n = static_cast<std::size_t>(end - text);
    std::uint64_t digits = 0;
    std::size_t point = 0;  // the place after the point; 0 for none
    std::size_t j = 0;
    for (; j < n && j <= kMost; ++j) {
        const auto d = static_cast<unsigned>(text[j] - '0');
        if (d < 10) {
            digits = digits * 10 + d;
        } else if (text[j] == '.' && point == 0) {
            point = j + 1;
        } else {
            break;
        }
    }
    if (j - (point ? 1 : 0) > kMost) return 0;
    if (j < n) {
        const char next = text[j];
        if (static_cast<unsigned>(next - '0') < 10 || next == '.' || next == 'e' || next == 'E') return 0;
    }
    const auto m = static_cast<long double>(digits);
    value = point == 0 || point == j ? m : m / kExtendedPowersOfTen[j - point];
    return j;
}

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
