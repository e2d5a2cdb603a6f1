#include "base/numberformat.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "base/numberread.h"

namespace vorbex {

namespace {

__extension__ typedef unsigned __int128 U128;  // GCC and Clang on 64-bit targets

static_assert(std::numeric_limits<long double>::digits == 64, "the x87 extended format");

// 21 digits tell every extended value apart; the exact path works up to 19,
// the digits a 64-bit integer holds.
constexpr int kMaxDigits = 21;
constexpr int kMaxExactDigits = 19;

constexpr auto& kPow10 = kPowersOfTen;

// 5^54 is the largest power of five below 2^127, so twice a remainder still fits.
constexpr int kMaxPow5 = 54;

struct Pow5Table {
    U128 p[kMaxPow5 + 1];
};

constexpr Pow5Table MakePow5() {
    Pow5Table t{};
    t.p[0] = 1;
    for (int i = 1; i <= kMaxPow5; ++i) t.p[i] = t.p[i - 1] * 5;
    return t;
}

constexpr Pow5Table kPow5 = MakePow5();

// The eight digits of v < 10^8 as characters in one word, the first in its
// lowest byte: the halves, quarters and digits split by multiplying with
// reciprocals, every lane at once.
std::uint64_t Digits8(std::uint64_t v) {
    std::uint64_t x = v / 10000 | (v % 10000) << 32;
    const std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007Full;
    x = hundreds | (x - hundreds * 100) << 16;
    const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000Full;
    x = tens | (x - tens * 10) << 8;
    return x | 0x3030303030303030ull;
}

int BitLength(U128 v) {
    const auto high = static_cast<std::uint64_t>(v >> 64);
    if (high) return 128 - __builtin_clzll(high);
    const auto low = static_cast<std::uint64_t>(v);
    return low ? 64 - __builtin_clzll(low) : 0;
}

// floor(m * 2^q * 10^s), and where the dropped remainder lies against one half.
struct Scaled {
    U128 whole;
    int half;  // -1 below one half, 0 exactly one half, +1 above
};

// Exact in 128-bit integers; false when the numbers do not fit, which happens
// only for values far from 1 (roughly below 1e-12 or above 1e45 at 16 digits).
bool Scale(std::uint64_t m, int q, int s, Scaled& r) {
    if (s >= 0) {
        if (s > 27) return false;  // 5^27 < 2^63 keeps m * 5^s below 2^127
        const U128 num = static_cast<U128>(m) * kPow5.p[s];
        const int shift = q + s;
        if (shift >= 0) {
            if (BitLength(num) + shift > 127) return false;
            r = {num << shift, -1};
            return true;
        }
        const int down = -shift;
        if (down > 127) return false;
        const U128 rem = num & ((static_cast<U128>(1) << down) - 1);
        const U128 half = static_cast<U128>(1) << (down - 1);
        r = {num >> down, rem < half ? -1 : (rem == half ? 0 : 1)};
        return true;
    }
    const int u = -s;
    if (u > kMaxPow5) return false;
    U128 num = m;
    U128 den = kPow5.p[u];
    const int shift = q - u;
    if (shift >= 0) {
        if (shift > 63) return false;
        num <<= shift;
    } else {
        if (BitLength(den) - shift > 127) return false;
        den <<= -shift;
    }
    const U128 rem = num % den;
    const U128 twice = rem << 1;
    r = {num / den, twice < den ? -1 : (twice == den ? 0 : 1)};
    return true;
}

// The significant digits of a, rounded to `digits`, as characters, with the
// decimal exponent of the first one. Returns false when out of reach of Scale.
bool ExactDigits(long double a, int digits, char* text, int& exponent) {
    // The x87 extended format: a 64-bit mantissa with its leading bit, then
    // the sign and a 15-bit exponent biased by 16383.
    std::uint64_t m = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&m, &a, sizeof m);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&a) + sizeof m, sizeof signAndExponent);
    const int biased = signAndExponent & 0x7fff;
    int q = biased - 16383 - 63;
    if (biased == 0) {  // subnormal
        const int zeros = __builtin_clzll(m);
        m <<= zeros;
        q = 1 - 16383 - 63 - zeros;
    }
    // a >= 2^(q+63), so this is the decimal exponent or one off; the loop corrects it.
    int k = ((q + 63) * 78913) >> 18;
    for (int attempt = 0; attempt < 3; ++attempt) {
        Scaled sc{};
        if (!Scale(m, q, digits - 1 - k, sc)) return false;
        if (sc.whole >= kPow10[static_cast<std::size_t>(digits)]) {
            ++k;
            continue;
        }
        if (sc.whole < kPow10[static_cast<std::size_t>(digits - 1)]) {
            --k;
            continue;
        }
        auto d = static_cast<std::uint64_t>(sc.whole);
        if (sc.half > 0 || (sc.half == 0 && (d & 1))) ++d;
        if (d == kPow10[static_cast<std::size_t>(digits)]) {
            d = kPow10[static_cast<std::size_t>(digits - 1)];
            ++k;
        }
        if (digits <= 16) {
            // Two words of eight digits, the last `digits` of the 16 kept.
            const U128 all = Digits8(d / 100000000) | static_cast<U128>(Digits8(d % 100000000)) << 64;
            const U128 kept = all >> (8 * (16 - digits));
            std::memcpy(text, &kept, 16);
        } else {
            for (int i = digits; i > 0; --i, d /= 10) text[i - 1] = static_cast<char>('0' + d % 10);
        }
        exponent = k;
        return true;
    }
    return false;
}

