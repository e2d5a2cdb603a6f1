#include "functiontools/extrema.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/numberformat.h"
#include "engine/engine.h"
#include "functiontools/scan.h"

namespace vorbex {

namespace {

// At a true extremum f is flat near it against its fall to the neighbouring
// samples: (2t/h)^2 of it for a smooth one, 2t/h for a kink; at a pole or a
// jump it falls as far within 2t as to the samples.
constexpr long double kFlatness = 64;

struct Candidate {
    const Sample& left;
    const Sample& mid;
    const Sample& right;
};

// g rises from the minimum as c*d^2 near it, as the rise at some distance
// shows once it stands clear of g's rounding (a kink or a flatter top only
// makes this larger than the true spread); x is lost where the rise is within
// that rounding. The distance starts at the shape test's and grows up to the
// bracket's width.
template <typename G>
long double XError(G& g, const Minimum& m, long double gBelow, long double gAbove, long double step,
                   long double widest) {
    const auto noise = [&](long double a, long double b) {
        return 16 * std::numeric_limits<long double>::epsilon() *
                   std::max({std::fabs(m.value), std::fabs(a), std::fabs(b)}) +
               std::numeric_limits<long double>::denorm_min();
    };
    long double rise = std::min(gBelow, gAbove) - m.value, rounding = noise(gBelow, gAbove);
    while (!(rise > 4 * rounding) && step * 4 <= widest) {
        step *= 4;
        const long double below = g(m.x - step), above = g(m.x + step);
        if (!std::isfinite(below) || !std::isfinite(above)) break;
        rise = std::min(below, above) - m.value;
        rounding = noise(below, above);
    }
    const long double ulp = std::nextafter(std::fabs(m.x), HUGE_VALL) - std::fabs(m.x);
    if (!(rise > rounding)) return std::max(step, ulp);
    return std::max(step * std::sqrt(rounding / rise), ulp);
}

// With g = sign * f: sample i is g's least beside its neighbours (the first
// sample of a flat stretch stands for it), by more than rounding explains.
bool LeastSample(const std::vector<Sample>& s, std::size_t i, long double sign) {
    const bool hasLeft = i > 0, hasRight = i + 1 < s.size();
    const long double here = sign * s[i].p.value;
    if (hasLeft && !(here < sign * s[i - 1].p.value)) return false;
    if (hasRight && !(hasLeft ? here <= sign * s[i + 1].p.value : here < sign * s[i + 1].p.value)) return false;
    const long double left = sign * s[hasLeft ? i - 1 : i].p.value, right = sign * s[hasRight ? i + 1 : i].p.value;
    return StandsOut(here, hasLeft ? left : right, hasRight ? right : left);
}

class ExtremumFinder {
public:
    ExtremumFinder(CountedFunction& f, long double from, long double to, long double cell)
        : f_(f), from_(from), to_(to), cell_(cell) {}

    std::vector<Extremum> extrema;

    // Brent's minimisation of g = sign * f (f itself for a minimum, -f for a
    // maximum) between the candidate's neighbours, then the shape test: g
    // defined within 2t on both sides, and flat there against its rise to
    // the samples.
    void FromCandidate(const Candidate& c, bool maximum) {
        const long double sign = maximum ? -1 : 1;
        const long double here = sign * c.mid.p.value;
        const long double left = sign * c.left.p.value, right = sign * c.right.p.value;
        const auto g = [&](long double x) {
            const Point p = f_(x);
            return p.Defined() ? sign * p.value : HUGE_VALL;
        };
        const Minimum m =
            Minimise(g, c.left.x, c.right.x, c.mid.x, here, 0x1p-63L, 0x1p-64L * (c.right.x - c.left.x), -HUGE_VALL);
        const long double t = ShapeDistance(m.x, cell_);
        const long double below = m.x - 2 * t, above = m.x + 2 * t;
        if (!(below > from_ && above < to_)) return;
        const long double gBelow = g(below), gAbove = g(above);
        if (!std::isfinite(gBelow) || !std::isfinite(gAbove)) return;
        const long double near = std::max(gBelow, gAbove) - m.value;
        const long double far = std::min(left, right) - m.value;
        if (StandsOut(m.value, left, right) && near <= far / kFlatness)
            extrema.push_back(
                {maximum, m.x, sign * m.value, XError(g, m, gBelow, gAbove, 2 * t, c.right.x - c.left.x)});
    }

private:
    CountedFunction& f_;
    long double from_, to_, cell_;
};

// The extrema of f over from < to, from its scan: at each sample that is
// defined with its neighbours and the least or the greatest among them.
std::vector<Extremum> ScanForExtrema(CountedFunction& counted, long double from, long double to) {
    const std::vector<Sample> s = Scan(counted, from, to);
    const std::size_t last = s.size() - 1;
    ExtremumFinder finder(counted, from, to, to / kScanCellsFirst - from / kScanCellsFirst);
    for (std::size_t i = 0; i <= last; ++i) {
        if (!s[i].p.Defined()) continue;
        const bool hasLeft = i > 0, hasRight = i < last;
        if ((hasLeft && !s[i - 1].p.Defined()) || (hasRight && !s[i + 1].p.Defined())) continue;
        const Candidate c{s[hasLeft ? i - 1 : i], s[i], s[hasRight ? i + 1 : i]};
        for (const bool maximum : {false, true}) {
            if (LeastSample(s, i, maximum ? -1 : 1)) finder.FromCandidate(c, maximum);
        }
    }
    return std::move(finder.extrema);
}

}  // namespace

ExtremaResult FindExtrema(const FunctionOfX& f, long double from, long double to) {
    ExtremaResult result;
    if (!OrderFiniteBounds(from, to, result.fault)) return result;
    const QuietEvaluation quiet;
    CountedFunction counted(f);
    if (from < to) result.extrema = ScanForExtrema(counted, from, to);
    std::sort(result.extrema.begin(), result.extrema.end(),
              [](const Extremum& a, const Extremum& b) { return a.x < b.x; });
    result.extrema.erase(
        std::unique(result.extrema.begin(), result.extrema.end(),
                    [](const Extremum& a, const Extremum& b) { return a.maximum == b.maximum && a.x == b.x; }),
        result.extrema.end());
    result.evaluations = counted.evaluations;
    if (result.extrema.empty())
        result.fault = "no extremum in (" + FormatNumber(from, 16) + ", " + FormatNumber(to, 16) + ")";
    return result;
}

}  // namespace vorbex
