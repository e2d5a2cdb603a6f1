#include "functiontools/roots.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "base/numberformat.h"
#include "engine/engine.h"
#include "functiontools/scan.h"

namespace vorbex {

namespace {

// Away from a root |f| grows: by this factor within the probes of Grows.
constexpr long double kGrowth = 64;
// Evaluations one bracket or one gap's edge may take at most.
constexpr int kMostSteps = 200;

bool SameSign(long double a, long double b) { return (a > 0) == (b > 0); }

// Brent's bracket of a root: b the best point so far, c the other end, a the
// point before b; d the last step and e the one before it.
struct RootBracket {
    long double a, fa, b, fb, c, fc, d, e;

    // After a step: c back on the other side of the root from b.
    void KeepSignChange() {
        if (!SameSign(fb, fc)) return;
        c = a;
        fc = fa;
        d = e = b - a;
    }

    // b the end where |f| is the smaller.
    void PutBestAtB() {
        if (!(std::fabs(fc) < std::fabs(fb))) return;
        a = b;
        b = c;
        c = a;
        fa = fb;
        fb = fc;
        fc = fa;
    }

    // The next point, strictly between b and c (a becomes b): inverse
    // quadratic interpolation, or the secant while a == c, where it shrinks
    // the bracket fast enough, else halving the bracket's bits.
    long double NextPoint() {
        const long double tol = LDBL_EPSILON * std::fabs(b) + LDBL_TRUE_MIN;
        const long double xm = (c - b) / 2;
        const bool bisect = !(std::fabs(e) >= tol && std::fabs(fa) > std::fabs(fb) && Interpolate(xm, tol));
        a = b;
        fa = fb;
        long double next;
        if (bisect) {
            next = Between(b, c);
            d = e = next - b;
        } else {
            next = b + (std::fabs(d) > tol ? d : xm > 0 ? tol : -tol);
        }
        if (!(next > std::min(b, c) && next < std::max(b, c))) next = Between(b, c);
        return next;
    }

private:
    // Sets the step d by interpolation, when it is small enough to take.
    bool Interpolate(long double xm, long double tol) {
        long double p, q;
        const long double s = fb / fa;
        if (a == c) {
            p = 2 * xm * s;
            q = 1 - s;
        } else {
            const long double qa = fa / fc, r = fb / fc;
            p = s * (2 * xm * qa * (qa - r) - (b - a) * (r - 1));
            q = (qa - 1) * (r - 1) * (s - 1);
        }
        if (p > 0) q = -q;
        p = std::fabs(p);
        if (!(2 * p < 3 * xm * q - std::fabs(tol * q) && p < std::fabs(e * q / 2))) return false;
        e = d;
        d = p / q;
        return true;
    }
};

class RootFinder {
public:
    RootFinder(CountedFunction& f, long double from, long double to, long double cell)
        : f_(f), from_(from), to_(to), cell_(cell) {}

    std::vector<long double> roots;
    long mostPerBracket = 0;

    // Brent's method from a sign change of f between two samples down to
    // two neighbouring 80-bit values, then the shape test: a root only where
    // |f| grows away from them on both sides, which a pole or a jump fails.
    void SignChange(const Sample& lo, const Sample& hi) {
        const long start = f_.evaluations;
        const std::size_t found = roots.size();
        Narrow(lo, hi);
        if (roots.size() > found) mostPerBracket = std::max(mostPerBracket, f_.evaluations - start);
    }

    // From a defined sample towards an undefined point, down to the last
    // defined 80-bit value: a root there when f is 0 to what one step
    // towards the inside changes it by, and grows inwards (sqrt(x) at 0, not
    // ln(x) or 1/sqrt(x)). A sign change on the way is narrowed as any other
    // (1/(x-0.5)^2-1e30 beside its pole).
    void GapEdge(const Sample& defined, long double undefined) {
        Sample in = defined;
        long double out = undefined;
        for (int step = 0; step < kMostSteps && !Adjacent(in.x, out); ++step) {
            const long double mid = Between(in.x, out);
            const Point p = f_(mid);
            if (!p.Defined()) {
                out = mid;
                continue;
            }
            const Sample next{mid, p};
            if (p.value == 0) {
                if (in.p.value != 0) roots.push_back(mid);  // the first of zeros up to the edge
            } else if (in.p.value != 0 && !SameSign(in.p.value, p.value)) {
                if (in.x < mid) {
                    SignChange(in, next);
                } else {
                    SignChange(next, in);
                }
            }
            in = next;
        }
        if (in.p.value == 0) return;  // listed on the way
        const int inward = in.x < out ? -1 : 1;
        const Point next = f_(Beside(in.x, inward));
        if (!next.Defined() || !(std::fabs(in.p.value) <= 4 * std::fabs(next.value - in.p.value))) return;
        if (Grows(in.x, inward, defined, std::fabs(in.p.value))) roots.push_back(in.x);
    }

