// A plot's samples: pixel-true columns, breaks at poles, jumps and gaps, the
// chosen y range, the ticks, and the SVG, braille and text made of them.
#include "functiontools/plot.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/numberformat.h"
#include "engine/builtins.h"
#include "support/engine_fixture.h"

namespace vorbex::testing {
namespace {

const long double kPi = std::acos(-1.0L);

// The values of f over one pixel column [x0, x1) as one or two intervals
// (two where a pole parts them), with -inf/+inf where f runs off at a pole;
// none where f is undefined.
struct Span {
    long double low, high;
};
using Spans = std::vector<Span>;
using Reference = std::function<Spans(long double x0, long double x1)>;

// The references below never sample: each uses what is known of the function
// in closed form (where it rises or falls, where its poles, jumps and
// extremes are) and the C library's long double functions at the column's
// ends. So they share nothing with the sampler but the definition of f.
Spans TanSpan(long double x0, long double x1) {
    const long double k = std::ceil((x0 - kPi / 2) / kPi);
    if (kPi / 2 + k * kPi < x1) return {{std::tan(x0), HUGE_VALL}, {-HUGE_VALL, std::tan(x1)}};
    return {{std::tan(x0), std::tan(x1)}};  // rising between poles
}

Spans ReciprocalSpan(long double x0, long double x1) {
    Spans spans;
    if (x0 < 0) spans.push_back({x1 >= 0 ? -HUGE_VALL : 1 / x1, 1 / x0});  // falling on each side of 0
    if (x1 > 0) spans.push_back({1 / x1, x0 <= 0 ? HUGE_VALL : 1 / x0});
    return spans;
}

// int(x) rounds toward 0 and never falls: its highest value on [x0, x1) is
// the one just below x1.
Spans TruncSpan(long double x0, long double x1) { return {{std::trunc(x0), std::trunc(std::nextafter(x1, x0))}}; }

Spans SqrtSpan(long double x0, long double x1) {
    if (x1 <= 0) return {};
    return {{std::sqrt(std::max(x0, 0.0L)), std::sqrt(x1)}};
}

// sin over [u0, u1]: 1 where a pi/2 + 2k pi lies in it, -1 where a -pi/2 +
// 2k pi does, else the larger or smaller end.
Span SineSpan(long double u0, long double u1) {
    auto holds = [&](long double at) {
        const long double k = std::ceil((u0 - at) / (2 * kPi));
        return at + 2 * k * kPi <= u1;
    };
    const long double s0 = std::sin(u0), s1 = std::sin(u1);
    return {holds(-kPi / 2) ? -1 : std::min(s0, s1), holds(kPi / 2) ? 1 : std::max(s0, s1)};
}

Spans SinOfReciprocalSpan(long double x0, long double x1) {
    if (x0 <= 0 && x1 >= 0) return {{-1, 1}};  // infinitely many swings next to 0
    if (x0 > 0) return {SineSpan(1 / x1, 1 / x0)};
    const Span mirrored = SineSpan(-1 / x0, -1 / x1);  // sin(1/x) is odd
    return {{-mirrored.high, -mirrored.low}};
}

Spans SineInDegreesSpan(long double x0, long double x1) { return {SineSpan(x0 * kPi / 180, x1 * kPi / 180)}; }

// The rows from top to bottom that straight lines through a piece's points
// cross in each pixel column, held to [0, height]; nothing for a column the
// lines miss or pass only beyond the frame.
struct Rows {
    bool any = false;
    long double top = 0, bottom = 0;
    void Add(long double a, long double b) {
        const long double t = std::min(a, b), u = std::max(a, b);
        if (!any) {
            top = t;
            bottom = u;
            any = true;
        } else {
            top = std::min(top, t);
            bottom = std::max(bottom, u);
        }
    }
};

std::vector<Rows> Drawn(const PlotFrame& frame, const PlotCurve& curve) {
    std::vector<Rows> columns(static_cast<std::size_t>(frame.width));
    auto add = [&](long double column, long double ya, long double yb) {
        if (column < 0 || column >= frame.width) return;
        columns[static_cast<std::size_t>(column)].Add(ya, yb);
    };
    for (const PlotPiece& piece : curve.pieces) {
        if (piece.size() == 1) {
            add(std::floor(frame.PixelX(piece[0].x)), frame.PixelY(piece[0].y), frame.PixelY(piece[0].y));
        }
        for (std::size_t i = 1; i < piece.size(); ++i) {
            const long double x0 = frame.PixelX(piece[i - 1].x), x1 = frame.PixelX(piece[i].x);
            const long double y0 = frame.PixelY(piece[i - 1].y), y1 = frame.PixelY(piece[i].y);
            EXPECT_LE(x0, x1);
            if (x1 == x0) {
                add(std::floor(x0), y0, y1);
                continue;
            }
            for (long double c = std::floor(x0); c < x1; ++c) {
                const long double l = std::max(x0, c), r = std::min(x1, c + 1);
                add(c, y0 + (l - x0) / (x1 - x0) * (y1 - y0), y0 + (r - x0) / (x1 - x0) * (y1 - y0));
            }
        }
    }
    for (Rows& rows : columns) {
        if (!rows.any) continue;
        if (rows.bottom < 0 || rows.top > frame.height) {
            rows.any = false;
        } else {
            rows.top = std::max(rows.top, 0.0L);
            rows.bottom = std::min<long double>(rows.bottom, frame.height);
        }
    }
    return columns;
}

Rows Expected(const PlotFrame& frame, const Spans& spans) {
    Rows rows;
    for (const Span& span : spans) {
        const long double top = frame.PixelY(span.high), bottom = frame.PixelY(span.low);
        if (bottom < 0 || top > frame.height) continue;
        rows.Add(std::max(top, 0.0L), std::min<long double>(bottom, frame.height));
    }
    return rows;
}

bool Near(const Rows& want, const Rows& got, int height) {
    if (want.any && got.any) return std::fabs(want.top - got.top) <= 1 && std::fabs(want.bottom - got.bottom) <= 1;
    // One side sees less than a pixel of the frame that the other misses.
    if (want.any) return want.bottom <= 1 || want.top >= height - 1;
    if (got.any) return got.bottom <= 1 || got.top >= height - 1;
    return true;
}

std::string Text(const Rows& rows) {
    if (!rows.any) return "none";
    return std::to_string(static_cast<double>(rows.top)) + ".." + std::to_string(static_cast<double>(rows.bottom));
}

// Every column's drawn top and bottom within one pixel of the true ones. A
// column's 80-bit edges are themselves rounded: where a jump falls on one,
// the column without its outermost billionths is as true.
int ColumnsOffByMoreThanAPixel(const Plot& plot, const Reference& reference, std::string& report) {
    const PlotFrame& frame = plot.frame;
    const std::vector<Rows> drawn = Drawn(frame, plot.curves.at(0));
    int wrong = 0;
    for (int c = 0; c < frame.width; ++c) {
        const long double x0 = frame.XAt(c), x1 = frame.XAt(c + 1), trim = (x1 - x0) * 1e-9L;
        const Rows want = Expected(frame, reference(x0, x1));
        const Rows trimmed = Expected(frame, reference(x0 + trim, x1 - trim));
        const Rows& got = drawn[static_cast<std::size_t>(c)];
        if (Near(want, got, frame.height) || Near(trimmed, got, frame.height)) continue;
        if (++wrong <= 5) {
            report += "column " + std::to_string(c) + " x " + std::to_string(static_cast<double>(x0)) + ": want " +
                      Text(want) + " drawn " + Text(got) + '\n';
        }
    }
    return wrong;
}

class PlotTest : public EngineTest {
protected:
    Plot Sample(const std::vector<std::string>& formulas, long double a, long double b, int width = 800,
                int height = 500, std::optional<std::pair<long double, long double>> y = std::nullopt) {
        std::vector<FunctionOfX> functions;
        for (const std::string& text : formulas) {
            std::string fault;
            const auto f = FunctionOfX::Parse(text, fault);
            EXPECT_TRUE(f) << text << ": " << fault;
            if (f) functions.push_back(*f);
        }
        PlotRequest request;
        request.xMin = a;
        request.xMax = b;
        request.width = width;
        request.height = height;
        request.y = y;
        return SamplePlot(functions, request);
    }
};

struct PixelCase {
    const char* formula;
    long double a, b;
    int width;
    std::optional<std::pair<long double, long double>> y;
    Reference reference;
    std::int32_t unit = kRad;
};

TEST_F(PlotTest, EveryColumnIsTrueWithinOnePixel) {
    const std::pair<long double, long double> unit{-1.5L, 1.5L};
    const PixelCase cases[] = {
        {"tan(x)", -5, 5, 800, std::pair{-10.0L, 10.0L}, TanSpan},
        {"tan(x)", -5, 5, 800, std::nullopt, TanSpan},
        {"tan(x)", 1.4L, 1.7L, 613, std::pair{-200.0L, 200.0L}, TanSpan},
        {"1/x", -2, 2, 800, std::pair{-10.0L, 10.0L}, ReciprocalSpan},  // 0 on a column's edge
        {"1/x", -1.3L, 2.1L, 777, std::nullopt, ReciprocalSpan},
        {"int(x)", -4.3L, 4.7L, 800, std::nullopt, TruncSpan},
        {"int(x)", -4, 4, 800, std::pair{-5.0L, 5.0L}, TruncSpan},  // jumps on columns' edges
        {"sqrt(x)", -1, 1, 800, std::nullopt, SqrtSpan},
        {"sqrt(x)", -1.3L, 0.9L, 777, std::pair{-0.2L, 1.0L}, SqrtSpan},
        {"sin(1/x)", -0.5L, 0.5L, 800, unit, SinOfReciprocalSpan},
        {"sin(1/x)", 0.004L, 0.3L, 640, unit, SinOfReciprocalSpan},
        {"sin(1/x)", -0.05L, 0.02L, 800, unit, SinOfReciprocalSpan},
        {"sin(x)", -30, 750, 800, std::nullopt, SineInDegreesSpan, kDeg},
    };
    for (const PixelCase& c : cases) {
        SetAngleUnit(c.unit);
        const Plot plot = Sample({c.formula}, c.a, c.b, c.width, 500, c.y);
        ASSERT_EQ(plot.fault, "") << c.formula;
        std::string report;
        EXPECT_EQ(ColumnsOffByMoreThanAPixel(plot, c.reference, report), 0)
            << c.formula << " on [" << static_cast<double>(c.a) << ", " << static_cast<double>(c.b) << "]\n"
            << report;
    }
}

// The same at other sizes, and with the breaks elsewhere in their columns.
TEST_F(PlotTest, EveryColumnIsTrueAtOtherSizesAndOffsets) {
    const std::pair<long double, long double> unit{-1.2L, 1.2L};
    for (int width : {97, 320, 801, 1024}) {
        for (int height : {100, 500}) {
            for (long double shift : {0.0L, 0.0137L, 0.31L}) {
                const PixelCase cases[] = {
                    {"tan(x)", -5 + shift, 5, width, std::nullopt, TanSpan},
                    {"1/x", -1 + shift, 1.5L, width, std::nullopt, ReciprocalSpan},
                    {"int(x)", -4 + shift, 3.3L, width, std::nullopt, TruncSpan},
                    {"sqrt(x)", -1 + shift, 2, width, std::nullopt, SqrtSpan},
                    {"sin(1/x)", -0.3L + shift / 10, 0.2L, width, unit, SinOfReciprocalSpan},
                    {"sin(1/x)", 0.001L + shift / 100, 0.05L, width, unit, SinOfReciprocalSpan},
                };
                for (const PixelCase& c : cases) {
                    const Plot plot = Sample({c.formula}, c.a, c.b, width, height, c.y);
                    std::string report;
                    EXPECT_EQ(ColumnsOffByMoreThanAPixel(plot, c.reference, report), 0)
                        << c.formula << " on [" << static_cast<double>(c.a) << ", " << static_cast<double>(c.b)
                        << "] at " << width << "x" << height << "\n"
                        << report;
                }
            }
        }
    }
}

// Where f swings faster than a pixel the columns are filled, and only there.
TEST_F(PlotTest, SwingsFasterThanAPixelFillTheirColumns) {
    const Plot plot = Sample({"sin(1/x)"}, -0.5L, 0.5L, 800, 500, std::pair{-1.5L, 1.5L});
    const std::vector<Rows> drawn = Drawn(plot.frame, plot.curves[0]);
    const long double one = plot.frame.PixelY(1), minusOne = plot.frame.PixelY(-1);
    for (int c = 398; c <= 401; ++c) {  // |x| < 0.0025: hundreds of swings a column
        EXPECT_NEAR(static_cast<double>(drawn[static_cast<std::size_t>(c)].top), static_cast<double>(one), 1) << c;
        EXPECT_NEAR(static_cast<double>(drawn[static_cast<std::size_t>(c)].bottom), static_cast<double>(minusOne), 1)
            << c;
    }
    EXPECT_GT(plot.curves[0].filledColumns, 0);
    EXPECT_EQ(Sample({"sin(x)"}, -10, 10).curves[0].filledColumns, 0);
}

// The x of each break the function has in (a, b), and whether the piece
// ending there may hold it (int(x) is -3 at -3 and 2 at 2).
struct Break {
    long double x;
    bool leftHolds;
};

void ExpectPiecesBetweenBreaks(const Plot& plot, const std::vector<Break>& breaks, const char* formula) {
    const std::vector<PlotPiece>& pieces = plot.curves.at(0).pieces;
    EXPECT_EQ(pieces.size(), breaks.size() + 1) << formula;
    for (const PlotPiece& piece : pieces) {
        ASSERT_FALSE(piece.empty());
        for (const Break& b : breaks) {
            const bool inside = b.leftHolds ? piece.front().x <= b.x && b.x < piece.back().x
                                            : piece.front().x < b.x && b.x <= piece.back().x;
            EXPECT_FALSE(inside) << formula << ": a piece from " << static_cast<double>(piece.front().x) << " to "
                                 << static_cast<double>(piece.back().x) << " crosses " << static_cast<double>(b.x);
        }
    }
}

TEST_F(PlotTest, NoPieceCrossesAPoleOrAJump) {
    ExpectPiecesBetweenBreaks(Sample({"tan(x)"}, -5, 5),
                              {{-3 * kPi / 2, false}, {-kPi / 2, false}, {kPi / 2, false}, {3 * kPi / 2, false}},
                              "tan(x)");
    ExpectPiecesBetweenBreaks(Sample({"1/x"}, -2, 2), {{0, false}}, "1/x");
    // In one column tan's three samples lie straight across both poles.
    for (int width : {1, 2, 3}) {
        ExpectPiecesBetweenBreaks(Sample({"tan(x)"}, -2, 2, width, 50), {{-kPi / 2, false}, {kPi / 2, false}},
                                  "tan(x) in a few columns");
    }
    ExpectPiecesBetweenBreaks(Sample({"1/(x-0.3)"}, -2, 2, 801), {{0.3L, false}}, "1/(x-0.3)");
    std::vector<Break> jumps;
    for (int n = -4; n <= 4; ++n) {
        if (n != 0) jumps.push_back({static_cast<long double>(n), n < 0});
    }
    ExpectPiecesBetweenBreaks(Sample({"int(x)"}, -4.3L, 4.7L), jumps, "int(x)");
    // sign(0) is 0: a piece of one point between two jumps, though 0 is in
    // the middle of a column, where the column's own three samples lie straight.
    const Plot sign = Sample({"sign(x)"}, -1, 1, 801);
    ASSERT_EQ(sign.curves[0].pieces.size(), 3u);
    EXPECT_EQ(sign.curves[0].pieces[1], (PlotPiece{{0, 0}}));
    EXPECT_LT(sign.curves[0].pieces[0].back().x, 0);
    EXPECT_GT(sign.curves[0].pieces[2].front().x, 0);
}

// A piece ends where f stops being defined, or where it leaves the frame.
TEST_F(PlotTest, EveryPieceIsDrawnToItsEnds) {
    const struct {
        const char* formula;
        long double a, b;
        std::vector<PlotPoint> ends;  // first and last point of each piece
    } cases[] = {
        {"sqrt(x)", -1, 1, {{0, 0}, {1, 1}}},
        {"sqrt(x)", -1.3L, 0.9L, {{0, 0}, {0.9L, std::sqrt(0.9L)}}},
        {"sqrt(1-x^2)", -2, 2, {{-1, 0}, {1, 0}}},
        {"sqrt(x^2-1)", -2, 2, {{-2, std::sqrt(3.0L)}, {-1, 0}, {1, 0}, {2, std::sqrt(3.0L)}}},
        {"acos(x)", -3, 3, {{-1, kPi}, {1, 0}}},
    };
    for (const auto& c : cases) {
        const Plot plot = Sample({c.formula}, c.a, c.b, 777, 500);
        const std::vector<PlotPiece>& pieces = plot.curves.at(0).pieces;
        ASSERT_EQ(pieces.size() * 2, c.ends.size()) << c.formula;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].front().x, c.ends[2 * i].x) << c.formula;
            EXPECT_NEAR(static_cast<double>(pieces[i].front().y), static_cast<double>(c.ends[2 * i].y), 1e-15)
                << c.formula;
            EXPECT_EQ(pieces[i].back().x, c.ends[2 * i + 1].x) << c.formula;
            EXPECT_NEAR(static_cast<double>(pieces[i].back().y), static_cast<double>(c.ends[2 * i + 1].y), 1e-15)
                << c.formula;
        }
    }
    // An edge that is no short binary number is found to far below a pixel.
    const Plot root = Sample({"sqrt(pi-x)"}, 0, 4, 800, 500);
    ASSERT_EQ(root.curves[0].pieces.size(), 1u);
    EXPECT_NEAR(static_cast<double>(root.curves[0].pieces[0].back().x), static_cast<double>(kPi), 1e-15);
    // ln runs off to -inf at 0: the piece starts where it comes into the
    // band below the frame.
    const Plot ln = Sample({"ln(x)"}, -1, 2, 800, 500, std::pair{-3.0L, 1.0L});
    ASSERT_EQ(ln.curves[0].pieces.size(), 1u);
    const PlotPoint start = ln.curves[0].pieces[0].front();
    const long double band = ln.frame.YAt(ln.frame.height + kPlotClipPixels);
    EXPECT_EQ(start.y, band);
    EXPECT_NEAR(static_cast<double>(ln.frame.PixelX(start.x)), static_cast<double>(ln.frame.PixelX(std::exp(band))),
                0.5);
    EXPECT_GT(ln.curves[0].pieces[0][1].y, band);
    // tan leaves the frame at the top before each pole and enters at the bottom after it.
    const Plot tan = Sample({"tan(x)"}, -1, 2, 800, 500, std::pair{-4.0L, 4.0L});
    ASSERT_EQ(tan.curves[0].pieces.size(), 2u);
    EXPECT_EQ(tan.curves[0].pieces[0].back().y, tan.frame.YAt(-kPlotClipPixels));
    EXPECT_EQ(tan.curves[0].pieces[1].front().y, tan.frame.YAt(tan.frame.height + kPlotClipPixels));
    EXPECT_NEAR(static_cast<double>(tan.frame.PixelX(tan.curves[0].pieces[0].back().x)),
                static_cast<double>(tan.frame.PixelX(std::atan(4.0L))), 1);
}

