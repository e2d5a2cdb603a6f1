// Adaptive 21-point Gauss-Kronrod quadrature with Wynn's epsilon extrapolation,
// the scheme of QUADPACK's QAGS and QAGI, in 80 bits. Bisection finds interior
// kinks and jumps; the extrapolation over ever smaller end intervals takes
// singular ends (sqrt, ln, 1/sqrt) to full precision and detects divergence.
// The estimate is QUADPACK's, made more pessimistic where that one can fail
// (kinks, the last bit of x far from 0, the guess of the extrapolated limit).
#include "functiontools/integral.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <optional>
#include <vector>

#include "base/numberformat.h"
#include "engine/engine.h"

namespace vorbex {

namespace {

constexpr long double kEps = LDBL_EPSILON;
// The rounding one rule adds: a few ulps of f and of the sum, per unit of
// the integral of |f|.
constexpr long double kRoundingFloor = 10 * kEps;
// The requested error, per unit of the integral of |f|: 80 bits' worth.
constexpr long double kTolerance = 20 * kEps;
// The least error a result claims, per unit of the integral of |f|, as
// QUADPACK's: an interval's estimate is a heuristic that a kink can fool by a
// few times kTolerance (abs(x-c)^1.1 with c between the nodes).
constexpr long double kLeastError = 50 * kEps;
// A result that stopped short of kTolerance is still given when its honest
// estimate is this close: near a singular end other than 0 the 80-bit x
// cannot come closer than its last bit, and f may round.
constexpr long double kUsable = 1e-8L;
// The limit's error is judged from the spread of its last three values: a
// guess, so it is taken ten times over.
constexpr long double kExtrapolationMargin = 10;
constexpr int kMaxIntervals = 2000;
constexpr long kEvaluationLimit = 400000;
constexpr int kPieceLimit = 64;

// Nodes and weights of the 21-point Kronrod rule and its embedded 10-point
// Gauss rule on [-1, 1], computed with mpmath at 80 digits.
constexpr std::array<long double, 11> kNodes = {0.995657163025808080735527280689002848L,
                                                0.973906528517171720077964012084452053L,
                                                0.930157491355708226001207180059508346L,
                                                0.865063366688984510732096688423493049L,
                                                0.780817726586416897063717578345042377L,
                                                0.679409568299024406234327365114873576L,
                                                0.562757134668604683339000099272694141L,
                                                0.433395394129247190799265943165784162L,
                                                0.294392862701460198131126603103865566L,
                                                0.148874338981631210884826001129719985L,
                                                0.0L};
constexpr std::array<long double, 11> kKronrodWeights = {
    0.0116946388673718742780643960621920484L, 0.0325581623079647274788189724593897606L,
    0.0547558965743519960313813002445801764L, 0.0750396748109199527670431409161900094L,
    0.0931254545836976055350654650833663444L, 0.10938715880229764189921059032580496L,
    0.12349197626206585107795810983107416L,   0.134709217311473325928054001771706833L,
    0.142775938577060080797094273138717061L,  0.147739104901338491374841515972068046L,
    0.149445554002916905664936468389821204L};
// For the Gauss nodes kNodes[1], kNodes[3], ..., kNodes[9].
constexpr std::array<long double, 5> kGaussWeights = {
    0.0666713443086881375935688098933317929L, 0.149451349150580593145776339657697332L,
    0.219086362515982043995534934228163192L, 0.269266719309996355091226921569469353L,
    0.295524224714752870173892994651338329L};

std::string Number(long double x) { return FormatNumber(x, 16); }

bool PoleLike(ErrorCode code, long double value) {
    return code == kFloatOverflow || code == kFloatDivideByZero || code == kDivideByZero ||
           (code == kOk && std::isinf(value));
}

// One piece of the range, from < to, with at most one infinite end: f in the
// variable the rule integrates (x itself, or t in (0, 1) with x = from +
// (1 - t)/t or x = to - (1 - t)/t), its ends never evaluated.
class Integrand {
public:
    Integrand(const FunctionOfX& f, long double from, long double to, long& evaluations)
        : f_(f), from_(from), to_(to), evaluations_(evaluations) {}

