#include "functiontools/plot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "base/numberformat.h"
#include "engine/engine.h"

namespace vorbex {

int PlotFrame::Column(long double x) const {
    const long double px = std::floor(PixelX(x));
    if (!(px >= 0)) return 0;
    if (px >= width) return width - 1;
    return static_cast<int>(px);
}

namespace {

// A midpoint within this many pixels of its chord: the curve is straight there.
constexpr long double kStraight = 0.5L;
// Neighbouring xs at the finest step whose values lie further apart: a jump or a pole.
constexpr long double kJump = 1;
// Below a column's width times 2^-kFinestBits an interval is not split again:
// far below a pixel, and about the step between 80-bit numbers near 1.
constexpr int kFinestBits = 50;
// Narrower than this part of a column, an interval whose ends are within
// kStraight of each other is taken as it is: a swing inside it would be far
// below a pixel wide. This halves the cost of following a jump or an edge.
constexpr long double kSubPixel = 1.0L / 1024;
// A column whose ends lie further apart than this, in pixels, is split at
// least once.
constexpr long double kSteep = 8;
// The evaluations one column may take: enough for two jumps and the edge of
// a gap; a curve that still swings beyond that fills the column.
constexpr int kColumnEvaluations = 400;

struct Sample {
    long double x = 0;
    long double value = 0;
    long double py = 0;    // the pixel row, held to the band kPlotClipPixels beyond the frame
    std::int8_t side = 0;  // -1 above the band, 1 below, 0 within
    bool defined = false;
    bool breakBefore = false;  // a jump or a pole between this sample and the one before
};

// The x strictly between a and b with the fewest bits near their middle, so
// that splitting lands on 0, 1, 0.5 exactly and a gap's edge there is found
// exactly; NaN when no 80-bit number lies between.
long double Middle(long double a, long double b) {
    const long double w = b - a;
    if (a < 0 && b > 0 && -a >= w / 4 && b >= w / 4) return 0;
    const long double c = a + w / 2;
    int e = 0;
    std::frexp(w, &e);
    // The coarsest power of two p whose multiple nearest c stays within w/8 of c.
    for (int k = e - 2; k >= e - 4; --k) {
        const long double p = std::ldexp(1.0L, k);
        const long double r = std::nearbyint(c / p) * p;
        if (std::fabs(r - c) <= w / 8 && r > a && r < b) return r;
    }
    if (c > a && c < b) return c;
    return NAN;
}

class CurveSampler {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

public:
    CurveSampler(const FunctionOfX& f, const PlotFrame& frame) : f_(f), frame_(frame) {
        dx_ = (frame.xMax - frame.xMin) / frame.width;
        finest_ = std::ldexp(dx_, -kFinestBits);
    }

    // f at both edges and the middle of every column.
    void SampleGrid() {
        const int n = 2 * frame_.width;
        samples_.reserve(static_cast<std::size_t>(n) * 2 + 64);
        for (int k = 0; k <= n; ++k) {
            const long double x =
                k == n ? frame_.xMax : frame_.xMin + (frame_.xMax - frame_.xMin) * k / static_cast<long double>(n);
            Sample s;
            s.x = x;
            const Point p = f_.Value(x);
            s.defined = p.Defined();
            s.value = p.value;
            samples_.push_back(s);
        }
        evaluations_ = n + 1;
    }

    // The curve's y range from the grid's values: the middle four fifths,
    // widened to the values within half that width beyond. Beyond that a
    // value counts where f is bounded near it (a narrow peak), not where it
    // runs off (a pole, a logarithm's end); at the ends of the x range where
    // it lies within ten widths. False when f is defined nowhere on the grid.
    bool Range(long double& lo, long double& hi) {
        std::vector<long double> values;
        for (const Sample& s : samples_) {
            if (s.defined) values.push_back(s.value);
        }
        if (values.empty()) return false;
        std::sort(values.begin(), values.end());
        const std::size_t n = values.size();
        const long double q10 = values[(n - 1) / 10], q90 = values[(n - 1) - (n - 1) / 10];
        const long double w = q90 - q10;
        const long double low = q10 - w / 2, high = q90 + w / 2;
        lo = *std::lower_bound(values.begin(), values.end(), low);
        hi = *(std::upper_bound(values.begin(), values.end(), high) - 1);
        if (values.front() < low) lo = std::min(lo, Outlier(-1, low, q10 - 10 * w));
        if (values.back() > high) hi = std::max(hi, Outlier(1, high, q90 + 10 * w));
        // A curve that keeps near one side of 0 is seen from 0.
        if (lo > 0 && lo <= (hi - lo) / 4) lo = 0;
        if (hi < 0 && -hi <= (hi - lo) / 4) hi = 0;
        return true;
    }

