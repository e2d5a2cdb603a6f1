// Time and heap allocations per command line, over a mix of typical lines.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "engine/state.h"
#include "session/calccommand.h"
#include "tables/tables.h"

namespace {

// Counts every heap allocation of the process; only differences around a loop are reported.
std::size_t allocationCount = 0;

void* CountedAlloc(std::size_t size) {
    ++allocationCount;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
    ++allocationCount;
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocationCount;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    ++allocationCount;
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return CountedAlignedAlloc(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace vorbex;

// 20 to 70 characters each: numbers, operators, brackets, built-ins, variables,
// user functions, an assignment and the last results. Nothing feeds back into
// itself, so repeating the mix never overflows.
constexpr std::string_view kMix[] = {
    "2*(3+4)-17/5+2.5*(8-3)",
    "sin(pi/6)+cos(pi/3)*2-tan(0.25)",
    "sqrt(144)+ln(10)*lg(1000)-exp(1.5)",
    "rate*12+total/(1+rate)^3",
    "f(3)+f(2.5)*2-f(rate)",
    "(1.5e3+250)/(12.5-2.25)*abs(-3.75)",
    "total=rate*12+sqrt(144)/3",
    "(X+Y+Z)/3+fact(6)-int(7.9)+floor(-2.5)",
    "arctan(1)*4-pi+sinh(0.5)-cosh(0.25)",
    "((2+3)*(4-1))^2/(7+8)-pow10(2)/25",
    "hyp(3)+hyp(4)*rate-f(hyp(1))",
    "100*(1+rate/12)^(12*5)-total",
};
constexpr int kMixSize = static_cast<int>(std::size(kMix));

class QuietStatus : public StatusLine {
public:
    void SetText(std::string_view) override {}
};
QuietStatus quietStatus;

void Setup() {
    engine = EngineState{};
    report = ErrorReport{};
    report.mainStatus = &quietStatus;
    ResetTables();
    SetVariable("rate", 0.035L);
    SetVariable("total", 1250.0L);
    SetFunction("f", "x^2+2*x+1");
    SetFunction("hyp", "sqrt(x*x+16)/2");
}

bool CalculateLine(std::string_view text) { return CalculateText(text).error == kOk; }

// Fails the benchmark when a line of the mix does not calculate, so a broken
// mix never measures the fast path of an error.
bool CheckMix(benchmark::State& state) {
    const std::size_t before = allocationCount;
    int* probe = new int(1);
    benchmark::DoNotOptimize(probe);
    delete probe;
    if (allocationCount == before) {
        state.SkipWithError("the allocation counter is not in use");
        return false;
    }
    Setup();
    std::string line;
    for (std::string_view text : kMix) {
        if (RunCalculation(text, 16, line).status != CommandStatus::Done) {
            state.SkipWithError(("line fails: " + std::string(text)).c_str());
            return false;
        }
    }
    return true;
}

void ReportPerLine(benchmark::State& state, std::size_t allocations) {
    const double lines = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs/line"] = static_cast<double>(allocations) / lines;
}

// The raw request: one line of the mix per iteration, cycling.
void BM_CalculateMix(benchmark::State& state) {
    if (!CheckMix(state)) return;
    int i = 0;
    const std::size_t before = allocationCount;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CalculateLine(kMix[i]));
        if (++i == kMixSize) i = 0;
    }
    ReportPerLine(state, allocationCount - before);
}
BENCHMARK(BM_CalculateMix);

// The whole command: refusal check, request, storing and the results line.
void BM_RunCalculationMix(benchmark::State& state) {
    if (!CheckMix(state)) return;
    std::string line;
    line.reserve(256);
    int i = 0;
    const std::size_t before = allocationCount;
    for (auto _ : state) {
        benchmark::DoNotOptimize(RunCalculation(kMix[i], 16, line));
        benchmark::DoNotOptimize(line.data());
        if (++i == kMixSize) i = 0;
    }
    ReportPerLine(state, allocationCount - before);
}
BENCHMARK(BM_RunCalculationMix);

// Each line alone, for the median over the mix and to find a slow one.
void BM_CalculateLine(benchmark::State& state) {
    if (!CheckMix(state)) return;
    const std::string_view text = kMix[state.range(0)];
    state.SetLabel(std::string(text));
    const std::size_t before = allocationCount;
    for (auto _ : state) benchmark::DoNotOptimize(CalculateLine(text));
    ReportPerLine(state, allocationCount - before);
}
BENCHMARK(BM_CalculateLine)->DenseRange(0, kMixSize - 1);

}  // namespace

BENCHMARK_MAIN();