    bool Transformed() const { return std::isinf(from_) || std::isinf(to_); }
    long double X(long double t) const {
        long double x = t;
        if (std::isinf(to_)) x = from_ + (1 - t) / t;
        if (std::isinf(from_)) x = to_ - (1 - t) / t;
        if (x <= from_) x = std::nextafter(from_, to_);
        if (x >= to_) x = std::nextafter(to_, from_);
        return x;
    }

    // How far t may as well have been: the rounding of x, and for a mapped
    // range of t, as a change of t.
    long double Slack(long double t) const {
        const long double x = X(t);
        if (!Transformed()) return 0.5L * kEps * std::fabs(x);
        return 0.5L * kEps * (std::fabs(x) * t * t + 2 * t);
    }

    long double operator()(long double t) {
        if (gap) return 0;
        const long double x = X(t);
        ++evaluations_;
        const Point p = f_.Value(x);
        long double value = p.value;
        if (p.Defined() && Transformed()) value /= t * t;
        if (!p.Defined() || !std::isfinite(value)) {
            gap = true;
            gapX = x;
            gapError = p.Defined() ? kFloatOverflow : p.error;
            gapValue = p.Defined() ? value : p.value;
            return 0;
        }
        return value;
    }

    bool gap = false;
    long double gapX = 0;
    ErrorCode gapError = kOk;
    long double gapValue = 0;

private:
    const FunctionOfX& f_;
    long double from_, to_;
    long& evaluations_;
};

struct Rule {
    long double value = 0;
    long double error = 0;
    long double absolute = 0;  // of |f|
    long double spread = 0;    // of |f - mean|
    bool saturated = false;    // the error is the spread: the rule tells nothing
    // Of f' times the rounding of each x: what the nodes' last bits alone can
    // move, however fine the intervals (sin(x) near 1e6).
    long double rounding = 0;
};

Rule Kronrod21(Integrand& g, long double a, long double b) {
    const long double center = 0.5L * (a + b), half = 0.5L * (b - a), halfAbs = std::fabs(half);
    const long double fc = g(center);
    long double kronrod = kKronrodWeights[10] * fc, gauss = 0, absolute = std::fabs(kronrod);
    std::array<long double, 10> left{}, right{};
    // The nodes in ascending order and f at them, for the slope.
    std::array<long double, 21> t{}, v{}, w{};
    t[10] = center;
    v[10] = fc;
    w[10] = kKronrodWeights[10];
    for (std::size_t j = 0; j < 10; ++j) {
        const long double offset = half * kNodes[j];
        left[j] = g(center - offset);
        right[j] = g(center + offset);
        t[j] = center - offset;
        t[20 - j] = center + offset;
        v[j] = left[j];
        v[20 - j] = right[j];
        w[j] = w[20 - j] = kKronrodWeights[j];
        const long double sum = left[j] + right[j];
        kronrod += kKronrodWeights[j] * sum;
        absolute += kKronrodWeights[j] * (std::fabs(left[j]) + std::fabs(right[j]));
        if (j % 2 == 1) gauss += kGaussWeights[j / 2] * sum;
    }
    const long double mean = kronrod * 0.5L;
    long double spread = kKronrodWeights[10] * std::fabs(fc - mean);
    for (std::size_t j = 0; j < 10; ++j)
        spread += kKronrodWeights[j] * (std::fabs(left[j] - mean) + std::fabs(right[j] - mean));
    Rule r;
    r.value = kronrod * half;
    r.absolute = absolute * halfAbs;
    r.spread = spread * halfAbs;
    const long double difference = std::fabs((kronrod - gauss) * half);
    r.error = difference;
    if (r.spread != 0 && r.error != 0) r.error = r.spread * std::fmin(1.0L, std::pow(200 * r.error / r.spread, 1.5L));
    // The power trusts f to be smooth; at a kink (abs(x-c)^1.1) the Kronrod
    // value is hardly better than the Gauss one, so the difference itself stays.
    r.error = std::fmax(r.error, difference);
    if (r.absolute > LDBL_MIN / (50 * kEps)) r.error = std::fmax(kRoundingFloor * r.absolute, r.error);
    r.saturated = r.error == r.spread;
    for (std::size_t k = 0; k < 21; ++k) {
        const std::size_t lo = k == 0 ? 0 : k - 1, hi = k == 20 ? 20 : k + 1;
        const long double slope = (v[hi] - v[lo]) / (t[hi] - t[lo]);
        if (std::isfinite(slope)) r.rounding += w[k] * std::fabs(slope) * g.Slack(t[k]);
    }
    r.rounding *= halfAbs;
    r.error += r.rounding;
    return r;
}

// Wynn's epsilon algorithm on the sequence of the areas, as QUADPACK's QELG:
// the limit and an error from the spread of its last three values.
class Extrapolation {
public:
    void Append(long double area) { T(size_++) = area; }
    int Size() const { return size_; }