    // Refines every column once the y range is known.
    void Refine(long double yMin, long double yMax) {
        frame_.yMin = yMin;
        frame_.yMax = yMax;
        for (Sample& s : samples_) Place(s);
        for (std::size_t c = 0; c < static_cast<std::size_t>(frame_.width); ++c) RefineColumn(c);
    }

    PlotCurve Assemble() {
        PlotCurve curve;
        curve.name = f_.Label();
        curve.evaluations = evaluations_;
        curve.filledColumns = filled_;
        std::sort(samples_.begin(), samples_.end(), [](const Sample& a, const Sample& b) { return a.x < b.x; });
        std::vector<const Sample*> run;
        for (const Sample& s : samples_) {
            if (!s.defined || s.breakBefore) Cut(run, curve);
            if (s.defined) run.push_back(&s);
        }
        Cut(run, curve);
        return curve;
    }

private:
    struct Triple {
        long double score;
        std::size_t a, m, b;
        bool operator<(const Triple& other) const { return score < other.score; }
    };

    // The most extreme grid value on one side (sign 1 the highest, -1 the
    // lowest), followed by halving its bracket toward larger values: its last
    // value where f settles there, else `edge` (it is left out). Near a pole
    // the bracket holds the pole, so the value keeps rising as it shrinks;
    // it rests only where the pole lies closer than the last 12 halvings
    // reach, one time in 4096. At an end of the x range: the value where it
    // lies within `far`.
    long double Outlier(int sign, long double edge, long double far) {
        std::size_t best = 0;
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            if (samples_[i].defined &&
                (!samples_[best].defined || sign * samples_[i].value > sign * samples_[best].value)) {
                best = i;
            }
        }
        const long double v = samples_[best].value;
        if (best == 0 || best + 1 == samples_.size()) return sign * v <= sign * far ? v : edge;
        long double xl = samples_[best - 1].x, xc = samples_[best].x, xr = samples_[best + 1].x;
        long double top = sign * v, earlier = top;
        auto height = [&](long double x) {
            const Point p = f_.Value(x);
            ++evaluations_;
            return p.Defined() ? sign * p.value : -HUGE_VALL;
        };
        for (int step = 0; step < 36; ++step) {
            if (step == 24) earlier = top;
            const long double ml = xl + (xc - xl) / 2, mr = xc + (xr - xc) / 2;
            const long double hl = height(ml), hr = height(mr);
            if (hl > top && hl >= hr) {
                xr = xc;
                xc = ml;
                top = hl;
            } else if (hr > top) {
                xl = xc;
                xc = mr;
                top = hr;
            } else {
                xl = ml;
                xr = mr;
            }
        }
        // Still rising by a hundredth of its height above the bulk: no bound.
        if (!std::isfinite(top) || top - earlier > (top - sign * edge) / 100) return edge;
        // A sample on the 80-bit value nearest a pole (tan's at pi/2 on
        // [-pi, pi]) has nothing higher beside it to climb to; but f falls away
        // at once on both sides, where a peak, however narrow, stays near its top.
        const long double beside = std::fmax(std::fabs(xc) * 0x1p-50L, (xr - xl) * 0x1p-8L);
        if (std::fmax(height(xc - beside), height(xc + beside)) < top - (top - sign * edge) / 2) return edge;
        return sign * top;
    }

    void Place(Sample& s) const {
        if (!s.defined) return;
        const long double limit = kPlotClipPixels;
        const long double py = frame_.PixelY(s.value);
        if (!(py > -limit)) {
            s.py = -limit;
            s.side = -1;
        } else if (!(py < frame_.height + limit)) {
            s.py = frame_.height + limit;
            s.side = 1;
        } else {
            s.py = py;
            s.side = 0;
        }
    }

    std::size_t Evaluate(long double x) {
        Sample s;
        s.x = x;
        const Point p = f_.Value(x);
        s.defined = p.Defined();
        s.value = p.value;
        Place(s);
        samples_.push_back(s);
        ++evaluations_;
        ++columnEvaluations_;
        return samples_.size() - 1;
    }

    // How far the middle sample lies off the chord of the outer two, in pixels;
    // an interval with a gap in it comes first.
    long double Score(std::size_t a, std::size_t m, std::size_t b) const {
        const Sample& sa = samples_[a];
        const Sample& sm = samples_[m];
        const Sample& sb = samples_[b];
        if (!sa.defined || !sm.defined || !sb.defined) return HUGE_VALL;
        if (sa.side != 0 && sa.side == sm.side && sm.side == sb.side) return 0;
        return std::fabs(sm.py - (sa.py + sb.py) / 2);
    }