    // A local minimum of |f| among the samples, without a sign change: the
    // minimum of |f| between the neighbours. Where f changes sign on the way
    // the pair of roots is bracketed; a minimum that is not 0 is a touching
    // root when it is no larger than |f|'s rise within ShapeDistance of it.
    void Dip(const Sample& left, const Sample& mid, const Sample& right) {
        const long double sign = mid.p.value > 0 ? 1 : -1;
        Sample last;
        const auto g = [&](long double x) {
            last = {x, f_(x)};
            return last.p.Defined() ? sign * last.p.value : HUGE_VALL;
        };
        const Minimum m =
            Minimise(g, left.x, right.x, mid.x, std::fabs(mid.p.value), 0x1p-60L, 0x1p-64L * (right.x - left.x), 0);
        if (m.stopped) return Crossed(left, last, right);
        const long double t = ShapeDistance(m.x, cell_);
        const long double below = m.x - 2 * t, above = m.x + 2 * t;
        if (below < from_ || above > to_) return;
        const long double gBelow = g(below);
        if (gBelow <= 0) return Crossed(left, last, right);
        const long double gAbove = g(above);
        if (gAbove <= 0) return Crossed(left, last, right);
        if (!(m.value <= std::min(gBelow, gAbove) - m.value)) return;
        // A touch this close to 0 is at 0 when f is 0 there (x^4).
        if (below < 0 && above > 0 && g(0) == 0) return roots.push_back(0);
        roots.push_back(m.x);
    }

private:
    // f is 0 at `at`, or of the other sign than at left and right.
    void Crossed(const Sample& left, const Sample& at, const Sample& right) {
        if (at.p.value == 0) {
            roots.push_back(at.x);
            return;
        }
        if (at.x < left.x || at.x > right.x) return;
        SignChange(left, at);
        SignChange(at, right);
    }

    void Narrow(const Sample& lo, const Sample& hi) {
        RootBracket r{lo.x, lo.p.value, hi.x, hi.p.value, lo.x, lo.p.value, hi.x - lo.x, hi.x - lo.x};
        for (int step = 0; step < kMostSteps; ++step) {
            if (step > 0) r.KeepSignChange();
            r.PutBestAtB();
            if (Adjacent(r.b, r.c)) break;
            const long double next = r.NextPoint();
            const Point p = f_(next);
            if (!p.Defined()) {
                GapEdge(lo, next);
                GapEdge(hi, next);
                return;
            }
            if (p.value == 0) {
                roots.push_back(next);
                return;
            }
            r.b = next;
            r.fb = p.value;
        }
        const bool bLow = r.b < r.c;
        const long double m = std::fabs(r.fb);
        if (Grows(bLow ? r.b : r.c, -1, lo, m) && Grows(bLow ? r.c : r.b, 1, hi, m)) roots.push_back(r.b);
    }

    // |f| reaches kGrowth * level somewhere from x towards `end` (direction
    // -1 or 1): 2^16 and 2^32 values away, or at the sample `end` itself.
    bool Grows(long double x, int direction, const Sample& end, long double level) {
        for (const long long steps : {1LL << 16, 1LL << 32}) {
            const long double y = Beside(x, direction * steps);
            if (direction < 0 ? y <= end.x : y >= end.x) break;
            const Point p = f_(y);
            if (p.Defined() && std::fabs(p.value) >= kGrowth * level) return true;
        }
        return end.p.Defined() && std::fabs(end.p.value) >= kGrowth * level;
    }