    // The limit so far, and its error estimate.
    std::pair<long double, long double> Limit() {
        ++calls_;
        long double error = HUGE_VALL, result = T(size_ - 1);
        if (size_ >= 3) {
            const int count = size_;
            const int newElements = (size_ - 1) / 2;
            T(size_ + 1) = T(size_ - 1);
            T(size_ - 1) = LDBL_MAX;  // finite, so that it is never "close" to a neighbour
            int k1 = size_ - 1;
            bool converged = false;
            for (int i = 0; i < newElements; ++i) {
                const long double e0 = T(k1 - 2), e1 = T(k1 - 1), e2 = T(k1 + 2);
                const long double delta2 = e2 - e1, err2 = std::fabs(delta2);
                const long double tol2 = std::fmax(std::fabs(e2), std::fabs(e1)) * kEps;
                const long double delta3 = e1 - e0, err3 = std::fabs(delta3);
                const long double tol3 = std::fmax(std::fabs(e1), std::fabs(e0)) * kEps;
                if (err2 <= tol2 && err3 <= tol3) {
                    // e0, e1 and e2 agree to the last bit.
                    result = e2;
                    error = err2 + err3;
                    converged = true;
                    break;
                }
                const long double e3 = T(k1);
                T(k1) = e1;
                const long double delta1 = e1 - e3, err1 = std::fabs(delta1);
                const long double tol1 = std::fmax(std::fabs(e1), std::fabs(e3)) * kEps;
                if (err1 <= tol1 || err2 <= tol2 || err3 <= tol3) {
                    size_ = 2 * i + 1;  // two elements too close: drop the rest of the table
                    break;
                }
                const long double ss = 1 / delta1 + 1 / delta2 - 1 / delta3;
                if (std::fabs(ss * e1) <= 1e-4L) {
                    size_ = 2 * i + 1;  // irregular: drop the rest
                    break;
                }
                const long double res = e1 + 1 / ss;
                T(k1) = res;
                k1 -= 2;
                const long double err = err2 + std::fabs(res - e2) + err3;
                if (err <= error) {
                    error = err;
                    result = res;
                }
            }
            if (!converged) {
                if (size_ == kLimit) size_ = 2 * (kLimit / 2) - 1;
                int ib = count % 2 == 0 ? 1 : 0;
                for (int i = 0; i <= newElements; ++i, ib += 2) T(ib) = T(ib + 2);
                if (count != size_)
                    for (int i = 0, index = count - size_; i < size_; ++i, ++index) T(i) = T(index);
                if (calls_ < 4) {
                    last_[static_cast<std::size_t>(calls_ - 1)] = result;
                    error = HUGE_VALL;
                } else {
                    error = std::fabs(result - last_[2]) + std::fabs(result - last_[1]) + std::fabs(result - last_[0]);
                    last_ = {last_[1], last_[2], result};
                }
            }
        }
        return {result, std::fmax(error, 5 * kEps * std::fabs(result))};
    }

private:
    long double& T(int i) { return table_[static_cast<std::size_t>(i)]; }