    // How far off the chord a triple across two others' halves lies: a swing
    // the triples themselves miss shows there.
    long double Across(std::size_t a, std::size_t m, std::size_t b) const {
        if (a == kNone || b == kNone) return 0;
        if (!samples_[a].defined || !samples_[m].defined || !samples_[b].defined) return 0;
        return Score(a, m, b);
    }

    void RefineColumn(std::size_t c) {
        columnEvaluations_ = 0;
        exhausted_ = false;
        heap_.clear();
        const std::size_t a = 2 * c, m = a + 1, b = a + 2;
        const bool last = c + 1 == static_cast<std::size_t>(frame_.width);
        long double edges = std::max(c > 0 ? Across(m - 2, a, m) : 0, last ? 0 : Across(m, b, b + 1));
        // A steep column is looked into once even where its three samples lie
        // straight: they may do so across a pole or a jump by chance.
        if (samples_[a].defined && samples_[b].defined && std::fabs(samples_[a].py - samples_[b].py) > kSteep) {
            edges = std::max(edges, 2 * kStraight);
        }
        Consider(a, m, b, edges);
        while (!heap_.empty()) {
            std::pop_heap(heap_.begin(), heap_.end());
            const Triple t = heap_.back();
            heap_.pop_back();
            const std::size_t m1 = Split(t.a, t.m), m2 = Split(t.m, t.b);
            const long double across = Across(m1, t.m, m2);
            if (m1 != kNone) Consider(t.a, m1, t.m, across);
            if (m2 != kNone) Consider(t.m, m2, t.b, across);
        }
        if (exhausted_) ++filled_;
    }

    // Splits the triple further unless it is straight (and so is the triple
    // across it, `across`), out of view or all gap.
    void Consider(std::size_t a, std::size_t m, std::size_t b, long double across) {
        const Sample& sa = samples_[a];
        const Sample& sm = samples_[m];
        const Sample& sb = samples_[b];
        if (!sa.defined && !sm.defined && !sb.defined) return;
        const long double score = std::max(Score(a, m, b), across);
        if (score <= kStraight) return;
        heap_.push_back({score, a, m, b});
        std::push_heap(heap_.begin(), heap_.end());
    }

    // The sample in the middle of a and b, or kNone where the interval needs
    // none: all gap, straight below a pixel, or at the finest step.
    std::size_t Split(std::size_t a, std::size_t b) {
        const Sample sa = samples_[a];
        const Sample sb = samples_[b];
        if (!sa.defined && !sb.defined) return kNone;
        const long double w = sb.x - sa.x;
        const bool both = sa.defined && sb.defined;
        const long double rise = both ? std::fabs(sa.py - sb.py) : 0;
        if (both && w < dx_ * kSubPixel && (rise <= kStraight || (sa.side != 0 && sa.side == sb.side))) {
            return kNone;
        }
        const long double x = Middle(sa.x, sb.x);
        if (std::isnan(x) || w <= finest_) {
            // Neighbours that far apart: no continuous curve joins them.
            if (both && rise > kJump) samples_[b].breakBefore = true;
            return kNone;
        }
        if (columnEvaluations_ >= kColumnEvaluations) {
            exhausted_ = true;
            return kNone;
        }
        return Evaluate(x);
    }

    // Ends the run of defined samples as pieces: cut where the curve stays
    // beyond the band, thinned to each column's first, lowest, highest and last.
    void Cut(std::vector<const Sample*>& run, PlotCurve& curve) const {
        std::vector<const Sample*> part;
        const std::size_t n = run.size();
        for (std::size_t i = 0; i < n; ++i) {
            const Sample* s = run[i];
            if (s->side == 0) {
                part.push_back(s);
                continue;
            }
            const bool before = i > 0 && run[i - 1]->side == s->side;
            const bool after = i + 1 < n && run[i + 1]->side == s->side;
            if (before && after) continue;
            if (before) {
                Keep(part, curve);
                part.push_back(s);
            } else if (after) {
                part.push_back(s);
                Keep(part, curve);
            } else {
                part.push_back(s);
            }
        }
        Keep(part, curve);
        run.clear();
    }

    void Keep(std::vector<const Sample*>& part, PlotCurve& curve) const {
        bool visible = false;
        for (const Sample* s : part) visible = visible || s->side == 0 || s->side != part.front()->side;
        if (!visible) {
            part.clear();
            return;
        }
        PlotPiece piece;
        std::size_t i = 0;
        while (i < part.size()) {
            const int column = frame_.Column(part[i]->x);
            std::size_t j = i, low = i, high = i;
            while (j < part.size() && frame_.Column(part[j]->x) == column) {
                if (part[j]->py > part[low]->py) low = j;
                if (part[j]->py < part[high]->py) high = j;
                ++j;
            }
            std::size_t keep[4] = {i, std::min(low, high), std::max(low, high), j - 1};
            std::size_t last = part.size();
            for (std::size_t k : keep) {
                if (k == last) continue;
                last = k;
                const Sample* s = part[k];
                piece.push_back({s->x, s->side == 0 ? s->value : frame_.YAt(s->py)});
            }
            i = j;
        }
        curve.pieces.push_back(std::move(piece));
        part.clear();
    }