    CountedFunction& f_;
    long double from_, to_, cell_;
};

bool Nonzero(const Sample& s) { return s.p.Defined() && s.p.value != 0; }

// A run of zero samples (a plateau of zeros) is listed once, at its start.
void ListZeroSamples(const std::vector<Sample>& s, std::vector<long double>& roots) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool zero = s[i].p.Defined() && s[i].p.value == 0;
        const bool zeroBefore = i > 0 && s[i - 1].p.Defined() && s[i - 1].p.value == 0;
        if (zero && !zeroBefore) roots.push_back(s[i].x);
    }
}

// Each sign change and each edge of a gap between neighbouring samples.
void NarrowBetweenSamples(const std::vector<Sample>& s, RootFinder& finder) {
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        const Sample &a = s[i], &b = s[i + 1];
        if (Nonzero(a) && Nonzero(b)) {
            if (!SameSign(a.p.value, b.p.value)) finder.SignChange(a, b);
        } else if (Nonzero(a) && !b.p.Defined()) {
            finder.GapEdge(a, b.x);
        } else if (Nonzero(b) && !a.p.Defined()) {
            finder.GapEdge(b, a.x);
        }
    }
}

// Sample i is a local minimum of |f| without a sign change: f nonzero there
// and of its sign at its neighbours, |f| below that on the left and not above
// that on the right (below it at the first sample).
bool LocalMinimumOfAbs(const std::vector<Sample>& s, std::size_t i) {
    if (!Nonzero(s[i])) return false;
    const long double here = std::fabs(s[i].p.value);
    const bool hasLeft = i > 0, hasRight = i + 1 < s.size();
    const auto alike = [&](const Sample& n) { return Nonzero(n) && SameSign(n.p.value, s[i].p.value); };
    if (hasLeft && !(alike(s[i - 1]) && here < std::fabs(s[i - 1].p.value))) return false;
    if (!hasRight) return true;
    const long double right = std::fabs(s[i + 1].p.value);
    return alike(s[i + 1]) && (hasLeft ? here <= right : here < right);
}

// Each local minimum of |f| among the samples that stands out from rounding.
void ProbeDips(const std::vector<Sample>& s, RootFinder& finder) {
    const std::size_t last = s.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        if (!LocalMinimumOfAbs(s, i)) continue;
        const bool hasLeft = i > 0, hasRight = i < last;
        const long double left = std::fabs(s[hasLeft ? i - 1 : i + 1].p.value);
        const long double right = std::fabs(s[hasRight ? i + 1 : i - 1].p.value);
        if (StandsOut(std::fabs(s[i].p.value), left, right))
            finder.Dip(s[hasLeft ? i - 1 : i], s[i], s[hasRight ? i + 1 : i]);
    }
}

// The roots of f over from < to, from its scan.
void ScanForRoots(CountedFunction& counted, long double from, long double to, RootsResult& result) {
    const std::vector<Sample> s = Scan(counted, from, to);
    RootFinder finder(counted, from, to, to / kScanCellsFirst - from / kScanCellsFirst);
    ListZeroSamples(s, finder.roots);
    NarrowBetweenSamples(s, finder);
    ProbeDips(s, finder);
    result.roots = std::move(finder.roots);
    result.mostPerBracket = finder.mostPerBracket;
}

}  // namespace

RootsResult FindRoots(const FunctionOfX& f, long double from, long double to) {
    RootsResult result;
    if (!OrderFiniteBounds(from, to, result.fault)) return result;
    const QuietEvaluation quiet;
    CountedFunction counted(f);
    if (from == to) {
        const Point p = counted(from);
        if (p.Defined() && p.value == 0) result.roots.push_back(from);
    } else {
        ScanForRoots(counted, from, to, result);
    }
    std::sort(result.roots.begin(), result.roots.end());
    result.roots.erase(std::unique(result.roots.begin(), result.roots.end()), result.roots.end());
    result.evaluations = counted.evaluations;
    if (result.roots.empty())
        result.fault = "no root in [" + FormatNumber(from, 16) + ", " + FormatNumber(to, 16) + "]";
    return result;
}

}  // namespace vorbex