TEST_F(PlotTest, TheChosenYRangeKeepsPolesFromFlatteningTheRest) {
    const struct {
        const char* formula;
        long double a, b;
        long double inLow, inHigh;    // must lie in the range
        long double outLow, outHigh;  // the range must lie within
    } cases[] = {
        {"sin(x)", -10, 10, -1, 1, -1.2L, 1.2L},
        {"tan(x)", -5, 5, -3.4L, 3.4L, -20, 20},
        {"1/x", -2, 2, -2, 2, -20, 20},
        {"x^2", -10, 10, 0, 100, -10, 110},
        {"exp(x)", 0, 10, 1, std::exp(10.0L), -2000, 25000},
        {"tan(x)", 0, 1.5707L, 0, 5, -1, 20},
        {"3", -1, 1, 3, 3, 2, 4},
        {"0", -1, 1, 0, 0, -2, 2},
        {"sqrt(-1-x^2)", -1, 1, -1, 1, -2, 2},        // undefined everywhere
        {"exp(-100*x^2)", -5, 5, 0, 1, -0.2L, 1.2L},  // a narrow peak is no pole
        {"exp(-10000*x^2)", -5, 5, 0, 1, -0.2L, 1.2L},
        {"ln(abs(x))", -3, 3, -1, 1, -10, 3},
        {"1/x^2", -1, 1, 1, 50, -20, 300},
        {"sqrt(1-x^2)", -2, 2, 0, 1, -0.2L, 1.2L},
        // On [-pi, pi] the grid holds the 80-bit values nearest the poles.
        {"tan(x)", -acosl(-1), acosl(-1), -3, 3, -20, 20},
        {"1/x", -1, 1, -2, 2, -20, 20},
    };
    for (const auto& c : cases) {
        const Plot plot = Sample({c.formula}, c.a, c.b);
        ASSERT_EQ(plot.fault, "") << c.formula;
        EXPECT_LT(plot.frame.yMin, c.inLow) << c.formula;
        EXPECT_GT(plot.frame.yMax, c.inHigh) << c.formula;
        EXPECT_GE(plot.frame.yMin, c.outLow) << c.formula;
        EXPECT_LE(plot.frame.yMax, c.outHigh) << c.formula;
        // Round ends: a short decimal each.
        EXPECT_LE(FormatNumber(plot.frame.yMin, 3).size(), 6u) << c.formula;
        EXPECT_EQ(std::stold(FormatNumber(plot.frame.yMax, 3)), plot.frame.yMax) << c.formula;
    }
    EXPECT_EQ(Sample({"sin(x)"}, -10, 10).frame.yMax, 1.1L);
    // Wherever the poles fall among the samples.
    for (int k = 0; k < 40; ++k) {
        const Plot plot = Sample({"tan(x)"}, -5 + k * 0.0173L, 5, 400 + 7 * k);
        EXPECT_GT(plot.frame.yMax, 3) << k;
        EXPECT_LT(plot.frame.yMax, 20) << k;
        EXPECT_LT(plot.frame.yMin, -3) << k;
        EXPECT_GT(plot.frame.yMin, -20) << k;
    }
    // Several curves share one range that holds each.
    const Plot both = Sample({"sin(x)", "x/2+3"}, -2, 2);
    EXPECT_LT(both.frame.yMin, -1);
    EXPECT_GT(both.frame.yMax, 4);
    EXPECT_EQ(both.curves.size(), 2u);
    EXPECT_EQ(both.curves[1].name, "x/2+3");
    EXPECT_EQ(both.evaluations, both.curves[0].evaluations + both.curves[1].evaluations);
}