    const FunctionOfX& f_;
    PlotFrame frame_;
    long double dx_ = 0, finest_ = 0;
    std::vector<Sample> samples_;
    std::vector<Triple> heap_;
    long evaluations_ = 0;
    int columnEvaluations_ = 0;
    bool exhausted_ = false;
    int filled_ = 0;
};

// 10^e exactly for the e a tick step has.
long double TenTo(int e) {
    long double r = 1;
    for (int i = 0; i < std::abs(e); ++i) r *= 10;
    return e < 0 ? 1 / r : r;
}

// n * 10^e as the 80-bit number nearest the decimal.
long double Decimal(long double n, int e) { return e >= 0 ? n * TenTo(e) : n / TenTo(-e); }

struct Step {
    int mantissa = 1;  // 1, 2 or 5
    int exponent = 0;
    long double Value() const { return Decimal(mantissa, exponent); }
    void Next() {
        if (mantissa == 1) {
            mantissa = 2;
        } else if (mantissa == 2) {
            mantissa = 5;
        } else {
            mantissa = 1;
            ++exponent;
        }
    }
};

// The smallest round step that gives at most `most` multiples in [lo, hi].
Step RoundStep(long double lo, long double hi, int most) {
    const long double raw = (hi - lo) / std::max(most - 1, 1);
    Step step;
    step.exponent = std::isfinite(raw) ? static_cast<int>(std::floor(std::log10(raw))) : 4930;
    auto count = [&](long double v) { return std::floor(hi / v) - std::ceil(lo / v) + 1; };
    while (count(step.Value()) > most) step.Next();
    return step;
}

// Margins of a fifth of a tick step beyond lo and hi, on round numbers.
void RoundOut(long double& lo, long double& hi) {
    if (!(hi > lo)) {
        const long double half = lo == 0 ? 1 : std::fabs(lo) / 10;
        lo -= half;
        hi += half;
    }
    const long double pad = (hi - lo) / 20;
    lo -= pad;
    hi += pad;
    const Step step = RoundStep(lo, hi, 9);
    // A fifth of a step of 1 or 5, a quarter of one of 2: 0.2, 0.5 or 1 times a power of ten.
    const Step unit = step.mantissa == 1   ? Step{2, step.exponent - 1}
                      : step.mantissa == 2 ? Step{5, step.exponent - 1}
                                           : Step{1, step.exponent};
    const long double u = unit.Value();
    const long double rlo = Decimal(std::floor(lo / u) * unit.mantissa, unit.exponent);
    const long double rhi = Decimal(std::ceil(hi / u) * unit.mantissa, unit.exponent);
    if (std::isfinite(rlo) && std::isfinite(rhi) && rhi > rlo) {
        lo = rlo;
        hi = rhi;
    }
}

bool TooNarrow(long double lo, long double hi, int pixels) {
    return !((hi - lo) / pixels > std::max(std::fabs(lo), std::fabs(hi)) * std::ldexp(1.0L, -56));
}

}  // namespace

