#include <algorithm>
#include <cmath>
#include <limits>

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

// A power as (hi + lo) * 2^scale with |hi| in [1, 2): the pair products then
// stay exact however far the power itself lies towards the ends of the range.
struct ScaledPair {
    Pair p;
    long long scale;
};

ScaledPair Normalized(const Pair& p, long long scale) {
    const int e = std::ilogb(p.hi);
    return {{std::ldexp(p.hi, -e), std::ldexp(p.lo, -e)}, scale + e};
}

// (hi + lo) * 2^scale rounded once. A normal result is hi + lo scaled exactly;
// scaling to a subnormal rounds again, which goes wrong only where the sum lay
// exactly halfway between two subnormals and its low part says to which side.
long double RoundScaled(const ScaledPair& v) {
    const long double s = v.p.hi + v.p.lo;
    const long double l = v.p.lo - (s - v.p.hi);
    constexpr long long kFarOut = 1 << 20;  // beyond the range either way, and an int
    const int scale = static_cast<int>(std::clamp(v.scale, -kFarOut, kFarOut));
    const long double t = std::ldexp(s, scale);
    if (l == 0 || std::ilogb(s) + v.scale >= std::numeric_limits<long double>::min_exponent - 1) return t;
    const long double d = s - std::ldexp(t, -scale);  // exact: what the scaling rounded off
    const long double half = std::ldexp(std::numeric_limits<long double>::denorm_min(), -scale - 1);
    constexpr long double kInf = std::numeric_limits<long double>::infinity();
    if (d == half && l > 0) return std::nextafter(t, kInf);
    if (d == -half && l < 0) return std::nextafter(t, -kInf);
    return t;
}

// Integer powers by squaring with twice the precision, so they round once:
// the library's powl is both slower and less exact for them.
constexpr long double kLargestSquaredExponent = 1024;

long double IntegerPower(long double base, long long n) {
    const bool reciprocal = n < 0;
    unsigned long long left = static_cast<unsigned long long>(reciprocal ? -n : n);
    ScaledPair result{{1, 0}, 0};
    ScaledPair square = Normalized({base, 0}, 0);
    while (left) {
        if (left & 1) result = Normalized(Multiply(result.p, square.p), result.scale + square.scale);
        left >>= 1;
        if (left) square = Normalized(Multiply(square.p, square.p), 2 * square.scale);
    }
    if (!reciprocal) return RoundScaled(result);
    // One Newton step on 1 / (hi + lo), with r * hi taken exactly.
    const long double r = 1 / result.p.hi;
    const Pair rh = TwoProduct(r, result.p.hi);
    const long double c = r * (((1 - rh.hi) - rh.lo) - r * result.p.lo);
    const long double hi = r + c;
    return RoundScaled(Normalized({hi, c - (hi - r)}, -result.scale));
}

}  // namespace

long double CheckedPower(long double base, long double exponent) {
    if (base == 0 && exponent < 0) {
        report.errorCode = kFloatDivideByZero;
        return 0;
    }
    if (std::fabs(exponent) <= kLargestSquaredExponent && IsWhole(exponent) && base != 0) {
        return Checked(IntegerPower(base, WholeOf(exponent)));
    }
    return Checked(std::pow(base, exponent));
}

}  // namespace vorbex