TEST_F(PlotTest, ABadRangeOrSizeIsAFault) {
    const struct {
        long double a, b;
        int width, height;
        std::optional<std::pair<long double, long double>> y;
    } cases[] = {
        {1, 1, 800, 500, std::nullopt},
        {0, HUGE_VALL, 800, 500, std::nullopt},
        {NAN, 1, 800, 500, std::nullopt},
        {1, 1 + 1e-18L, 800, 500, std::nullopt},
        {0, 1, 0, 500, std::nullopt},
        {0, 1, 800, kPlotSizeLimit + 1, std::nullopt},
        {0, 1, 800, 500, std::pair{2.0L, 2.0L}},
        {0, 1, 800, 500, std::pair{0.0L, HUGE_VALL}},
    };
    for (const auto& c : cases) {
        const Plot plot = Sample({"x"}, c.a, c.b, c.width, c.height, c.y);
        EXPECT_NE(plot.fault, "") << static_cast<double>(c.a) << " " << static_cast<double>(c.b);
        EXPECT_TRUE(plot.curves.empty());
        EXPECT_EQ(plot.evaluations, 0);
    }
    EXPECT_EQ(SamplePlot({}, PlotRequest{}).fault, "no function to plot");
    // Bounds in either order are the same plot.
    const Plot down = Sample({"x^3"}, 2, -1), up = Sample({"x^3"}, -1, 2);
    EXPECT_EQ(PlotSvg(down), PlotSvg(up));
}