Plot SamplePlot(const std::vector<FunctionOfX>& functions, const PlotRequest& request) {
    Plot plot;
    PlotFrame& frame = plot.frame;
    frame.xMin = std::min(request.xMin, request.xMax);
    frame.xMax = std::max(request.xMin, request.xMax);
    frame.width = request.width;
    frame.height = request.height;
    if (functions.empty()) {
        plot.fault = "no function to plot";
        return plot;
    }
    if (request.width < 1 || request.height < 1 || request.width > kPlotSizeLimit || request.height > kPlotSizeLimit) {
        plot.fault = "the plot size must be 1 to " + std::to_string(kPlotSizeLimit) + " pixels each way";
        return plot;
    }
    if (!std::isfinite(frame.xMin) || !std::isfinite(frame.xMax) || frame.xMin == frame.xMax ||
        TooNarrow(frame.xMin, frame.xMax, frame.width)) {
        plot.fault = "the x range must be finite and wider than its pixels' 80-bit steps";
        return plot;
    }
    if (request.y) {
        frame.yMin = std::min(request.y->first, request.y->second);
        frame.yMax = std::max(request.y->first, request.y->second);
        if (!std::isfinite(frame.yMin) || !std::isfinite(frame.yMax) || frame.yMin == frame.yMax ||
            TooNarrow(frame.yMin, frame.yMax, frame.height)) {
            plot.fault = "the y range must be finite and wider than its pixels' 80-bit steps";
            return plot;
        }
    }
    const QuietEvaluation quiet;
    std::vector<CurveSampler> samplers;
    samplers.reserve(functions.size());
    for (const FunctionOfX& f : functions) {
        samplers.emplace_back(f, frame);
        samplers.back().SampleGrid();
    }
    if (!request.y) {
        bool any = false;
        long double lo = 0, hi = 0;
        for (CurveSampler& s : samplers) {
            long double clo = 0, chi = 0;
            if (!s.Range(clo, chi)) continue;
            lo = any ? std::min(lo, clo) : clo;
            hi = any ? std::max(hi, chi) : chi;
            any = true;
        }
        if (!any) {
            lo = -1;
            hi = 1;
        }
        RoundOut(lo, hi);
        if (TooNarrow(lo, hi, frame.height)) {
            const long double half = std::max(std::fabs(lo), std::fabs(hi)) * std::ldexp(1.0L, -40);
            lo -= half;
            hi += half;
        }
        frame.yMin = lo;
        frame.yMax = hi;
    }
    for (CurveSampler& s : samplers) {
        s.Refine(frame.yMin, frame.yMax);
        plot.curves.push_back(s.Assemble());
        plot.evaluations += plot.curves.back().evaluations;
    }
    return plot;
}

PlotTicks RoundTicks(long double lo, long double hi, int most) {
    PlotTicks ticks;
    if (lo > hi) std::swap(lo, hi);
    most = std::clamp(most, 2, 1000);
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo)) return ticks;
    const Step step = RoundStep(lo, hi, most);
    const long double v = step.Value();
    ticks.step = v;
    const long double first = std::ceil(lo / v), last = std::floor(hi / v);
    for (long double k = first; k <= last; ++k) {
        const long double n = k * step.mantissa;
        const long double value = Decimal(n, step.exponent);
        if (value < lo || value > hi) continue;  // an end one rounding step beyond
        int digits = 1;
        for (long double a = std::fabs(n); a >= 10 && digits < 21; a /= 10) ++digits;
        ticks.values.push_back(value);
        ticks.labels.push_back(n == 0 ? std::string("0") : FormatNumber(value, digits));
    }
    return ticks;
}

namespace {

// The SVG page's margins around the plot area: room for the labels.
constexpr int kSvgLeft = 64, kSvgRight = 16, kSvgTop = 12, kSvgBottom = 36;
constexpr const char* kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                    "#ff7f0e", "#8c564b", "#e377c2", "#17becf"};

void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
}

// A coordinate to hundredths, without the locale, trailing zeros or "-0".
void AppendCoordinate(std::string& out, long double v) {
    double d = static_cast<double>(std::nearbyint(v * 100) / 100);
    if (d == 0) d = 0;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed, 2);
    char* end = result.ptr;
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    out.append(buffer, end);
}

void AppendInt(std::string& out, long v) { out += std::to_string(v); }

// Calls mark(column, top row, bottom row) for the pixels straight lines
// through the piece's points cross in each column, within the frame.
template <typename Mark>
void RasterPiece(const PlotPiece& piece, const PlotFrame& frame, Mark mark) {
    auto rows = [&](int column, long double ya, long double yb) {
        if (column < 0 || column >= frame.width) return;
        const long double top = std::min(ya, yb), bottom = std::max(ya, yb);
        if (bottom < 0 || top >= frame.height) return;
        const int r0 = static_cast<int>(std::max(0.0L, std::floor(top)));
        const int r1 = static_cast<int>(std::min<long double>(frame.height - 1, std::floor(bottom)));
        mark(column, r0, r1);
    };
    if (piece.size() == 1) {
        const long double py = frame.PixelY(piece[0].y);
        rows(frame.Column(piece[0].x), py, py);
        return;
    }
    for (std::size_t i = 1; i < piece.size(); ++i) {
        const long double x0 = frame.PixelX(piece[i - 1].x), x1 = frame.PixelX(piece[i].x);
        const long double y0 = frame.PixelY(piece[i - 1].y), y1 = frame.PixelY(piece[i].y);
        const long double first = std::floor(x0);
        for (long double c = first; c <= x1 && c < frame.width; ++c) {
            if (c == x1 && c != first) break;
            if (!(x1 > x0)) {
                rows(static_cast<int>(c), y0, y1);
                continue;
            }
            const long double l = std::max(x0, c), r = std::min(x1, c + 1);
            const long double slope = (y1 - y0) / (x1 - x0);
            rows(static_cast<int>(c), y0 + (l - x0) * slope, y0 + (r - x0) * slope);
        }
    }
}

