/*
 * Turns a function of x into drawable data: runs of points split where the curve breaks, a y range
 * that suits its values, and labelled axis ticks. The functions share no state and take all they
 * need as arguments. SampleCurve judges jumps by the height of the range it is given, so a y range
 * has to be settled first, for instance by ChooseYRange.
 */
#include "plotwindow/plotsampling.h"

#include <algorithm>
#include <cmath>

#include "base/numberformat.h"
#include "engine/engine.h"

namespace vorbex {

std::vector<std::vector<QPointF>> SampleCurve(const FunctionOfX& f, const PlotRange& range, int width, int height) {
    std::vector<std::vector<QPointF>> pieces;
    const QuietEvaluation quiet;
    // Two samples per pixel and one for the far end, so a width of 400 gives 801. The width must
    // be at least 1, because samples - 1 is a divisor below.
    const int samples = 2 * width + 1;
    const long double span = range.yTo - range.yFrom;
    std::vector<QPointF> piece;
    Point last;
    long double lastX = 0;
    for (int i = 0; i < samples; ++i) {
        const long double x = range.xFrom + (range.xTo - range.xFrom) * i / (samples - 1);
        const Point p = f.Value(x);
        bool broken = !p.Defined();
        if (!broken && !piece.empty() && std::fabs(p.value - last.value) > span / 2) {
            // A jump or a pole between the samples, unless the middle lies between them.
            const Point middle = f.Value((x + lastX) / 2);
            const long double lo = std::min(p.value, last.value), hi = std::max(p.value, last.value);
            const bool between = middle.Defined() && middle.value >= lo && middle.value <= hi;
            // With y from -10 to 10, a step of more than 10 gets here. A middle value between both
            // ends means a steep but joined curve, unless the step exceeds 80 times the height.
            if (!between || std::fabs(p.value - last.value) > 4 * span * height) {
                pieces.push_back(std::move(piece));
                piece.clear();
            }
        }
        if (broken) {
            if (!piece.empty()) pieces.push_back(std::move(piece));
            piece.clear();
            continue;
        }
        // Far values are cut four spans outside the range, so lines still leave the view but
        // coordinates stay bounded. The jump test keeps using the uncut value.
        const long double y = std::clamp(p.value, range.yFrom - 4 * span, range.yTo + 4 * span);
        piece.emplace_back(static_cast<double>(x), static_cast<double>(y));
        last = p;
        lastX = x;
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

std::optional<std::pair<long double, long double>> ChooseYRange(const FunctionOfX& f, long double from, long double to,
                                                                int width) {
    const QuietEvaluation quiet;
    std::vector<long double> values;
    const int samples = std::max(2, width);
    for (int i = 0; i < samples; ++i) {
        const Point p = f.Value(from + (to - from) * i / (samples - 1));
        if (p.Defined()) values.push_back(p.value);
    }
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    // Of 100 sorted values, at(2) is index 1 and at(98) index 97, so a few huge values near a pole
    // are ignored.
    const auto at = [&values](std::size_t percent) { return values[percent * (values.size() - 1) / 100]; };
    long double lo = at(2), hi = at(98);
    // A practically constant function still needs some height: a constant 5 gives 2.5 to 7.5, a
    // constant 0 gives -1 to 1.
    if (hi - lo <= std::max(std::fabs(lo), std::fabs(hi)) * 1e-12L) {
        const long double pad = std::max(std::fabs(lo) / 2, 1.0L);
        return std::pair{lo - pad, hi + pad};
    }
    const long double pad = (hi - lo) * 0.1L;
    return std::pair{lo - pad, hi + pad};
}

std::vector<Tick> RoundTicks(long double from, long double to, int pixels, int spacing) {
    std::vector<Tick> ticks;
    const long double span = to - from;
    if (!(span > 0) || pixels <= 0) return ticks;
    const long double rough = span * std::max(spacing, 1) / pixels;
    const long double power = std::pow(10.0L, std::floor(std::log10(rough)));
    long double step = power;
    // A span of 20 over 640 pixels at spacing 80 gives rough 2.5 and power 1, so the step becomes
    // 5.
    for (const long double m : {1.0L, 2.0L, 5.0L, 10.0L}) {
        step = m * power;
        if (step >= rough) break;
    }
    const long double first = std::ceil(from / step);
    for (long double k = first; k * step <= to && ticks.size() < 1000; k += 1) {
        // Multiplying a whole k avoids adding up rounding errors, and the test for 0 turns a
        // negative zero into a plain one.
        const long double value = k == 0 ? 0 : k * step;
        ticks.push_back(
            {value,
             FormatNumber(
                 value, std::clamp(static_cast<int>(std::ceil(std::log10(std::max(std::fabs(value) / step, 1.0L)))) + 1,
                                   1, 18))});
    }
    return ticks;
}

}  // namespace vorbex