TEST_F(PlotTest, PlottingLeavesTheSessionAsItWas) {
    ASSERT_EQ(Calc("7").error, kOk);
    PushResult(7);
    varTable.records[kFParam1].value = 0.25;
    report.errorCode = kUnknownVariable;
    CopyField(report.ident, sizeof report.ident, "abc");
    mainStatus.texts = {"before"};
    const Plot plot = Sample({"1/x+X", "sqrt(x)", "ln(x)"}, -1, 1);
    ASSERT_EQ(plot.fault, "");
    EXPECT_EQ(plot.curves[0].pieces.size(), 2u);
    EXPECT_EQ(varTable.records[kFParam1].value, 0.25L);
    EXPECT_EQ(VariableValue(kX), 7);
    EXPECT_EQ(report.errorCode, kUnknownVariable);
    EXPECT_STREQ(report.ident, "abc");
    EXPECT_EQ(mainStatus.texts, std::vector<std::string>{"before"});
    EXPECT_TRUE(dialogStatus.texts.empty());
}

// A smooth curve costs about two evaluations a column; the long formula is
// the benchmark's.
TEST_F(PlotTest, ASmoothCurveTakesAboutTwoEvaluationsAColumn) {
    const std::string formula =
        "sin(x)*exp(-x^2/10)+cos(3*x)/(1+x^2)+ln(1+abs(x))*atan(x/2)-sqrt(abs(x))*0.25+x^3/1000-tanh(x)/777";
    ASSERT_EQ(formula.size(), 98u);
    const Plot plot = Sample({formula}, -5, 5);
    ASSERT_EQ(plot.fault, "");
    EXPECT_GE(plot.evaluations, 1601);
    EXPECT_LE(plot.evaluations, 2000);
    EXPECT_EQ(plot.curves[0].pieces.size(), 1u);
}