// The C library's %e is exact for every extended value; only its digits and
// exponent are taken, so the locale's decimal point does not matter.
void LibraryDigits(long double a, int digits, char* text, int& exponent) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", digits - 1, a);
    const char* p = buffer;
    int n = 0;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && n < digits) text[n++] = *p;
    }
    while (n < digits) text[n++] = '0';
    int sign = 1;
    if (*p == 'e') ++p;
    if (*p == '-' || *p == '+') sign = *p++ == '-' ? -1 : 1;
    int e = 0;
    for (; *p >= '0' && *p <= '9'; ++p) e = e * 10 + (*p - '0');
    exponent = sign * e;
}

// The significant digits of the first `digits` of text, trailing zeros dropped.
int Significant(const char* text, int digits) {
    if (digits > 16) {
        int n = digits;
        while (n > 1 && text[n - 1] == '0') --n;
        return n;
    }
    U128 word;
    std::memcpy(&word, text, 16);
    constexpr U128 kZeros = static_cast<U128>(0x3030303030303030ull) << 64 | 0x3030303030303030ull;
    const U128 values = (word ^ kZeros) & (~static_cast<U128>(0) >> (128 - 8 * digits));
    return values ? (BitLength(values) + 7) / 8 : 1;
}

// %g's shape for `digits` significant digits with the decimal exponent k. Up
// to 16 digits the text (32 bytes) goes out in copies of fixed size, which
// `out`'s kFormatBufferSize bytes hold from the sign on.
char* Shape(const char* text, int digits, int k, char* p) {
    const int n = Significant(text, digits);
    if (k < -4 || k >= digits) {
        *p++ = text[0];
        if (n > 1) {
            *p++ = '.';
            for (int i = 1; i < n; ++i) *p++ = text[i];
        }
        *p++ = 'e';
        *p++ = k < 0 ? '-' : '+';
        const int e = k < 0 ? -k : k;
        char exp[8];
        int len = 0;
        for (int v = e; v > 0 || len < 2; v /= 10) exp[len++] = static_cast<char>('0' + v % 10);
        while (len > 0) *p++ = exp[--len];
        return p;
    }
    if (digits <= 16) {
        static_assert(kFormatBufferSize >= 1 + 16 + 15);
        if (k < 0) {
            static constexpr char kLeading[8] = {'0', '.', '0', '0', '0', '0', '0', '0'};
            std::memcpy(p, kLeading, sizeof kLeading);
            std::memcpy(p + 1 - k, text, 16);
            return p + 1 - k + n;
        }
        // A whole number's digits up to k are the text's, zeros included.
        std::memcpy(p, text, 16);
        if (n <= k + 1) return p + k + 1;
        std::memcpy(p + k + 2, text + k + 1, 15);
        p[k + 1] = '.';
        return p + n + 1;
    }
    if (k >= 0) {
        for (int i = 0; i <= k; ++i) *p++ = i < n ? text[i] : '0';
        if (n > k + 1) {
            *p++ = '.';
            for (int i = k + 1; i < n; ++i) *p++ = text[i];
        }
        return p;
    }
    *p++ = '0';
    *p++ = '.';
    for (int i = 0; i < -k - 1; ++i) *p++ = '0';
    for (int i = 0; i < n; ++i) *p++ = text[i];
    return p;
}

}  // namespace

int FormatNumber(long double value, int digits, char* out) {
    if (!std::isfinite(value)) return -1;
    if (value == 0) {
        out[0] = '0';
        return 1;
    }
    if (digits < 1) digits = 1;
    if (digits > kMaxDigits) digits = kMaxDigits;
    char* p = out;
    if (value < 0) *p++ = '-';
    const long double a = std::fabs(value);
    char text[32] = {};  // Shape reads 16 bytes at a time
    int k = 0;
    if (digits > kMaxExactDigits || !ExactDigits(a, digits, text, k)) LibraryDigits(a, digits, text, k);
    return static_cast<int>(Shape(text, digits, k, p) - out);
}

std::string FormatNumber(long double value, int digits) {
    char buffer[kFormatBufferSize];
    const int n = FormatNumber(value, digits, buffer);
    if (n < 0) return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace vorbex
