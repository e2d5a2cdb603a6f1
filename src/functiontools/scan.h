// What the roots and the extrema share: the samples of a function over an
// interval, the 80-bit values counted in order, and Brent's minimisation
// between samples.
#pragma once

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

#include "functiontools/function.h"

namespace vorbex {

// f, with its evaluations counted.
class CountedFunction {
public:
    explicit CountedFunction(const FunctionOfX& f) : f_(f) {}
    Point operator()(long double x) {
        ++evaluations;
        return f_.Value(x);
    }
    long evaluations = 0;

private:
    const FunctionOfX& f_;
};

struct Sample {
    long double x = 0;
    Point p;
};

// Puts the bounds in ascending order; false, with the fault, when either is
// not finite.
bool OrderFiniteBounds(long double& from, long double& to, std::string& fault);

// The scan starts with 4,096 uniform cells and halves, in up to 12 rounds,
// the cells where features (sign changes, zeros, gaps' edges, extrema of the
// samples) lie fewer than 16 cells apart or where the slope dips, while the
// samples stay within 131,073.
constexpr int kScanCellsFirst = 4096;
constexpr int kScanHalvings = 12;
constexpr int kScanSamplesMost = 131073;
constexpr int kScanCellsPerFeature = 16;

// f at the samples from `from` to `to` (from < to, both finite), ascending,
// the ends included. A halved cell keeps its ends, so each round costs only
// the new midpoints.
std::vector<Sample> Scan(CountedFunction& f, long double from, long double to);

// The finite 80-bit values as consecutive integers: 0 for both zeros, the
// neighbours of a value differ from it by one.
__extension__ typedef __int128 ValueOrder;
ValueOrder OrderOf(long double x);
long double ValueAt(ValueOrder order);  // clamped to the finite values
// The value halfway between a and b in that order: the midpoint of the
// bits, so halving a bracket from 1e-300 to 1 takes as many steps as from 1 to 2.
long double Between(long double a, long double b);
// The value `steps` places above x (below for a negative count).
inline long double Beside(long double x, long long steps) { return ValueAt(OrderOf(x) + steps); }
inline bool Adjacent(long double a, long double b) {
    const ValueOrder d = OrderOf(a) - OrderOf(b);
    return d == 1 || d == -1;
}

struct Minimum {
    long double x = 0;
    long double value = 0;
    bool stopped = false;  // g reached `stopAt` at x
};

// Brent's minimisation of g over [a, b] from x (with g(x) = gx), to within
// relative * |x| + absolute. A value of g that is not a number counts as
// +infinity. Stops at once at a point where g <= stopAt.
Minimum Minimise(const std::function<long double(long double)>& g, long double a, long double b, long double x,
                 long double gx, long double relative, long double absolute, long double stopAt);

// A sample at which g is below its neighbours by more than rounding alone
// explains (16 units in the last place of g there): only there can a
// minimum of g be told from a constant computed with rounding, such as
// sin(x)^2+cos(x)^2.
constexpr long double kRoundingDepth = 16;
inline bool StandsOut(long double here, long double left, long double right) {
    return (left < right ? left : right) - here > kRoundingDepth * LDBL_EPSILON * (here < 0 ? -here : here);
}

// The distance at which the roots and the extrema judge the shape around a
// point found: 2^-30 of it, or of the cell's width near 0.
long double ShapeDistance(long double x, long double cell);

}  // namespace vorbex