    static constexpr int kLimit = 50;
    std::array<long double, kLimit + 2> table_{};
    int size_ = 0;
    int calls_ = 0;
    std::array<long double, 3> last_{};
};

enum class Outcome { kConverged, kIntervalLimit, kRoundoff, kBadPoint, kNoLimit, kDivergent, kGap };

struct PieceResult {
    Outcome outcome = Outcome::kConverged;
    long double value = 0;
    long double error = 0;
    long double absolute = 0;  // the integral of |f|, as far as the rules saw it
    long double badX = 0;      // where the bisection could go no further
    // The end near which the integral seems to grow without bound, when it stopped short.
    std::optional<long double> divergentEnd;
};

PieceResult Stop(Outcome outcome, long double value, long double error, long double absolute, long double badX = 0) {
    PieceResult r;
    r.outcome = outcome;
    r.value = value;
    r.error = error;
    r.absolute = absolute;
    r.badX = badX;
    return r;
}

struct Interval {
    long double a, b;
    Rule rule;
    int level;
};

long double SumOfValues(const std::vector<Interval>& list) {
    // Neumaier's compensated sum: thousands of intervals add no rounding.
    long double sum = 0, carry = 0;
    for (const Interval& i : list) {
        const long double v = i.rule.value, t = sum + v;
        carry += std::fabs(sum) >= std::fabs(v) ? (sum - t) + v : (v - t) + sum;
        sum = t;
    }
    return sum + carry;
}

// An interval at an end, far smaller than the range, that still holds a fair
// share of the integral: the sign of f growing like 1/x or faster there.
PieceResult EndCheck(PieceResult r, const std::vector<Interval>& list, long double a, long double b,
                     long double absArea) {
    const long double small = 1e-12L * (b - a);
    for (const Interval& i : list) {
        if (!(i.b - i.a <= small) || !(std::fabs(i.rule.value) >= 1e-6L * absArea)) continue;
        if (i.a == a) r.divergentEnd = a;
        if (i.b == b) r.divergentEnd = b;
    }
    return r;
}

// What one bisection did: the tolerance after it, and the bisected interval's
// error before and its halves' after, with the halves' level.
struct Halving {
    long double tolerance;
    long double errorBefore;
    long double errorAfter;
    int level;
};

// QAGS's state over [a, b] after the first rule: the intervals, their sums,
// the extrapolation table and the counts of rounding that stop it.
class Qags {
public:
    Qags(Integrand& g, long double a, long double b, const long& evaluations, const Rule& first)
        : g_(g),
          a_(a),
          b_(b),
          evaluations_(evaluations),
          first_(first),
          list_{{a, b, first, 0}},
          area_(first.value),
          errorSum_(first.error),
          absArea_(first.absolute),
          rounding_(first.rounding),
          extrapolated_(first.value),
          positive_(std::fabs(first.value) >= (1 - 50 * kEps) * first.absolute) {
        table_.Append(first.value);
    }

    // Halves the interval at next_ in the order of errors; nothing where f
    // has a gap there.
    std::optional<Halving> BisectNext(int iteration) {
        next_ = std::min(next_, order_.size() - 1);
        const std::size_t chosen = order_[next_];
        const Interval current = list_[chosen];
        const long double mid = 0.5L * (current.a + current.b);
        Rule r1 = Kronrod21(g_, current.a, mid);
        Rule r2 = Kronrod21(g_, mid, current.b);
        if (g_.gap) return std::nullopt;
        // The halves show what the whole's error truly was; where that beat its
        // estimate (a kink such as abs(x-c)^1.1, which both rules see alike),
        // the halves' estimates are taken as short by as much.
        const long double seen = std::fabs(current.rule.value - (r1.value + r2.value));
        if (seen > current.rule.error && current.rule.error > 0) {
            const long double factor = seen / current.rule.error;
            r1.error *= factor;
            r2.error *= factor;
        }
        const long double area12 = r1.value + r2.value, error12 = r1.error + r2.error;
        errorSum_ += error12 - current.rule.error;
        area_ += area12 - current.rule.value;
        absArea_ += r1.absolute + r2.absolute - current.rule.absolute;
        rounding_ += r1.rounding + r2.rounding - current.rule.rounding;
        if (!r1.saturated && !r2.saturated) CountRoundoff(iteration, current.rule, area12, error12);
        if (roundoff1_ + roundoff2_ >= 10 || roundoff3_ >= 20) fault_ = Outcome::kRoundoff;
        if (roundoff2_ >= 5) extrapolationRoundoff_ = true;
        if (std::fmax(std::fabs(current.a), std::fabs(current.b)) <=
            (1 + 100 * kEps) * (std::fabs(mid) + 1000 * LDBL_MIN)) {
            fault_ = Outcome::kBadPoint;
            badX_ = mid;
        }
        order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(next_));
        list_[chosen] = {current.a, mid, r1, current.level + 1};
        list_.push_back({mid, current.b, r2, current.level + 1});
        Insert(chosen);
        Insert(list_.size() - 1);
        next_ = 0;
        return Halving{kTolerance * absArea_ + rounding_, current.rule.error, error12, current.level + 1};
    }