// Where the frame lies on the page, in whole pixels.
struct SvgBox {
    const PlotFrame& f;
    long left, top, right, bottom;

    explicit SvgBox(const PlotFrame& frame)
        : f(frame), left(kSvgLeft), top(kSvgTop), right(kSvgLeft + frame.width), bottom(kSvgTop + frame.height) {}
    long double Px(long double x) const { return left + f.PixelX(x); }
    long double Py(long double y) const { return top + f.PixelY(y); }
};

void AppendSvgHeader(std::string& out, PlotSize page) {
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
    AppendInt(out, page.width);
    out += "\" height=\"";
    AppendInt(out, page.height);
    out += "\" viewBox=\"0 0 ";
    AppendInt(out, page.width);
    out += ' ';
    AppendInt(out, page.height);
    out += "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
}

// A path's line across the frame: vertical at x, or horizontal at y.
void AppendVertical(std::string& out, const SvgBox& box, long double x) {
    out += 'M';
    AppendCoordinate(out, box.Px(x));
    out += ' ';
    AppendInt(out, box.top);
    out += 'V';
    AppendInt(out, box.bottom);
}

void AppendHorizontal(std::string& out, const SvgBox& box, long double y) {
    out += 'M';
    AppendInt(out, box.left);
    out += ' ';
    AppendCoordinate(out, box.Py(y));
    out += 'H';
    AppendInt(out, box.right);
}

// The grid at the ticks, the axes through 0, the frame and its tick marks.
void AppendGridAndFrame(std::string& out, const SvgBox& box, const PlotTicks& xTicks, const PlotTicks& yTicks) {
    const PlotFrame& f = box.f;
    out += "<path stroke=\"#e4e4e4\" fill=\"none\" d=\"";
    for (long double x : xTicks.values) AppendVertical(out, box, x);
    for (long double y : yTicks.values) AppendHorizontal(out, box, y);
    out += "\"/>\n<path stroke=\"#808080\" fill=\"none\" d=\"";
    if (f.xMin < 0 && f.xMax > 0) AppendVertical(out, box, 0);
    if (f.yMin < 0 && f.yMax > 0) AppendHorizontal(out, box, 0);
    out += "\"/>\n<path stroke=\"#000000\" fill=\"none\" d=\"M";
    AppendInt(out, box.left);
    out += ' ';
    AppendInt(out, box.top);
    out += 'H';
    AppendInt(out, box.right);
    out += 'V';
    AppendInt(out, box.bottom);
    out += 'H';
    AppendInt(out, box.left);
    out += "Z";
    for (long double x : xTicks.values) {
        out += 'M';
        AppendCoordinate(out, box.Px(x));
        out += ' ';
        AppendInt(out, box.bottom);
        out += "v5";
    }
    for (long double y : yTicks.values) {
        out += 'M';
        AppendInt(out, box.left);
        out += ' ';
        AppendCoordinate(out, box.Py(y));
        out += "h-5";
    }
    out += "\"/>\n";
}

void AppendTickLabels(std::string& out, const SvgBox& box, const PlotTicks& xTicks, const PlotTicks& yTicks) {
    out += "<g text-anchor=\"middle\">";
    for (std::size_t i = 0; i < xTicks.values.size(); ++i) {
        out += "<text x=\"";
        AppendCoordinate(out, box.Px(xTicks.values[i]));
        out += "\" y=\"";
        AppendInt(out, box.bottom + 19);
        out += "\">";
        AppendEscaped(out, xTicks.labels[i]);
        out += "</text>";
    }
    out += "</g>\n<g text-anchor=\"end\">";
    for (std::size_t i = 0; i < yTicks.values.size(); ++i) {
        out += "<text x=\"";
        AppendInt(out, box.left - 8);
        out += "\" y=\"";
        AppendCoordinate(out, box.Py(yTicks.values[i]) + 4);
        out += "\">";
        AppendEscaped(out, yTicks.labels[i]);
        out += "</text>";
    }
    out += "</g>\n";
}

// The part [t0, t1] of the segment from y0 to y1 (pixels, y0 at 0) that lies
// within 0 to height; false where none does.
bool ClipToFrame(long double y0, long double y1, long double height, long double& t0, long double& t1) {
    t0 = 0;
    t1 = 1;
    if (y1 != y0) {
        const long double ta = -y0 / (y1 - y0), tb = (height - y0) / (y1 - y0);
        t0 = std::max(t0, std::min(ta, tb));
        t1 = std::min(t1, std::max(ta, tb));
    } else if (y0 < 0 || y0 > height) {
        t0 = 2;
    }
    return !(t0 > t1);
}

// Gathers the points of one polyline, in the frame's pixels, and writes it
// out when it ends.
class PolylineWriter {
public:
    PolylineWriter(std::string& out, const SvgBox& box) : out_(out), box_(box) {}

