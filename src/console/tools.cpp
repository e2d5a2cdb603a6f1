/*
 * Carries out one function tool from the command line: it parses a function of x and two interval
 * ends, hands them to a numeric routine, and formats what comes back as lines or a drawing. One
 * ToolRun object serves one request, and its interval is read before any action is chosen. Results
 * leave through the calculator's writer, except a plot sent to a file, while faults go out as
 * messages. Bad arguments end in kExitUsage; an empty result or failed output ends in kExitFailed.
 */
#include "console/tools.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "base/filestore.h"
#include "base/numberformat.h"
#include "engine/engine.h"
#include "functiontools/extrema.h"
#include "functiontools/function.h"
#include "functiontools/integral.h"
#include "functiontools/plot.h"
#include "functiontools/roots.h"
#include "functiontools/table.h"

namespace vorbex::console {

namespace {

// The parts every action shares: F and its interval.
struct Interval {
    // Empty until ReadInterval has parsed it. The actions dereference it without a test, so they
    // may run only after ReadInterval returned true.
    std::optional<FunctionOfX> f;
    long double from = 0, to = 0;
};

// Keeps references to the request and the calculator, so both must outlive it; RunTool makes it as
// a temporary that ends with the call.
class ToolRun {
public:
    ToolRun(const ToolRequest& request, Calculator& calculator) : request_(request), calculator_(calculator) {}

    int Run() {
        Interval interval;
        // Only the integral passes true here, so the other tools ask ReadArgument for ends without
        // infinity.
        if (!ReadInterval(interval, request_.tool == Tool::kIntegral)) return kExitUsage;
        switch (request_.tool) {
            case Tool::kTable: return Table(interval);
            case Tool::kRoots: return Roots(interval);
            case Tool::kExtrema: return Extrema(interval);
            case Tool::kIntegral: return Integral(interval);
            case Tool::kPlot: return PlotOf(interval);
            default: return Fail(request_.word + " is not built in this program");
        }
    }

private:
    // A fault of what was asked: said, and the usage status.
    bool Refuse(const std::string& what) {
        // The constant false lets the bool readers report and fail in one return statement. Where
        // an int status is due, callers write `return Refuse(fault), kExitUsage`, which says the
        // message and then returns the status.
        calculator_.Message("vorbex-console: " + request_.word + ": " + Shown(what));
        return false;
    }

    // Nothing found, or nothing to trust: said, and the failure status.
    int Fail(const std::string& what) {
        Refuse(what);
        return kExitFailed;
    }

    // The lines written out: the status of the whole action.
    int Written() { return calculator_.Flush() ? kExitOk : kExitFailed; }

    // Leaves `value` as it was when the text is refused.
    bool ReadNumber(const std::string& text, bool infinite, long double& value) {
        std::string fault;
        const auto read = ReadArgument(text, infinite, fault);
        if (!read) return Refuse("'" + text + "': " + fault);
        value = *read;
        return true;
    }

    // Indexes args[0] to args[2] without checking, so the request must arrive with at least three
    // arguments, and with a fourth, the step, for a table. The && stops at the first bad end, so
    // one run gives one message.
    bool ReadInterval(Interval& interval, bool infinite) {
        std::string fault;
        interval.f = FunctionOfX::Parse(request_.args[0], fault);
        if (!interval.f) return Refuse("'" + request_.args[0] + "': " + fault);
        return ReadNumber(request_.args[1], infinite, interval.from) &&
               ReadNumber(request_.args[2], infinite, interval.to);
    }

    // With an error bound, only the digits it leaves sure.
    void AppendNumber(std::string& out, long double value, long double error = 0) const {
        const int shown = calculator_.Digits();
        // The default error of 0 is for values that come without a bound.
        value = SureValue(value, error);
        // The stack buffer is tried first; a negative length means it got no usable text, and the
        // string form of FormatNumber takes over.
        char digits[kFormatBufferSize];
        const int length = FormatNumber(value, shown, digits);
        if (length >= 0)
            out.append(digits, static_cast<std::size_t>(length));
        else
            out.append(FormatNumber(value, shown));
    }

    int Table(const Interval& interval) {
        long double step = 0;
        if (!ReadNumber(request_.args[3], false, step)) return kExitUsage;
        std::string fault;
        const auto grid = TableGrid::Make(interval.from, interval.to, step, fault);
        if (!grid) return Refuse(fault), kExitUsage;
        // Named so that it lives until the method returns and covers each evaluation in the loop;
        // an unnamed temporary would be gone before the first row.
        const QuietEvaluation quiet;
        std::string line;
        // A stop's signal ends the table as it ends a run of lines.
        for (std::int64_t k = 0; k < grid->Rows() && !calculator_.OutputFailed() && StopSignal() == 0; ++k) {
            const long double x = grid->X(k);
            const Point y = interval.f->Value(x);
            line.clear();
            // With -t the values alone, a gap an empty line and its message on
            // standard error, so that line k is still row k.
            if (!calculator_.Terse()) {
                AppendNumber(line, x);
                line.push_back('\t');
            }
            // A row that fails does not end the table or change its status: the remaining rows
            // follow, and the status comes from Written alone.
            if (y.error == kOk) {
                AppendNumber(line, y.value);
            } else if (!calculator_.Terse()) {
                line.append("error: ");
                line.append(MessageOf(y.error).View());
            } else {
                // Rows are counted from 1 here: k = 4 is reported as row 5, which is the fifth
                // line of the output.
                calculator_.Message(request_.word + ":" + std::to_string(k + 1) +
                                    ": error: " + std::string(MessageOf(y.error).View()));
            }
            line.push_back('\n');
            calculator_.Write(line);
        }
        return Written();
    }

