// The core's plot samples and ticks as the plot view draws them.
#pragma once

#include <QPointF>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "functiontools/function.h"
#include "plotwindow/plotview.h"

namespace vorbex {

struct Tick {
    long double value = 0;
    std::string label;
};

// The pieces of f's curve over the range's x for a plot `width` pixels wide.
std::vector<std::vector<QPointF>> SampleCurve(const FunctionOfX& f, const PlotRange& range, int width, int height);
// The y range that shows f over [from, to] without a pole flattening the rest.
std::optional<std::pair<long double, long double>> ChooseYRange(const FunctionOfX& f, long double from, long double to,
                                                                int width);
// Round ticks (1, 2 or 5 times a power of ten) over [from, to], about `spacing` of `pixels` apart.
std::vector<Tick> RoundTicks(long double from, long double to, int pixels, int spacing);

}  // namespace vorbex
