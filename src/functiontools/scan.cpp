#include "functiontools/scan.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorbex {

namespace {

long double GridX(long double from, long double to, long double width, long k, long cells) {
    if (k == cells) return to;
    const long double t = static_cast<long double>(k) / static_cast<long double>(cells);  // exact: cells is 2^n
    return std::isfinite(width) ? from + width * t : (1 - t) * from + t * to;
}

int SignOf(long double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// Sign changes, zeros, gap edges and extrema of the samples.
long Features(const std::vector<Sample>& s) {
    long count = 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        const bool here = s[i].p.Defined(), next = s[i + 1].p.Defined();
        if (here != next) ++count;
        if (!here || !next) continue;
        if (SignOf(s[i].p.value) != SignOf(s[i + 1].p.value)) ++count;
        if (i == 0 || !s[i - 1].p.Defined()) continue;
        const long double a = s[i - 1].p.value, b = s[i].p.value, c = s[i + 1].p.value;
        if ((b > a && b >= c) || (b < a && b <= c)) ++count;
    }
    return count;
}

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
constexpr ValueOrder kLargestOrder = (static_cast<ValueOrder>(0x7ffe) << 63) | (kTopBit - 1);

}  // namespace

std::vector<Sample> Scan(CountedFunction& f, long double from, long double to) {
    const long double width = to - from;
    long cells = kScanCellsFirst;
    std::vector<Sample> samples(static_cast<std::size_t>(cells) + 1);
    for (long k = 0; k <= cells; ++k) {
        const long double x = GridX(from, to, width, k, cells);
        samples[static_cast<std::size_t>(k)] = {x, f(x)};
    }
    while (cells < kScanCellsMost && Features(samples) * kScanCellsPerFeature > cells) {
        cells *= 2;
        std::vector<Sample> finer(static_cast<std::size_t>(cells) + 1);
        for (long k = 0; k <= cells; ++k) {
            if (k % 2 == 0) {
                finer[static_cast<std::size_t>(k)] = samples[static_cast<std::size_t>(k / 2)];
            } else {
                const long double x = GridX(from, to, width, k, cells);
                finer[static_cast<std::size_t>(k)] = {x, f(x)};
            }
        }
        samples.swap(finer);
    }
    return samples;
}

ValueOrder OrderOf(long double x) {
    if (x == 0) return 0;
    // x86 extended: 64 bits of significand with its leading bit, then sign and exponent.
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &x, sizeof bytes);
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signExponent, bytes + 8, 2);
    const ValueOrder magnitude = (static_cast<ValueOrder>(signExponent & 0x7fff) << 63) | (significand & (kTopBit - 1));
    return (signExponent & 0x8000) ? -magnitude : magnitude;
}

long double ValueAt(ValueOrder order) {
    if (order == 0) return 0;
    const bool negative = order < 0;
    ValueOrder magnitude = negative ? -order : order;
    if (magnitude > kLargestOrder) magnitude = kLargestOrder;
    const auto exponent = static_cast<std::uint16_t>(magnitude >> 63);
    std::uint64_t significand = static_cast<std::uint64_t>(magnitude) & (kTopBit - 1);
    if (exponent > 0) significand |= kTopBit;
    const std::uint16_t signExponent = static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0));
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signExponent, 2);
    long double x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

long double Between(long double a, long double b) {
    const ValueOrder sum = OrderOf(a) + OrderOf(b);
    return ValueAt(sum >= 0 ? sum / 2 : -((-sum) / 2));
}

long double ShapeDistance(long double x, long double cell) { return 0x1p-30L * std::fmax(std::fabs(x), cell); }

Minimum Minimise(const std::function<long double(long double)>& g, long double a, long double b, long double x,
                 long double gx, long double relative, long double absolute, long double stopAt) {
    const auto value = [&](long double u) {
        const long double v = g(u);
        return std::isnan(v) ? HUGE_VALL : v;
    };
    constexpr long double kGolden = 0.3819660112501051517954131656343618823L;  // (3 - sqrt 5) / 2
    constexpr int kMostSteps = 400;
    long double w = x, v = x, fx = std::isnan(gx) ? HUGE_VALL : gx, fw = fx, fv = fx;
    long double d = 0, e = 0;
    if (fx <= stopAt) return {x, fx, true};
    for (int step = 0; step < kMostSteps; ++step) {
        const long double m = a + (b - a) / 2;
        const long double tol = relative * std::fabs(x) + absolute, tol2 = 2 * tol;
        if (std::fabs(x - m) <= tol2 - (b - a) / 2) break;
        long double p = 0, q = 0, r = 0;
        if (std::fabs(e) > tol && std::isfinite(fx) && std::isfinite(fw) && std::isfinite(fv)) {
            r = (x - w) * (fx - fv);
            q = (x - v) * (fx - fw);
            p = (x - v) * q - (x - w) * r;
            q = 2 * (q - r);
            if (q > 0) p = -p;
            q = std::fabs(q);
            r = e;
            e = d;
        }
        if (std::fabs(p) < std::fabs(q * r / 2) && p > q * (a - x) && p < q * (b - x)) {
            d = p / q;
            const long double u = x + d;
            if (u - a < tol2 || b - u < tol2) d = x < m ? tol : -tol;
        } else {
            e = (x < m ? b : a) - x;
            d = kGolden * e;
        }
        long double u = x + (std::fabs(d) >= tol ? d : d > 0 ? tol : -tol);
        if (!(u > a && u < b)) u = Between(a, b);
        if (u == x) break;
        const long double fu = value(u);
        if (fu <= stopAt) return {u, fu, true};
        if (fu <= fx) {
            (u < x ? b : a) = x;
            v = w;
            fv = fw;
            w = x;
            fw = fx;
            x = u;
            fx = fu;
        } else {
            (u < x ? a : b) = u;
            if (fu <= fw || w == x) {
                v = w;
                fv = fw;
                w = u;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
    return {x, fx, false};
}

}  // namespace vorbex