    // The plain sum, when it is within the tolerance.
    std::optional<PieceResult> Converged(const Halving& h) const {
        if (errorSum_ <= h.tolerance) return Stop(Outcome::kConverged, SumOfValues(list_), errorSum_, absArea_);
        return std::nullopt;
    }

    // Whether a fault or the limits end the bisection.
    bool Halted(int iteration) {
        if (fault_ != Outcome::kConverged) return true;
        if (iteration < kMaxIntervals && evaluations_ < kEvaluationLimit) return false;
        fault_ = Outcome::kIntervalLimit;
        return true;
    }

    // After a bisection: the next extrapolation once the large intervals'
    // error is small enough, else the large intervals are bisected first.
    // True when the limit is good enough or cannot be found.
    bool Extrapolate(int iteration, const Halving& h) {
        if (iteration == 2) {
            largeError_ = errorSum_;
            extrapolationTolerance_ = h.tolerance;
            table_.Append(area_);
            return false;
        }
        if (noExtrapolation_) return false;
        largeError_ -= h.errorBefore;
        if (h.level < smallLevel_) largeError_ += h.errorAfter;
        if (!extrapolating_) {
            // Extrapolate only once the worst interval is among the smallest.
            if (list_[order_[0]].level < smallLevel_) return false;
            extrapolating_ = true;
        }
        if (!extrapolationRoundoff_ && largeError_ > extrapolationTolerance_ && BisectLargeFirst()) return false;
        table_.Append(area_);
        const auto [limit, limitError] = table_.Limit();
        ++ktmin_;
        if (ktmin_ > 5 && extrapolatedError_ < 1e-3L * errorSum_) fault_ = Outcome::kNoLimit;
        if (limitError < extrapolatedError_) {
            ktmin_ = 0;
            extrapolatedError_ = kExtrapolationMargin * limitError + rounding_;
            extrapolated_ = limit;
            correction_ = largeError_;
            extrapolationTolerance_ = kTolerance * std::fmax(absArea_, std::fabs(limit)) + rounding_;
            if (extrapolatedError_ <= extrapolationTolerance_) return true;
        }
        if (table_.Size() == 1) noExtrapolation_ = true;
        if (fault_ == Outcome::kNoLimit) return true;
        extrapolating_ = false;
        ++smallLevel_;
        largeError_ = errorSum_;
        return false;
    }

    // The extrapolated value, or the plain sum when that is the better one.
    PieceResult Result() const {
        const PieceResult sum =
            EndCheck(Stop(fault_, SumOfValues(list_), errorSum_, absArea_, badX_), list_, a_, b_, absArea_);
        if (extrapolatedError_ == HUGE_VALL) return sum;
        PieceResult ext =
            EndCheck(Stop(fault_, extrapolated_, extrapolatedError_, absArea_, badX_), list_, a_, b_, absArea_);
        if (fault_ != Outcome::kConverged || extrapolationRoundoff_) {
            if (extrapolationRoundoff_) ext.error += correction_;
            if (fault_ == Outcome::kConverged) ext.outcome = Outcome::kRoundoff;
            if (ext.value != 0 && area_ != 0) {
                if (ext.error / std::fabs(ext.value) > errorSum_ / std::fabs(area_)) return sum;
            } else if (ext.error > errorSum_) {
                return sum;
            } else if (area_ == 0) {
                return ext;
            }
        }
        if (!positive_ && std::fmax(std::fabs(ext.value), std::fabs(area_)) <= 0.01L * first_.absolute) return ext;
        const long double ratio = ext.value / area_;
        if (ratio < 0.01L || ratio > 100 || errorSum_ > std::fabs(area_)) ext.outcome = Outcome::kDivergent;
        return ext;
    }

private:
    // Halves that barely changed the value or the error count as rounding.
    void CountRoundoff(int iteration, const Rule& whole, long double area12, long double error12) {
        if (std::fabs(whole.value - area12) <= 1e-5L * std::fabs(area12) && error12 >= 0.99L * whole.error)
            ++(extrapolating_ ? roundoff2_ : roundoff1_);
        if (iteration > 10 && error12 > whole.error) ++roundoff3_;
    }

