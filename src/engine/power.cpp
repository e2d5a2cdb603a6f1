#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// A power as (hi + lo) * 2^scale with |hi| from 1 to 2: the pair products then
// stay exact however far the power itself lies towards the ends of the range.
struct ScaledPair {
    Pair p;
    long long scale;
};

constexpr int kMinExponent = std::numeric_limits<long double>::min_exponent - 1;  // of the smallest normal
constexpr int kMaxExponent = std::numeric_limits<long double>::max_exponent - 1;

// ilogb, read from the bits for normal numbers.
int BinaryExponent(long double v) {
    std::uint16_t signAndExponent = 0;
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&v) + 8, sizeof signAndExponent);
    const int biased = signAndExponent & 0x7fff;
    if (biased == 0 || biased == 0x7fff) return std::ilogb(v);
    return biased - 16383;
}

// 2^e for a normal exponent, made from its bits: the library's ldexp is slow.
long double PowerOfTwo(int e) {
    long double v = 0;
    const std::uint64_t mantissa = std::uint64_t{1} << 63;
    const auto biased = static_cast<std::uint16_t>(e + 16383);
    std::memcpy(&v, &mantissa, sizeof mantissa);
    std::memcpy(reinterpret_cast<char*>(&v) + 8, &biased, sizeof biased);
    return v;
}

ScaledPair Normalized(const Pair& p, long long scale) {
    const int e = BinaryExponent(p.hi);
    if (-e < kMinExponent || -e > kMaxExponent) return {{std::ldexp(p.hi, -e), std::ldexp(p.lo, -e)}, scale + e};
    const long double f = PowerOfTwo(-e);
    return {{p.hi * f, p.lo * f}, scale + e};
}

// The product of two pairs. Scaled, both are normalized, so it lies below 4 in
// magnitude and is brought back under 2.
template <bool kScaled>
ScaledPair Product(const ScaledPair& x, const ScaledPair& y) {
    const Pair p = Multiply(x.p, y.p);
    if (!kScaled) return {p, 0};
    const long long scale = x.scale + y.scale;
    if (std::fabs(p.hi) < 2) return {p, scale};
    return {{p.hi * 0.5L, p.lo * 0.5L}, scale + 1};
}

// (hi + lo) * 2^scale rounded once. A normal result is hi + lo scaled exactly;
// scaling to a subnormal rounds again, which goes wrong only where the sum lay
// exactly halfway between two subnormals and its low part says to which side.
long double RoundScaled(const ScaledPair& v) {
    const long double s = v.p.hi + v.p.lo;
    const long double l = v.p.lo - (s - v.p.hi);
    const bool normal = BinaryExponent(s) + v.scale >= kMinExponent;
    // Exact for a normal result, an infinity past the largest.
    if (normal && v.scale >= kMinExponent && v.scale <= kMaxExponent) return s * PowerOfTwo(static_cast<int>(v.scale));
    constexpr long long kFarOut = 1 << 20;  // beyond the range either way, and an int
    const int scale = static_cast<int>(std::clamp(v.scale, -kFarOut, kFarOut));
    const long double t = std::ldexp(s, scale);
    if (normal || l == 0) return t;
    const long double d = s - std::ldexp(t, -scale);  // exact: what the scaling rounded off
    const long double half = std::ldexp(std::numeric_limits<long double>::denorm_min(), -scale - 1);
    constexpr long double kInf = std::numeric_limits<long double>::infinity();
    if (d == half && l > 0) return std::nextafter(t, kInf);
    if (d == -half && l < 0) return std::nextafter(t, -kInf);
    return t;
}

// Integer powers by squaring with twice the precision, so they round once:
// the library's powl is both slower and less exact for them. Far inside the
// range the pairs need no scale of their own, which saves its cost there.
constexpr long double kLargestSquaredExponent = 1024;
constexpr long long kUnscaledLimit = 16000;  // binary magnitudes the pairs reach unscaled

template <bool kScaled>
long double IntegerPower(long double base, unsigned long long n, bool reciprocal) {
    ScaledPair result{{1, 0}, 0};
    ScaledPair square = kScaled ? Normalized({base, 0}, 0) : ScaledPair{{base, 0}, 0};
    for (unsigned long long left = n; left;) {
        if (left & 1) result = Product<kScaled>(result, square);
        left >>= 1;
        if (left) square = Product<kScaled>(square, square);
    }
    Pair p = result.p;
    if (reciprocal) {
        // One Newton step on 1 / (hi + lo), with r * hi taken exactly.
        const long double r = 1 / p.hi;
        const Pair rh = TwoProduct(r, p.hi);
        const long double c = r * (((1 - rh.hi) - rh.lo) - r * p.lo);
        const long double hi = r + c;
        p = {hi, c - (hi - r)};
    }
    if (!kScaled) return p.hi + p.lo;
    return RoundScaled(reciprocal ? Normalized(p, -result.scale) : ScaledPair{p, result.scale});
}

long double IntegerPower(long double base, long long n) {
    const unsigned long long m = static_cast<unsigned long long>(n < 0 ? -n : n);
    const long long magnitude =
        (std::abs(static_cast<long long>(BinaryExponent(base))) + 1) * static_cast<long long>(m);
    if (magnitude < kUnscaledLimit) return IntegerPower<false>(base, m, n < 0);
    return IntegerPower<true>(base, m, n < 0);
}

// sqrt(x) as s + t: the library's root, correctly rounded, and one Newton step
// from the exact residual x - s * s (exact by Sterbenz, s * s within a factor 2 of x).
Pair SquareRoot(const Pair& x) {
    const long double s = std::sqrt(x.hi);
    const Pair square = TwoProduct(s, s);
    return {s, (((x.hi - square.hi) - square.lo) + x.lo) / (2 * s)};
}

// Where the pairs' low parts stay normal and their splits finite.
constexpr long double kRootLow = 0x1p-10000L, kRootHigh = 0x1p10000L;

// x^0.25 and x^1.5 from square roots carried with twice the precision and
// rounded once: the library's powl takes 12 to 40 times as long for them.
// A midpoint is exact only for x^1.5 with x a square, where every step is exact.
long double QuarterPower(long double x) {
    const Pair r = SquareRoot(SquareRoot({x, 0}));
    return r.hi + r.lo;
}

long double PowerOneAndAHalf(long double x) {
    const Pair r = SquareRoot({x, 0});
    const Pair p = TwoProduct(x, r.hi);
    return p.hi + (p.lo + x * r.lo);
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
    if (base > 0) {
        // sqrtl is correctly rounded, and so the correctly rounded power.
        if (exponent == 0.5L) return Checked(std::sqrt(base));
        if (base > kRootLow && base < kRootHigh) {
            if (exponent == 0.25L) return QuarterPower(base);
            if (exponent == 1.5L) return PowerOneAndAHalf(base);
        }
    }
    return Checked(std::pow(base, exponent));
}

}  // namespace vorbex
