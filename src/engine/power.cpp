#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/faults.h"
#include "engine/whole.h"

namespace vorbex {

namespace {

// A value as an unevaluated sum hi + lo, with |lo| at most half an ulp of hi.
struct Pair {
    long double hi;
    long double lo;
};

// a * b exactly as hi + lo (Dekker's product; the split keeps 32 bits a half).
Pair TwoProduct(long double a, long double b) {
    constexpr long double kSplit = 4294967297.0L;  // 2^32 + 1
    const long double p = a * b;
    const long double ca = kSplit * a;
    const long double ah = ca - (ca - a);
    const long double al = a - ah;
    const long double cb = kSplit * b;
    const long double bh = cb - (cb - b);
    const long double bl = b - bh;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

Pair Multiply(const Pair& x, const Pair& y) {
    const Pair p = TwoProduct(x.hi, y.hi);
    const long double lo = p.lo + (x.hi * y.lo + x.lo * y.hi);
    const long double hi = p.hi + lo;
    return {hi, lo - (hi - p.hi)};
}

// Integer powers by squaring with twice the precision, so they round once:
// the library's powl is both slower and less exact for them.
constexpr long double kLargestSquaredExponent = 1024;

long double IntegerPower(long double base, long long n) {
    const bool reciprocal = n < 0;
    unsigned long long left = static_cast<unsigned long long>(reciprocal ? -n : n);
    Pair result{1, 0};
    Pair square{base, 0};
    while (left) {
        if (left & 1) result = Multiply(result, square);
        left >>= 1;
        if (left) square = Multiply(square, square);
    }
    if (!reciprocal) return result.hi + result.lo;
    // One Newton step on 1 / (hi + lo), with r * hi taken exactly.
    const long double r = 1 / result.hi;
    const Pair rh = TwoProduct(r, result.hi);
    const long double t = ((1 - rh.hi) - rh.lo) - r * result.lo;
    return r + r * t;
}

// ilogb, read from the bits for normal numbers.
int BinaryExponent(long double v) {
    std::uint16_t signAndExponent = 0;
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&v) + 8, sizeof signAndExponent);
    const int biased = signAndExponent & 0x7fff;
    if (biased == 0 || biased == 0x7fff) return std::ilogb(v);
    return biased - 16383;
}

}  // namespace

long double CheckedPower(long double base, long double exponent) {
    if (base == 0 && exponent < 0) {
        report.errorCode = kFloatDivideByZero;
        return 0;
    }
    // The pair products stay exact while no intermediate leaves the range.
    if (std::fabs(exponent) <= kLargestSquaredExponent && IsWhole(exponent) && base != 0 &&
        std::fabs(exponent * BinaryExponent(base)) < 16000) {
        return Checked(IntegerPower(base, WholeOf(exponent)));
    }
    return Checked(std::pow(base, exponent));
}

}  // namespace vorbex