    bool Empty() const { return run_.empty(); }
    void Add(long double x, long double y) { run_.emplace_back(x, y); }

    void End() {
        if (run_.empty()) return;
        if (run_.size() == 1) run_.push_back(run_.front());  // a dot, drawn by the round cap
        out_ += "<polyline points=\"";
        for (std::size_t i = 0; i < run_.size(); ++i) {
            if (i > 0) out_ += ' ';
            AppendCoordinate(out_, box_.left + run_[i].first);
            out_ += ',';
            AppendCoordinate(out_, box_.top + run_[i].second);
        }
        out_ += "\"/>\n";
        run_.clear();
    }

private:
    std::string& out_;
    const SvgBox& box_;
    std::vector<std::pair<long double, long double>> run_;
};

// A piece as polylines cut to the frame (its ends lie in the band beyond it);
// a piece that peeks out and back is two.
void AppendPiece(PolylineWriter& line, const PlotFrame& f, const PlotPiece& piece) {
    const long double height = f.height;
    if (piece.size() == 1) {
        const long double y = f.PixelY(piece[0].y);
        if (y >= 0 && y <= height) line.Add(f.PixelX(piece[0].x), y);
    }
    for (std::size_t i = 1; i < piece.size(); ++i) {
        const long double x0 = f.PixelX(piece[i - 1].x), y0 = f.PixelY(piece[i - 1].y);
        const long double x1 = f.PixelX(piece[i].x), y1 = f.PixelY(piece[i].y);
        long double t0, t1;
        if (!ClipToFrame(y0, y1, height, t0, t1)) {
            line.End();
            continue;
        }
        if (line.Empty() || t0 > 0) {
            line.End();
            line.Add(x0 + t0 * (x1 - x0), y0 + t0 * (y1 - y0));
        }
        line.Add(x0 + t1 * (x1 - x0), y0 + t1 * (y1 - y0));
        if (t1 < 1) line.End();
    }
    line.End();
}

void AppendCurves(std::string& out, const SvgBox& box, const Plot& plot) {
    out += "<g fill=\"none\" stroke-width=\"1.5\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n";
    PolylineWriter line(out, box);
    for (std::size_t c = 0; c < plot.curves.size(); ++c) {
        out += "<g stroke=\"";
        out += PlotColour(c);
        out += "\">\n";
        for (const PlotPiece& piece : plot.curves[c].pieces) AppendPiece(line, box.f, piece);
        out += "</g>\n";
    }
    out += "</g>\n";
}

// The names, each beside a stroke of its colour, on a pale box.
void AppendLegend(std::string& out, const SvgBox& box, const Plot& plot) {
    const long left = box.left, top = box.top;
    std::size_t longest = 0;
    for (const PlotCurve& curve : plot.curves) longest = std::max(longest, curve.name.size());
    if (!plot.curves.empty()) {
        out += "<rect x=\"";
        AppendInt(out, left + 4);
        out += "\" y=\"";
        AppendInt(out, top + 4);
        out += "\" width=\"";
        AppendInt(out, 40 + 7 * static_cast<long>(longest));
        out += "\" height=\"";
        AppendInt(out, 6 + 16 * static_cast<long>(plot.curves.size()));
        out += "\" fill=\"#ffffff\" fill-opacity=\"0.85\" stroke=\"#c0c0c0\"/>\n";
    }
    for (std::size_t c = 0; c < plot.curves.size(); ++c) {
        const long y = top + 20 + 16 * static_cast<long>(c);
        out += "<path stroke=\"";
        out += PlotColour(c);
        out += "\" stroke-width=\"1.5\" d=\"M";
        AppendInt(out, left + 10);
        out += ' ';
        AppendInt(out, y - 4);
        out += "h20\"/><text x=\"";
        AppendInt(out, left + 36);
        out += "\" y=\"";
        AppendInt(out, y);
        out += "\">";
        AppendEscaped(out, plot.curves[c].name);
        out += "</text>\n";
    }
}

}  // namespace

const char* PlotColour(std::size_t index) { return kColours[index % std::size(kColours)]; }

PlotSize SvgPlotArea(PlotSize page) {
    return {std::max(page.width - kSvgLeft - kSvgRight, 16), std::max(page.height - kSvgTop - kSvgBottom, 16)};
}

PlotSize SvgPage(PlotSize area) { return {area.width + kSvgLeft + kSvgRight, area.height + kSvgTop + kSvgBottom}; }