TEST_F(PlotTest, TicksAreRoundAndLabelledExactly) {
    const struct {
        long double lo, hi;
        int most;
        std::vector<std::string> labels;
    } cases[] = {
        {0, 1, 6, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
        {-3.14L, 3.14L, 7, {"-3", "-2", "-1", "0", "1", "2", "3"}},
        {0.1L, 0.35L, 4, {"0.1", "0.2", "0.3"}},
        {0, 2e6L, 5, {"0", "5e+05", "1e+06", "1.5e+06", "2e+06"}},
        {-0.0012L, 0.0013L, 6, {"-0.001", "-0.0005", "0", "0.0005", "0.001"}},
        {97, 103, 3, {"98", "100", "102"}},
    };
    for (const auto& c : cases) {
        const PlotTicks ticks = RoundTicks(c.lo, c.hi, c.most);
        EXPECT_EQ(ticks.labels, c.labels) << static_cast<double>(c.lo) << " " << static_cast<double>(c.hi);
        for (std::size_t i = 0; i < ticks.values.size(); ++i) {
            EXPECT_EQ(ticks.values[i], std::stold(ticks.labels[i]));  // the label's decimal, without drift
        }
    }
    // At most `most`, evenly spaced by 1, 2 or 5 times a power of ten, inside the range.
    for (long double lo = -7.3L; lo < 5; lo += 1.7L) {
        for (long double width : {1e-6L, 0.03L, 1.0L, 7.0L, 123.0L, 4e9L}) {
            for (int most : {2, 3, 5, 10, 17}) {
                const PlotTicks ticks = RoundTicks(lo, lo + width, most);
                ASSERT_GE(ticks.values.size(), 1u);
                EXPECT_LE(ticks.values.size(), static_cast<std::size_t>(most));
                const long double power = std::pow(10.0L, std::floor(std::log10(ticks.step)));
                const long double mantissa = std::round(ticks.step / power);  // 10 where log10 rounds down
                EXPECT_TRUE(mantissa == 1 || mantissa == 2 || mantissa == 5 || mantissa == 10)
                    << static_cast<double>(ticks.step);
                EXPECT_GE(ticks.values.front(), lo);
                EXPECT_LE(ticks.values.back(), lo + width);
                for (std::size_t i = 1; i < ticks.values.size(); ++i) {
                    EXPECT_NEAR(static_cast<double>(ticks.values[i] - ticks.values[i - 1]),
                                static_cast<double>(ticks.step), static_cast<double>(ticks.step) * 1e-9);
                }
            }
        }
    }
}

std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

TEST_F(PlotTest, TheSvgIsWellFormedAndTheSameEachTime) {
    if (std::system("python3 -c 'import xml.etree.ElementTree' 2>/dev/null") != 0) {
        GTEST_SKIP() << "python3 with xml.etree is not installed";
    }
    Plot plot = Sample({"tan(x)", "sin(x)"}, -5, 5, 600, 400);
    ASSERT_EQ(plot.fault, "");
    plot.curves[1].name = "a<b & \"c\" 'd'>";
    const std::string svg = PlotSvg(plot);
    EXPECT_EQ(svg, PlotSvg(plot));
    Plot again = Sample({"tan(x)", "sin(x)"}, -5, 5, 600, 400);
    again.curves[1].name = plot.curves[1].name;
    EXPECT_EQ(PlotSvg(again), svg);
    char path[] = "/tmp/plot_test_XXXXXX";
    char program[] = "/tmp/plot_test_XXXXXX";
    const int fd = mkstemp(path), pd = mkstemp(program);
    ASSERT_GE(fd, 0);
    ASSERT_GE(pd, 0);
    close(fd);
    close(pd);
    std::ofstream(path) << svg;
    // The structure as an XML parser reads it: the page, a polyline a piece, the names.
    const std::string script =
        "import sys, xml.etree.ElementTree as E\n"
        "n = '{http://www.w3.org/2000/svg}'\n"
        "r = E.parse(sys.argv[1]).getroot()\n"
        "print(r.tag == n + 'svg', r.get('width'), r.get('height'))\n"
        "for g in r.iter(n + 'g'):\n"
        "    if g.get('stroke'): print(g.get('stroke'), len(g.findall(n + 'polyline')))\n"
        "print('|'.join(t.text for t in r.iter(n + 'text')))\n";
    std::ofstream(program) << script;
    const std::string out = Output(std::string("python3 ") + program + " " + path);
    std::remove(path);
    std::remove(program);
    const PlotSize page = SvgPage({600, 400});
    std::ostringstream want;
    want << "True " << page.width << ' ' << page.height << '\n'
         << PlotColour(0) << " " << plot.curves[0].pieces.size() << "\n"
         << PlotColour(1) << " " << plot.curves[1].pieces.size() << "\n";
    std::string labels;
    for (const long double* range : {&plot.frame.xMin, &plot.frame.yMin}) {
        const PlotTicks ticks = RoundTicks(range[0], range[1], range == &plot.frame.xMin ? 600 / 80 : 400 / 40);
        for (const std::string& label : ticks.labels) labels += label + '|';
    }
    want << labels << "tan(x)|a<b & \"c\" 'd'>\n";
    EXPECT_EQ(out, want.str());
    EXPECT_EQ(SvgPlotArea(page).width, 600);
    EXPECT_EQ(SvgPlotArea(page).height, 400);
}

// The dots of a braille drawing, read back: dots[row][column].
std::vector<std::vector<bool>> BrailleDots(const std::string& text, int gutter, int cells, int lines) {
    std::vector<std::vector<bool>> dots(static_cast<std::size_t>(lines) * 4,
                                        std::vector<bool>(static_cast<std::size_t>(cells) * 2));
    std::istringstream in(text);
    std::string line;
    static const int kBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
    for (int l = 0; l < lines && std::getline(in, line); ++l) {
        const std::size_t start = static_cast<std::size_t>(gutter) + 3;  // the label, then a 3-byte frame character
        EXPECT_EQ(line.size(), start + static_cast<std::size_t>(cells) * 3) << line;
        for (int c = 0; c < cells; ++c) {
            const auto* p = reinterpret_cast<const unsigned char*>(line.data() + start + 3 * c);
            EXPECT_EQ(p[0], 0xE2);
            const int bits = ((p[1] & 0x03) << 6) | (p[2] & 0x3F);
            for (int r = 0; r < 4; ++r) {
                for (int d = 0; d < 2; ++d) {
                    dots[static_cast<std::size_t>(4 * l + r)][static_cast<std::size_t>(2 * c + d)] =
                        (bits & kBit[r][d]) != 0;
                }
            }
        }
    }
    return dots;
}

TEST_F(PlotTest, BrailleDrawsALineDotByDot) {
    const PlotSize area = BrailleArea(51, 12);  // 40 cells, 10 lines
    ASSERT_EQ(area.width, 80);
    ASSERT_EQ(area.height, 40);
    const Plot plot = Sample({"x"}, 0, 1, area.width, area.height, std::pair{0.0L, 1.0L});
    const std::string text = PlotBraille(plot);
    const auto dots = BrailleDots(text, 10, 40, 10);
    // y = x from the bottom left to the top right: in dot column c the rows
    // the line crosses, 40 - c/2 at most one off, and nothing else.
    for (int c = 0; c < 80; ++c) {
        for (int r = 0; r < 40; ++r) {
            const long double top = 40 - (c + 1) / 2.0L, bottom = 40 - c / 2.0L;
            const bool near = r >= std::floor(top) - 1 && r <= bottom;
            if (!near) {
                EXPECT_FALSE(dots[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) << r << " " << c;
            }
        }
        int set = 0;
        for (int r = 0; r < 40; ++r) set += dots[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        EXPECT_GE(set, 1) << c;
    }
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0].substr(0, 13), "         1\u2524");
    EXPECT_EQ(lines[9].substr(0, 13), "         0\u2524");
    EXPECT_EQ(lines[4].substr(0, 13), "          \u2502");
    EXPECT_EQ(
        lines[10], "          \u2514" + [] {
            std::string rule;
            for (int i = 0; i < 40; ++i) rule += "\u2500";
            return rule;
        }());
    EXPECT_EQ(lines[11], std::string(11, ' ') + "0" + std::string(38, ' ') + "1");
}

TEST_F(PlotTest, BrailleDotsTheAxesThroughZero) {
    const Plot plot = Sample({"0.5"}, -1, 1, 40, 20, std::pair{-1.0L, 1.0L});
    const auto dots = BrailleDots(PlotBraille(plot), 10, 20, 5);
    for (int c = 0; c < 40; ++c) {
        EXPECT_TRUE(dots[5][static_cast<std::size_t>(c)]) << c;                        // y = 0.5
        EXPECT_EQ(dots[10][static_cast<std::size_t>(c)], c % 2 == 0 || c == 20) << c;  // y = 0, dotted
    }
    for (int r = 0; r < 20; ++r) {
        if (r != 5 && r != 10) {
            EXPECT_EQ(dots[static_cast<std::size_t>(r)][20], r % 2 == 0) << r;  // x = 0
        }
    }
}

TEST_F(PlotTest, ThePointsAsTextPartPiecesByABlankLine) {
    const Plot plot = Sample({"1/x"}, -2, 2, 800, 500);
    const std::string text = PlotPointsText(plot, 6);
    std::istringstream in(text);
    std::size_t piece = 0, point = 0, blanks = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) {
            ++blanks;
            ++piece;
            point = 0;
            continue;
        }
        ASSERT_LT(piece, plot.curves[0].pieces.size());
        ASSERT_LT(point, plot.curves[0].pieces[piece].size());
        const PlotPoint p = plot.curves[0].pieces[piece][point++];
        EXPECT_EQ(line, FormatNumber(p.x, 6) + '\t' + FormatNumber(p.y, 6));
    }
    EXPECT_EQ(blanks, 1u);
    EXPECT_EQ(point, plot.curves[0].pieces.back().size());
    // Several curves: each named, two blank lines between.
    const Plot two = Sample({"x", "x^2"}, 0, 1, 2, 10, std::pair{0.0L, 1.0L});
    const std::string both = PlotPointsText(two, 3);
    EXPECT_EQ(both.substr(0, 6), "# x\n0\t");
    EXPECT_NE(both.find("\n\n\n# x^2\n0\t0\n"), std::string::npos) << both;
    EXPECT_EQ(both.substr(both.size() - 4), "1\t1\n");
}

}  // namespace
}  // namespace vorbex::testing
