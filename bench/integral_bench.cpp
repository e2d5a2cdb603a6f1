// Time and evaluations of f per integral: smooth integrands to full
// precision, a singular end, infinite bounds and jumps.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "functiontools/integral.h"

namespace {

void BM_Integral(benchmark::State& state, const char* formula, long double from, long double to) {
    std::string fault;
    const auto f = vorbex::FunctionOfX::Parse(formula, fault);
    if (!f) {
        state.SkipWithError(fault.c_str());
        return;
    }
    // Lives outside the loop because the counters below are read from the last pass. Each pass
    // computes the same integral, so that one stands for all.
    vorbex::IntegralResult r;
    for (auto _ : state) {
        r = vorbex::Integrate(*f, from, to);
        benchmark::DoNotOptimize(r.value);
    }
    if (!r.ok) state.SkipWithError(r.fault.c_str());
    state.counters["evaluations"] = static_cast<double>(r.evaluations);
    // Relative to the size of the value: abs(x-0.3) from 0 to 1 is 0.045 + 0.245 = 0.29, so an
    // error of 2.9e-18 shows as 1e-17. A case whose integral is 0 would have no meaningful figure
    // here.
    state.counters["relative_estimate"] = static_cast<double>(r.error / std::fabs(r.value));
}

constexpr long double kInf = HUGE_VALL;

BENCHMARK_CAPTURE(BM_Integral, exp_0_1, "exp(x)", 0, 1);
BENCHMARK_CAPTURE(BM_Integral, sin50x_0_10, "sin(50*x)", 0, 10);
BENCHMARK_CAPTURE(BM_Integral, lorentz_inf_inf, "1/(1+x^2)", -kInf, kInf);
BENCHMARK_CAPTURE(BM_Integral, gauss_inf_inf, "exp(-(x^2))", -kInf, kInf);
// This and the next integrand are unbounded at 0, yet their integrals are finite: -1 and 2.
BENCHMARK_CAPTURE(BM_Integral, ln_0_1, "ln(x)", 0, 1);
BENCHMARK_CAPTURE(BM_Integral, rsqrt_0_1, "1/sqrt(x)", 0, 1);
BENCHMARK_CAPTURE(BM_Integral, kink_0_1, "abs(x-0.3)", 0, 1);
BENCHMARK_CAPTURE(BM_Integral, int_0_3_5, "int(x)", 0, 3.5L);
BENCHMARK_CAPTURE(BM_Integral, long_formula,
                  "sin(x)*cos(x)+exp(-(x^2))*sqrt(1+x^2)-ln(2+x)*atan(x)/(1+x^4)+x^3-2*x^2+x-1+tanh(x)+cosh(x/3)/7", 0,
                  2);

}  // namespace

BENCHMARK_MAIN();
