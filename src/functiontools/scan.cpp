#include "functiontools/scan.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace vorbex {

namespace {

long double GridX(long double from, long double to, long double width, long double t) {
    if (t == 1) return to;
    return std::isfinite(width) ? from + width * t : (1 - t) * from + t * to;
}

int SignOf(long double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The features of the samples in units of cells, ascending: at sample i, or
// inside cell i as i + 1/2.
std::vector<long double> FeaturesOf(const std::vector<Sample>& s) {
    const std::size_t cells = s.size() - 1;
    std::vector<long double> at;
    const auto defined = [&](std::size_t i) { return s[i].p.Defined(); };
    // A zero counts where f leaves 0, not inside a stretch of zeros.
    const auto zero = [&](std::size_t j) { return defined(j) && s[j].p.value == 0; };
    for (std::size_t i = 0; i < cells; ++i) {
        if (zero(i) && !((i == 0 || zero(i - 1)) && zero(i + 1))) at.push_back(static_cast<long double>(i));
        const bool gapEdge = defined(i) != defined(i + 1);
        const bool signChange = defined(i) && SignOf(s[i].p.value) * SignOf(s[i + 1].p.value) < 0;
        if (gapEdge || signChange) at.push_back(static_cast<long double>(i) + 0.5L);
        if (i == 0 || !defined(i - 1) || !defined(i) || !defined(i + 1)) continue;
        const long double a = s[i - 1].p.value, b = s[i].p.value, c = s[i + 1].p.value;
        if ((b > a && b >= c) || (b < a && b <= c)) at.push_back(static_cast<long double>(i));
    }
    std::sort(at.begin(), at.end());
    return at;
}

// Whether the slope in cell i falls to under a quarter of that two cells
// away on either side without changing sign (f defined from sample i - 2 to
// i + 3).
bool SlopeDipsAt(const std::vector<Sample>& s, std::size_t i) {
    for (std::size_t j = i - 2; j <= i + 3; ++j) {
        if (!s[j].p.Defined()) return false;
    }
    const auto slope = [&](std::size_t k) { return (s[k + 1].p.value - s[k].p.value) / (s[k + 1].x - s[k].x); };
    const long double here = slope(i);
    const long double near[] = {slope(i - 1), slope(i + 1)}, far[] = {slope(i - 2), slope(i + 2)};
    bool dip = SignOf(here) != 0;
    for (const long double v : {near[0], near[1], far[0], far[1]}) dip = dip && SignOf(v) == SignOf(here);
    dip = dip && std::fabs(here) <= std::fabs(near[0]) && std::fabs(here) <= std::fabs(near[1]);
    return dip && 4 * std::fabs(here) < std::fabs(far[0]) && 4 * std::fabs(here) < std::fabs(far[1]);
}

// The cells to halve: those around two features (a sign change, a zero, a
// gap's edge, an extremum of the samples) fewer than kScanCellsPerFeature
// cells apart, and those around a cell where the slope dips, where a pair of
// extrema may hide.
std::vector<bool> CellsToHalve(const std::vector<Sample>& s) {
    const std::size_t cells = s.size() - 1;
    std::vector<bool> halve(cells, false);
    const auto mark = [&](long first, long last) {
        for (long i = std::max(first, 0L); i <= last && i < static_cast<long>(cells); ++i)
            halve[static_cast<std::size_t>(i)] = true;
    };
    const std::vector<long double> at = FeaturesOf(s);
    for (std::size_t k = 0; k + 1 < at.size(); ++k) {
        if (at[k + 1] - at[k] < kScanCellsPerFeature)
            mark(static_cast<long>(std::floor(at[k])) - 2, static_cast<long>(std::ceil(at[k + 1])) + 1);
    }
    for (std::size_t i = 2; i + 2 < cells; ++i) {
        if (SlopeDipsAt(s, i)) mark(static_cast<long>(i) - 1, static_cast<long>(i) + 1);
    }
    return halve;
}

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
constexpr ValueOrder kLargestOrder = (static_cast<ValueOrder>(0x7ffe) << 63) | (kTopBit - 1);

}  // namespace

std::vector<Sample> Scan(CountedFunction& f, long double from, long double to) {
    const long double width = to - from;
    // Each sample's place in the interval, as an exact binary fraction.
    std::vector<long double> t(static_cast<std::size_t>(kScanCellsFirst) + 1);
    std::vector<Sample> samples(t.size());
    for (std::size_t k = 0; k < t.size(); ++k) {
        t[k] = static_cast<long double>(k) / kScanCellsFirst;
        const long double x = GridX(from, to, width, t[k]);
        samples[k] = {x, f(x)};
    }
    for (int round = 0; round < kScanHalvings; ++round) {
        const std::vector<bool> halve = CellsToHalve(samples);
        const auto added = static_cast<std::size_t>(std::count(halve.begin(), halve.end(), true));
        if (added == 0 || samples.size() + added > static_cast<std::size_t>(kScanSamplesMost)) break;
        std::vector<long double> finerT;
        std::vector<Sample> finer;
        finerT.reserve(samples.size() + added);
        finer.reserve(samples.size() + added);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            finerT.push_back(t[i]);
            finer.push_back(samples[i]);
            if (i + 1 == samples.size() || !halve[i]) continue;
            const long double middle = (t[i] + t[i + 1]) / 2;
            const long double x = GridX(from, to, width, middle);
            if (!(x > samples[i].x && x < samples[i + 1].x)) continue;  // as fine as the 80-bit values go
            finerT.push_back(middle);
            finer.push_back({x, f(x)});
        }
        t.swap(finerT);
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

namespace {

constexpr long double kGolden = 0.3819660112501051517954131656343618823L;  // (3 - sqrt 5) / 2

// Brent's state: the bracket [a, b]; x the least value so far, w the one
// before it, v the one before w; d the last step and e the one before it.
struct BrentSearch {
    long double a, b;
    long double x, w, v;
    long double fx, fw, fv;
    long double d = 0, e = 0;

    // Sets d, the next step from x (m the bracket's middle, tol the
    // tolerance): to the parabola's least point through x, w and v where it
    // falls inside the bracket and the steps shrink fast enough, else a
    // golden section.
    void ChooseStep(long double m, long double tol) {
        const long double tol2 = 2 * tol;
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
    }

    // Narrows the bracket by g(u) = fu and keeps the three least points.
    void Take(long double u, long double fu) {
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
};

}  // namespace

Minimum Minimise(const std::function<long double(long double)>& g, long double a, long double b, long double x,
                 long double gx, long double relative, long double absolute, long double stopAt) {
    const auto value = [&](long double u) {
        const long double v = g(u);
        return std::isnan(v) ? HUGE_VALL : v;
    };
    constexpr int kMostSteps = 400;
    const long double fx = std::isnan(gx) ? HUGE_VALL : gx;
    if (fx <= stopAt) return {x, fx, true};
    BrentSearch s{a, b, x, x, x, fx, fx, fx};
    for (int step = 0; step < kMostSteps; ++step) {
        const long double m = s.a + (s.b - s.a) / 2;
        const long double tol = relative * std::fabs(s.x) + absolute;
        if (std::fabs(s.x - m) <= 2 * tol - (s.b - s.a) / 2) break;
        s.ChooseStep(m, tol);
        long double u = s.x + (std::fabs(s.d) >= tol ? s.d : s.d > 0 ? tol : -tol);
        if (!(u > s.a && u < s.b)) u = Between(s.a, s.b);
        if (u == s.x) break;
        const long double fu = value(u);
        if (fu <= stopAt) return {u, fu, true};
        s.Take(u, fu);
    }
    return {s.x, s.fx, false};
}

bool OrderFiniteBounds(long double& from, long double& to, std::string& fault) {
    if (from > to) std::swap(from, to);
    if (std::isfinite(from) && std::isfinite(to)) return true;
    fault = "the bounds must be finite";
    return false;
}

}  // namespace vorbex