    // Bisect the large intervals first, the worst of them next: false when
    // none is left.
    bool BisectLargeFirst() {
        std::size_t k = 0;
        while (k < order_.size() && list_[order_[k]].level >= smallLevel_) ++k;
        if (k >= order_.size()) return false;
        next_ = k;
        return true;
    }

    void Insert(std::size_t index) {
        const auto at = std::upper_bound(order_.begin(), order_.end(), list_[index].rule.error,
                                         [&](long double e, std::size_t i) { return e > list_[i].rule.error; });
        order_.insert(at, index);
    }

    Integrand& g_;
    const long double a_, b_;
    const long& evaluations_;
    const Rule first_;
    std::vector<Interval> list_;
    // Indices of `list_` by descending error.
    std::vector<std::size_t> order_{0};
    // The nodes' rounding stays however fine the intervals: the tolerance
    // takes it on top.
    long double area_, errorSum_, absArea_, rounding_;
    Extrapolation table_;
    long double extrapolated_, extrapolatedError_ = HUGE_VALL;
    long double largeError_ = 0, extrapolationTolerance_ = 0, correction_ = 0;
    const bool positive_;
    int roundoff1_ = 0, roundoff2_ = 0, roundoff3_ = 0, ktmin_ = 0;
    bool extrapolationRoundoff_ = false, extrapolating_ = false, noExtrapolation_ = false;
    int smallLevel_ = 2;    // an interval this deep counts as small
    std::size_t next_ = 0;  // position in `order_` of the interval to bisect
    Outcome fault_ = Outcome::kConverged;
    long double badX_ = 0;
};

// QAGS on [a, b] of the rule's variable.
PieceResult Adaptive(Integrand& g, long double a, long double b, const long& evaluations) {
    const Rule first = Kronrod21(g, a, b);
    if (g.gap) return Stop(Outcome::kGap, 0, 0, 0);
    const long double firstTolerance = kTolerance * first.absolute + first.rounding;
    if (first.error <= 100 * kEps * first.absolute + first.rounding && first.error > firstTolerance)
        return Stop(Outcome::kRoundoff, first.value, first.error, first.absolute);
    if ((first.error <= firstTolerance && !first.saturated) || first.error == 0)
        return Stop(Outcome::kConverged, first.value, first.error, first.absolute);
    Qags q(g, a, b, evaluations, first);
    for (int iteration = 2;; ++iteration) {
        const std::optional<Halving> h = q.BisectNext(iteration);
        if (!h) return Stop(Outcome::kGap, 0, 0, 0);
        if (const std::optional<PieceResult> done = q.Converged(*h)) return *done;
        if (q.Halted(iteration) || q.Extrapolate(iteration, *h)) break;
    }
    return q.Result();
}

struct Piece {
    long double from, to;
};

// The first pieces of [lo, hi], the last to integrate first. Each piece has at
// most one end where f may be singular or the range infinite: the
// extrapolation follows one such end at a time.
std::vector<Piece> FirstPieces(long double lo, long double hi) {
    std::vector<Piece> work;
    const auto split = [&](long double a, long double b) {
        if (std::isinf(b)) {
            const long double m = a + std::fmax(1.0L, std::fabs(a));
            work.insert(work.end(), {{m, b}, {a, m}});
        } else if (std::isinf(a)) {
            const long double m = b - std::fmax(1.0L, std::fabs(b));
            work.insert(work.end(), {{m, b}, {a, m}});
        } else {
            const long double m = 0.5L * (a + b);
            work.insert(work.end(), {{m, b}, {a, m}});
        }
    };
    if (std::isinf(lo) && std::isinf(hi)) {
        split(0, hi);
        split(lo, 0);
    } else {
        split(lo, hi);
    }
    return work;
}

// Whether f is defined on both sides of the gap at x inside the piece, close
// by: a single point, which then ends two pieces and is never evaluated again.
bool SinglePoint(const FunctionOfX& f, long double x, const Piece& piece, long& evaluations) {
    const long double d = 1e-12L * std::fmax(std::fabs(x), std::fmin(x - piece.from, piece.to - x));
    const Point below = f.Value(x - d), above = f.Value(x + d);
    evaluations += 2;
    return below.Defined() && above.Defined() && x - d > piece.from && x + d < piece.to;
}

std::string GapFault(const Integrand& g) {
    if (PoleLike(g.gapError, g.gapValue))
        return "the integral diverges: f grows without bound near x = " + Number(g.gapX);
    const MessageText message = MessageOf(g.gapError);
    return "f is undefined at x = " + Number(g.gapX) + ": " + std::string(message.View());
}

// The pieces' sum, and why a piece stopped short of the full accuracy, if
// one did.
class PieceSum {
public:
    void Add(const PieceResult& r, const Integrand& g, const Piece& piece) {
        if (r.outcome != Outcome::kConverged) NoteShortfall(r, g, piece);
        // Neumaier's sum of the pieces.
        const long double t = value_ + r.value;
        carry_ += std::fabs(value_) >= std::fabs(r.value) ? (value_ - t) + r.value : (r.value - t) + value_;
        value_ = t;
        error_ += r.error;
        absolute_ += r.absolute;
    }

