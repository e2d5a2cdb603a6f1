// Sampling a plot: the time and the evaluations for 800 columns, and the
// redraw of a pan step with three curves.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "engine/engine.h"
#include "functiontools/plot.h"
#include "tables/tables.h"

namespace {

using namespace vorbex;

// 98 characters each, the longest formula the Add Function dialog takes.
constexpr const char* kLong[] = {
    "sin(x)*exp(-x^2/10)+cos(3*x)/(1+x^2)+ln(1+abs(x))*atan(x/2)-sqrt(abs(x))*0.25+x^3/1000-tanh(x)/777",
    "cos(x/2)*sin(3*x)+exp(-abs(x))*2-x^2/40+sqrt(1+x^2)/3-atan(2*x)*0.7+sinh(x/5)/4-ln(2+cos(x))*1.505",
    "(x^3-2*x^2+x-1)/(x^2+4)+sin(x)^2*cos(x)-exp(x/10)/3+abs(sin(2*x))*0.4-tanh(x-1)*0.8+sqrt(x^2+1)/95",
};

class QuietStatus : public StatusLine {
public:
    void SetText(std::string_view) override {}
};
// The report keeps a pointer to this object after Functions returns, so it is at namespace scope
// and not local.
QuietStatus quietStatus;

// Parses the formulas against freshly reset tables. If one fails, the benchmark is marked as
// skipped and the result is empty, which the callers take as the sign to return before their loop.
std::vector<FunctionOfX> Functions(std::vector<std::string> texts, benchmark::State& state) {
    report = ErrorReport{};
    // Has to follow the line above, which replaces the whole report and the status pointer with
    // it.
    report.mainStatus = &quietStatus;
    ResetTables();
    std::vector<FunctionOfX> functions;
    for (const std::string& text : texts) {
        std::string fault;
        const auto f = FunctionOfX::Parse(text, fault);
        if (!f) {
            state.SkipWithError((text + ": " + fault).c_str());
            return {};
        }
        functions.push_back(*f);
    }
    return functions;
}

// Takes the sum over all passes. kAvgIterations divides it by their number, so 10 passes of 2,000
// evaluations each show as 2,000.
void Report(benchmark::State& state, long evaluations) {
    state.counters["evaluations"] =
        benchmark::Counter(static_cast<double>(evaluations), benchmark::Counter::kAvgIterations);
}

// One curve, 800x500, the y range chosen.
void PlotOne(benchmark::State& state, const char* formula, long double from, long double to) {
    const std::vector<FunctionOfX> functions = Functions({formula}, state);
    if (functions.empty()) return;
    PlotRequest request;
    request.xMin = from;
    request.xMax = to;
    long evaluations = 0;
    for (auto _ : state) {
        const Plot plot = SamplePlot(functions, request);
        evaluations += plot.evaluations;
        benchmark::DoNotOptimize(plot.curves.data());
    }
    Report(state, evaluations);
}

void BM_PlotLongFormula(benchmark::State& state) { PlotOne(state, kLong[0], -5, 5); }
BENCHMARK(BM_PlotLongFormula)->Unit(benchmark::kMillisecond);

// Four poles lie within the range, near -4.71, -1.57, 1.57 and 4.71.
void BM_PlotTan(benchmark::State& state) { PlotOne(state, "tan(x)", -5, 5); }
BENCHMARK(BM_PlotTan)->Unit(benchmark::kMillisecond);

// Both ends lie between whole numbers, so the steps of int(x) fall inside the plot and not on its
// edges.
void BM_PlotInt(benchmark::State& state) { PlotOne(state, "int(x)", -4.3L, 4.7L); }
BENCHMARK(BM_PlotInt)->Unit(benchmark::kMillisecond);

// The curve swings ever faster towards x = 0, the middle of the range, where the formula itself
// divides by zero.
void BM_PlotSinOfReciprocal(benchmark::State& state) { PlotOne(state, "sin(1/x)", -0.5L, 0.5L); }
BENCHMARK(BM_PlotSinOfReciprocal)->Unit(benchmark::kMillisecond);

// A pan step of the Plot window: three long formulas, 800x500, the view's y
// range kept, x moved by a tenth of the width each time.
void BM_PlotPanThreeLongFormulas(benchmark::State& state) {
    const std::vector<FunctionOfX> functions = Functions({kLong[0], kLong[1], kLong[2]}, state);
    if (functions.empty()) return;
    PlotRequest request;
    // A fixed range spares each step the choice of a new one, which would also make the curves
    // jump up and down while panning.
    request.y = {-6.0L, 6.0L};
    long evaluations = 0;
    long step = 0;
    for (auto _ : state) {
        // The view is 10 wide and moves by 1. xMin runs from -5 to 14 in 20 steps and then starts
        // again at -5, so a long run keeps to the same 20 views instead of drifting off to large
        // x.
        request.xMin = -5 + (step % 20) * 1.0L;
        request.xMax = request.xMin + 10;
        ++step;
        const Plot plot = SamplePlot(functions, request);
        evaluations += plot.evaluations;
        benchmark::DoNotOptimize(plot.curves.data());
    }
    Report(state, evaluations);
}
BENCHMARK(BM_PlotPanThreeLongFormulas)->Unit(benchmark::kMillisecond);

// The pictures of one sampled plot.
void BM_PlotSvg(benchmark::State& state) {
    const std::vector<FunctionOfX> functions = Functions({kLong[0]}, state);
    if (functions.empty()) return;
    PlotRequest request;
    request.xMin = -5;
    request.xMax = 5;
    // Sampled once, outside the loop, so that only the making of the picture is timed.
    const Plot plot = SamplePlot(functions, request);
    for (auto _ : state) benchmark::DoNotOptimize(PlotSvg(plot).size());
}
BENCHMARK(BM_PlotSvg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