    int Roots(const Interval& interval) {
        const RootsResult found = FindRoots(*interval.f, interval.from, interval.to);
        // The fault text is used only when the list of roots is empty; one root is enough for
        // success.
        if (found.roots.empty()) return Fail(found.fault);
        std::string line;
        for (const long double root : found.roots) {
            line.clear();
            AppendNumber(line, root);
            line.push_back('\n');
            calculator_.Write(line);
        }
        return Written();
    }

    int Extrema(const Interval& interval) {
        const ExtremaResult found = FindExtrema(*interval.f, interval.from, interval.to);
        if (found.extrema.empty()) return Fail(found.fault);
        std::string line;
        for (const Extremum& extremum : found.extrema) {
            line.assign(extremum.maximum ? "max\t" : "min\t");
            // The position is cut to the digits its own error leaves sure, while y is written with
            // no bound. A line reads max or min, x, y, with tabs between.
            AppendNumber(line, extremum.x, extremum.xError);
            line.push_back('\t');
            AppendNumber(line, extremum.y);
            line.push_back('\n');
            calculator_.Write(line);
        }
        return Written();
    }

    int Integral(const Interval& interval) {
        const IntegralResult integral = Integrate(*interval.f, interval.from, interval.to);
        if (!integral.ok) return Fail(integral.fault);
        std::string line;
        // The estimate limits the digits of the integral itself; further down, with verbose, the
        // estimate is printed as a plain number.
        AppendNumber(line, integral.value, integral.error);
        line.push_back('\n');
        if (request_.verbose) {
            line.append("error estimate\t");
            AppendNumber(line, integral.error);
            line.append("\nevaluations\t").append(std::to_string(integral.evaluations)).push_back('\n');
        }
        calculator_.Write(line);
        return Written();
    }

    // "WxH", each from 1 to the sampler's limit.
    bool ReadSize(PlotSize& size) {
        const std::string& text = request_.size;
        const std::size_t x = text.find('x');
        // from_chars stops at the first character it cannot use, so the test of `end` is what
        // refuses trailing text. An empty side, as in "800x", fails through `ec`.
        const auto read = [&](std::size_t from, std::size_t to, int& value) {
            const auto [end, ec] = std::from_chars(text.data() + from, text.data() + to, value);
            return ec == std::errc() && end == text.data() + to && value >= 1 && value <= kPlotSizeLimit;
        };
        // For "800x500" the x is at 3, so the ranges are 0 to 3 and 4 to 7. "8x5x3" splits at the
        // first x, and "5x3" is then refused because reading ends at its x.
        if (x != std::string::npos && read(0, x, size.width) && read(x + 1, text.size(), size.height)) return true;
        return Refuse("--size must be WxH, such as 800x500, each from 1 to " + std::to_string(kPlotSizeLimit) +
                      ", not '" + text + "'");
    }

    // Picks one of three forms: SVG when the output name ends in ".svg", braille on a terminal,
    // and otherwise the sampled points as text. The first two exclude each other, as a terminal
    // drawing needs an empty output name.
    int PlotOf(const Interval& interval) {
        const bool svg = request_.output.ends_with(".svg");
        // A drawing only for a terminal that standard output reaches.
        const bool terminal = request_.output.empty() && isatty(STDOUT_FILENO);
        PlotSize size{800, 500};
        if (terminal) {
            // Without a known width, because ioctl failed or reported 0 columns, the drawing is 80
            // wide.
            winsize window{};
            const bool known = ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_col > 0;
            size = {known ? window.ws_col : 80, 20};
        }
        // Comes after the defaults so that a given size replaces them, and before the plot area is
        // worked out from it.
        if (!request_.size.empty() && !ReadSize(size)) return kExitUsage;
        PlotRequest plot;
        plot.xMin = interval.from;
        plot.xMax = interval.to;
        // The size covers the whole drawing, while the sampler needs the area the curve is drawn
        // in, so SVG and braille convert it first. Points as text use the size unchanged.
        const PlotSize area = svg ? SvgPlotArea(size) : terminal ? BrailleArea(size.width, size.height) : size;
        plot.width = area.width;
        plot.height = area.height;
        // When no range was given, plot.y keeps its default. A given range must hold two texts,
        // low then high.
        if (!request_.yRange.empty()) {
            long double lo = 0, hi = 0;
            if (!ReadNumber(request_.yRange[0], false, lo) || !ReadNumber(request_.yRange[1], false, hi))
                return kExitUsage;
            plot.y = std::pair{lo, hi};
        }
        const Plot sampled = SamplePlot({*interval.f}, plot);
        // A fault from the sampler counts as a wrong request, hence the usage status and not the
        // failure one.
        if (!sampled.fault.empty()) return Refuse(sampled.fault), kExitUsage;
        const std::string text = svg        ? PlotSvg(sampled)
                                 : terminal ? PlotBraille(sampled)
                                            : PlotPointsText(sampled, calculator_.Digits());
        if (request_.output.empty()) {
            calculator_.Write(text);
            return Written();
        }
        // A FileProblem of zero means success. This branch does not go through the calculator's
        // writer, so there is nothing to flush.
        if (const FileProblem problem = WriteFileAtomically(request_.output, text))
            return Fail("cannot write '" + request_.output + "': " + FileProblemText(problem));
        return kExitOk;
    }

    const ToolRequest& request_;
    Calculator& calculator_;
};

}  // namespace

int RunTool(const ToolRequest& request, Calculator& calculator) { return ToolRun(request, calculator).Run(); }

}  // namespace vorbex::console