    long double Value() const { return value_ + carry_; }
    long double Error() const { return error_; }
    long double Absolute() const { return absolute_; }

    // Why the sum is not given: a piece stopped short of the tolerance, and
    // not close to it (an integral that cancels to about 0), nor close
    // enough to the value. Empty when it is given.
    std::string Fault() const {
        const bool usable = error_ <= kUsable * std::fabs(Value()) || error_ <= 10 * kTolerance * absolute_;
        if (shortfall_ == Outcome::kConverged || usable) return {};
        if (divergentEnd_)
            return "the integral diverges near x = " + Number(*divergentEnd_) + ", or converges too slowly to evaluate";
        if (shortfall_ == Outcome::kBadPoint)
            return "cannot integrate near x = " + Number(badX_) +
                   ": f is singular or too rough there (estimated error " + Number(error_) + ")";
        return "cannot reach an accurate value: the estimated error stays at " + Number(error_);
    }

private:
    void NoteShortfall(const PieceResult& r, const Integrand& g, const Piece& piece) {
        shortfall_ = r.outcome;
        if (r.outcome == Outcome::kBadPoint) badX_ = g.X(r.badX);
        if (!r.divergentEnd) return;
        const bool infiniteEnd = g.Transformed() && *r.divergentEnd == 0;
        const bool upper = std::isinf(piece.to) ? infiniteEnd : (!g.Transformed() && *r.divergentEnd == piece.to);
        divergentEnd_ = upper ? piece.to : piece.from;
    }

    long double value_ = 0, carry_ = 0, error_ = 0, absolute_ = 0;
    Outcome shortfall_ = Outcome::kConverged;
    long double badX_ = 0;
    std::optional<long double> divergentEnd_;
};

}  // namespace

IntegralResult Integrate(const FunctionOfX& f, long double from, long double to) {
    IntegralResult result;
    if (std::isnan(from) || std::isnan(to)) {
        result.fault = "a bound is not a number";
        return result;
    }
    if (from == to) {
        result.ok = true;
        return result;
    }
    const QuietEvaluation quiet;
    std::vector<Piece> work = FirstPieces(std::fmin(from, to), std::fmax(from, to));
    int pieces = static_cast<int>(work.size());
    PieceSum sum;
    while (!work.empty()) {
        const Piece piece = work.back();
        work.pop_back();
        Integrand g(f, piece.from, piece.to, result.evaluations);
        const PieceResult r = g.Transformed() ? Adaptive(g, 0, 1, result.evaluations)
                                              : Adaptive(g, piece.from, piece.to, result.evaluations);
        if (r.outcome == Outcome::kGap) {
            if (!SinglePoint(f, g.gapX, piece, result.evaluations)) {
                result.fault = GapFault(g);
                return result;
            }
            if (++pieces > kPieceLimit) {
                result.fault = "f is undefined at too many points";
                return result;
            }
            work.push_back({piece.from, g.gapX});
            work.push_back({g.gapX, piece.to});
            continue;
        }
        if (r.outcome == Outcome::kDivergent) {
            result.fault = "the integral diverges, or converges too slowly to evaluate";
            return result;
        }
        sum.Add(r, g, piece);
    }
    result.fault = sum.Fault();
    if (!result.fault.empty()) return result;
    result.ok = true;
    result.value = from < to ? sum.Value() : -sum.Value();
    result.error = std::fmax(sum.Error(), kLeastError * sum.Absolute());
    return result;
}

}  // namespace vorbex
