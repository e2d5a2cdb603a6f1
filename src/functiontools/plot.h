// A plot of functions of x: the sampled curves, pixel-true for a given size,
// and the pictures and the text made of them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "functiontools/function.h"

namespace vorbex {

// Where a plot's area lies in function units and in pixels: x from xMin at
// the left edge of pixel column 0 to xMax at the right edge of column
// width-1; y from yMax at the top edge of row 0 to yMin at the bottom edge of
// row height-1.
struct PlotFrame {
    long double xMin = -1, xMax = 1, yMin = -1, yMax = 1;
    int width = 800, height = 500;

    long double PixelX(long double x) const { return (x - xMin) / (xMax - xMin) * width; }
    long double PixelY(long double y) const { return (yMax - y) / (yMax - yMin) * height; }
    long double XAt(long double px) const { return xMin + px / width * (xMax - xMin); }
    long double YAt(long double py) const { return yMax - py / height * (yMax - yMin); }
    // The pixel column of x, 0 to width-1 (xMax falls in the last one).
    int Column(long double x) const;
};

// How far beyond the frame a curve is followed before it is cut: a piece that
// leaves the frame ends this many pixels above or below it.
constexpr int kPlotClipPixels = 2;

// Sizes the sampler accepts, in pixels.
constexpr int kPlotSizeLimit = 10000;

struct PlotPoint {
    long double x = 0, y = 0;
    bool operator==(const PlotPoint&) const = default;
};

// A stretch of a curve with no pole, jump or gap inside it, ascending in x.
// Each point is (x, f(x)), or where the curve leaves the frame, (x, the line
// kPlotClipPixels beyond it) with f(x) beyond that line. In each pixel column
// a piece keeps its first, lowest, highest and last point, so that straight
// lines through the points give the column's true span within one pixel.
using PlotPiece = std::vector<PlotPoint>;

struct PlotCurve {
    std::string name;
    std::vector<PlotPiece> pieces;
    long evaluations = 0;
    // Columns where f swings faster than the sampling follows (sin(1/x) near
    // 0): they are filled from the lowest to the highest value found.
    int filledColumns = 0;
};

struct PlotRequest {
    long double xMin = -1, xMax = 1;  // either order
    int width = 800, height = 500;    // the plot area in pixels
    // The y range (either order); without it one is chosen from the values.
    std::optional<std::pair<long double, long double>> y;
};

struct Plot {
    PlotFrame frame;
    std::vector<PlotCurve> curves;  // in the order of the functions
    long evaluations = 0;           // all curves together
    std::string fault;              // why there is no plot: a bad range or size
};

// Samples each function over the request's x range for its pixel size, under
// one QuietEvaluation: the session is left as it was. Without a y range the
// range is chosen so that the bulk of every curve's values fills the height
// and a pole's huge values do not flatten the rest, with round margins.
Plot SamplePlot(const std::vector<FunctionOfX>& functions, const PlotRequest& request);

// Round ticks from lo to hi: the multiples of the smallest step (1, 2 or 5
// times a power of ten) that gives at most `most` of them in [lo, hi], each
// the 80-bit value nearest its decimal, with its shortest exact label ("0.3",
// "-2", "1e+06").
struct PlotTicks {
    long double step = 1;
    std::vector<long double> values;
    std::vector<std::string> labels;
};
PlotTicks RoundTicks(long double lo, long double hi, int most);

// The SVG picture of a plot: a white page, the frame with round ticks,
// labels and grid lines, the axes through 0 where they are in view, each
// curve's pieces as polylines cut at the frame in its own colour, and each
// curve's name (escaped for XML). The page is the plot area with margins
// around it; the same plot gives the same bytes, whatever the locale.
struct PlotSize {
    int width = 0, height = 0;
};
PlotSize SvgPlotArea(PlotSize page);  // the plot area to sample for a page
PlotSize SvgPage(PlotSize area);      // and back
std::string PlotSvg(const Plot& plot);

// The colour of the plot's curve `index` ("#1f77b4", ...), as the SVG draws
// it, so that a window shows each curve in the same one.
const char* PlotColour(std::size_t index);

// A drawing in Unicode braille (U+2800 to U+28FF: 2 by 4 dots a character)
// for a terminal: the y labels at the left, the frame, the axes through 0 as
// dotted lines, the curves, and below the x range; each line ends in '\n'.
// BrailleArea gives the plot area to sample for a terminal of `columns`
// characters and `rows` lines; PlotBraille writes a plot sampled for it.
PlotSize BrailleArea(int columns, int rows);
std::string PlotBraille(const Plot& plot);

// The points as text for plotting programs: "x<TAB>y" lines at `digits`
// significant digits, a blank line between pieces; with several curves each
// starts with "# name" and two blank lines part them.
std::string PlotPointsText(const Plot& plot, int digits);

}  // namespace vorbex