std::string PlotSvg(const Plot& plot) {
    const PlotFrame& f = plot.frame;
    const SvgBox box(f);
    const PlotTicks xTicks = RoundTicks(f.xMin, f.xMax, std::max(2, f.width / 80));
    const PlotTicks yTicks = RoundTicks(f.yMin, f.yMax, std::max(2, f.height / 40));
    std::string out;
    out.reserve(4096 + 40 * static_cast<std::size_t>(f.width) * plot.curves.size());
    AppendSvgHeader(out, SvgPage({f.width, f.height}));
    AppendGridAndFrame(out, box, xTicks, yTicks);
    AppendTickLabels(out, box, xTicks, yTicks);
    AppendCurves(out, box, plot);
    AppendLegend(out, box, plot);
    out += "</svg>\n";
    return out;
}

namespace {

// Room for a y label at the left of a braille drawing.
constexpr int kBrailleGutter = 10;

void AppendBraille(std::string& out, std::uint8_t dots) {
    const unsigned code = 0x2800u + dots;
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
}

std::string RightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

PlotSize BrailleArea(int columns, int rows) {
    const int cells = std::max(columns - kBrailleGutter - 1, 8);
    const int lines = std::max(rows - 2, 2);
    return {2 * cells, 4 * lines};
}

std::string PlotBraille(const Plot& plot) {
    const PlotFrame& f = plot.frame;
    const int cells = (f.width + 1) / 2, lines = (f.height + 3) / 4;
    const auto cellCount = static_cast<std::size_t>(cells);
    std::vector<std::uint8_t> grid(cellCount * static_cast<std::size_t>(lines), 0);
    // The dot at (column, row) of a character: columns of 1 2 3 7 and 4 5 6 8.
    static constexpr std::uint8_t kBits[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
    auto dot = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= f.width || y >= f.height) return;
        grid[static_cast<std::size_t>(y / 4) * cellCount + static_cast<std::size_t>(x / 2)] |= kBits[y % 4][x % 2];
    };
    int zeroRow = -1;
    if (f.yMin < 0 && f.yMax > 0) {
        zeroRow = std::min(f.height - 1, static_cast<int>(std::floor(f.PixelY(0))));
        for (int x = 0; x < f.width; x += 2) dot(x, zeroRow);
    }
    if (f.xMin < 0 && f.xMax > 0) {
        const int column = f.Column(0);
        for (int y = 0; y < f.height; y += 2) dot(column, y);
    }
    for (const PlotCurve& curve : plot.curves) {
        for (const PlotPiece& piece : curve.pieces) {
            RasterPiece(piece, f, [&](int column, int r0, int r1) {
                for (int r = r0; r <= r1; ++r) dot(column, r);
            });
        }
    }
    std::string out;
    for (int line = 0; line < lines; ++line) {
        std::string label;
        if (line == 0) {
            label = FormatNumber(f.yMax, 6);
        } else if (line == lines - 1) {
            label = FormatNumber(f.yMin, 6);
        } else if (zeroRow >= 0 && zeroRow / 4 == line) {
            label = "0";
        }
        out += RightAligned(label, kBrailleGutter);
        out += label.empty() ? "\u2502" : "\u2524";
        const std::size_t row = static_cast<std::size_t>(line) * cellCount;
        for (std::size_t c = 0; c < cellCount; ++c) AppendBraille(out, grid[row + c]);
        out += '\n';
    }
    out += std::string(kBrailleGutter, ' ');
    out += "\u2514";
    for (int c = 0; c < cells; ++c) out += "\u2500";
    out += '\n';
    const std::string from = FormatNumber(f.xMin, 6), to = FormatNumber(f.xMax, 6);
    std::string axis = std::string(kBrailleGutter + 1, ' ') + from;
    const std::size_t end = static_cast<std::size_t>(kBrailleGutter) + 1 + cellCount;  // just past the dots
    axis += end > axis.size() + to.size() + 1 ? std::string(end - axis.size() - to.size(), ' ') : std::string(" ");
    out += axis + to + '\n';
    return out;
}

std::string PlotPointsText(const Plot& plot, int digits) {
    digits = std::clamp(digits, 1, 21);
    const bool several = plot.curves.size() > 1;
    std::string out;
    char buffer[kFormatBufferSize];
    auto number = [&](long double v) {
        const int n = FormatNumber(v, digits, buffer);
        if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
    };
    for (std::size_t c = 0; c < plot.curves.size(); ++c) {
        const PlotCurve& curve = plot.curves[c];
        if (several) {
            if (c > 0) out += "\n\n";
            out += "# " + curve.name + '\n';
        }
        for (std::size_t p = 0; p < curve.pieces.size(); ++p) {
            if (p > 0) out += '\n';
            for (const PlotPoint& point : curve.pieces[p]) {
                number(point.x);
                out += '\t';
                number(point.y);
                out += '\n';
            }
        }
    }
    return out;
}

}  // namespace vorbex
