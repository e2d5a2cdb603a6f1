#include "base/numberread.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vorbex {

namespace {

// Any integer of up to 19 digits is exact in the 64-bit mantissa, and so is
// every power of ten up to 10^27 (5^27 < 2^64): one multiplication or division
// of the two then rounds correctly.
constexpr int kExactDigits = 19;
constexpr int kExactPower = 27;

constexpr auto& kIntPow10 = kPowersOfTen;

constexpr long double kPow10[kExactPower + 1] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                                 1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                                 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// Exponents this large are far beyond any number; further digits change nothing.
constexpr long long kExponentCap = 100000000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The C library's reader is correctly rounded. It gets the digits alone and an
// exponent, which read the same in every locale (no decimal point to misread).
long double LibraryValue(std::string_view mantissa, long long exponent) {
    char small[160];
    std::string large;
    char* buffer = small;
    const std::size_t room = mantissa.size() + 24;
    if (room > sizeof small) {
        large.resize(room);
        buffer = large.data();
    }
    std::size_t n = 0;
    for (const char c : mantissa) {
        if (IsDigit(c) && (n > 0 || c != '0')) buffer[n++] = c;
    }
    if (n == 0) return 0;
    std::snprintf(buffer + n, room - n, "e%lld", exponent);
    return std::strtold(buffer, nullptr);
}

}  // namespace

// One pass over the text, its parts read in the order they stand: splitting it
// would only pass the same state around.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
long double ReadNumberValue(std::string_view text, std::size_t& length, NumberStatus& status) {
    const std::size_t n = text.size();
    long double value = 0;
    if (const std::size_t shortLength = ReadShortNumber(text.data(), text.data() + n, value)) {
        length = shortLength;
        status = NumberStatus::kOk;
        return value;
    }
    std::size_t i = 0;
    std::uint64_t mantissa = 0;
    int significant = 0;          // digits in mantissa, from the first non-zero one
    long long trailingZeros = 0;  // zeros read since the last digit put into mantissa
    long long fractionDigits = 0;
    bool point = false;
    bool tooLong = false;
    const auto incorrect = [&] {
        length = i;
        status = NumberStatus::kIncorrect;
        return 0.0L;
    };
    for (; i < n; ++i) {
        const char c = text[i];
        if (c == '.') {
            if (point) return incorrect();
            point = true;
            continue;
        }
        if (!IsDigit(c)) break;
        if (point) ++fractionDigits;
        if (c == '0') {
            if (significant > 0) ++trailingZeros;
        } else if (tooLong || significant + trailingZeros + 1 > kExactDigits) {
            tooLong = true;
        } else {
            mantissa =
                mantissa * kIntPow10[static_cast<std::size_t>(trailingZeros + 1)] + static_cast<std::uint64_t>(c - '0');
            significant += static_cast<int>(trailingZeros) + 1;
            trailingZeros = 0;
        }
    }
    const std::string_view digits = text.substr(0, i);
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool bracketed = false;
        bool negative = false;
        bool any = false;
        if (i < n && text[i] == '(') {
            bracketed = true;
            ++i;
        }
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negative = text[i] == '-';
            ++i;
        }
        for (;;) {
            const char c = i < n ? text[i] : '\0';
            if (IsDigit(c)) {
                any = true;
                if (exponent < kExponentCap) exponent = exponent * 10 + (c - '0');
                ++i;
            } else if (c == '.') {
                return incorrect();
            } else if (c == ')' && bracketed) {
                ++i;
                if (!any) exponent = 1;
                break;
            } else {
                if (!any) return incorrect();
                break;
            }
        }
        if (negative) exponent = -exponent;
    }
    length = i;
    status = NumberStatus::kOk;
    if (significant == 0) return 0;  // all zeros, whatever the exponent
    const long long power = exponent + trailingZeros - fractionDigits;
    if (!tooLong && power >= -kExactPower && power <= kExactPower) {
        const auto m = static_cast<long double>(mantissa);
        return power >= 0 ? m * kPow10[power] : m / kPow10[-power];
    }
    value = LibraryValue(digits, exponent - fractionDigits);
    if (!std::isinf(value)) return value;
    status = NumberStatus::kOverflow;
    return 0;
}

NumberRead ReadNumber(std::string_view text) {
    NumberRead r;
    r.value = ReadNumberValue(text, r.length, r.status);
    return r;
}

long double TenToThe(long long n) {
    if (n >= -kExactPower && n <= kExactPower) return n >= 0 ? kPow10[n] : 1 / kPow10[-n];
    return LibraryValue("1", n);
}

}  // namespace vorbex
