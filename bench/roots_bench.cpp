// The roots and the extrema of a function of x: time per search, evaluations
// in all, and the most evaluations one sign change took from its two samples
// to the 80-bit root.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "functiontools/extrema.h"
#include "functiontools/roots.h"
#include "tables/tables.h"

namespace {

struct Case {
    const char* name;
    const char* formula;
    long double from, to;
};

// The last is 98 characters, the longest formula there is, on 1,000 units.
const Case kCases[] = {
    {"poly", "x^3-2*x-5", -10, 10},
    {"sin", "sin(x)", -10, 10},
    {"tan", "tan(x)", 0, 100},
    {"close_pair", "(x-1)*(x-1.0001)", 0, 10},
    {"sin_1000", "sin(x)", 0, 1000},
    {"long_1000", "sin(x)*cos(x/3)+0.1*sin(7*x)-0.05*cos(11*x)+0.02*x/(1+x^2)+0.01*sin(x^2/1000)+0.001*cos(x/5)-0.01",
     -500, 500},
};

vorbex::FunctionOfX Parsed(const Case& c) {
    std::string fault;
    return *vorbex::FunctionOfX::Parse(c.formula, fault);
}

void BM_Roots(benchmark::State& state) {
    vorbex::ResetTables();
    const Case& c = kCases[state.range(0)];
    const vorbex::FunctionOfX f = Parsed(c);
    vorbex::RootsResult r;
    for (auto _ : state) {
        r = vorbex::FindRoots(f, c.from, c.to);
        benchmark::DoNotOptimize(r.roots.data());
    }
    state.SetLabel(c.name);
    state.counters["roots"] = static_cast<double>(r.roots.size());
    state.counters["evaluations"] = static_cast<double>(r.evaluations);
    state.counters["most_per_root"] = static_cast<double>(r.mostPerBracket);
}

void BM_Extrema(benchmark::State& state) {
    vorbex::ResetTables();
    const Case& c = kCases[state.range(0)];
    const vorbex::FunctionOfX f = Parsed(c);
    vorbex::ExtremaResult r;
    for (auto _ : state) {
        r = vorbex::FindExtrema(f, c.from, c.to);
        benchmark::DoNotOptimize(r.extrema.data());
    }
    state.SetLabel(c.name);
    state.counters["extrema"] = static_cast<double>(r.extrema.size());
    state.counters["evaluations"] = static_cast<double>(r.evaluations);
}

}  // namespace

BENCHMARK(BM_Roots)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Extrema)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
