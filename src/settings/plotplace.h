// The Plot window's place and view, in a file of their own beside the
// settings file, whose format stays as it is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/filestore.h"
#include "settings/settings.h"

namespace vorbex {

inline const std::string kPlotPlaceFile = "Vorbex Calculator.plot";

// The part of the plane the plot shows.
struct PlotRange {
    long double xFrom = -10, xTo = 10, yFrom = -10, yTo = 10;
    bool operator==(const PlotRange&) const = default;
};

struct PlotPlace {
    WindowBounds bounds;
    // None: the initial view, fitted to the functions.
    std::optional<PlotRange> view;
    bool operator==(const PlotPlace&) const = default;
};

// Where the window first opens, with the initial view.
inline constexpr WindowBounds kPlotWindowDesign{120, 120, 840, 500};

// Two lines: "bounds LEFT TOP WIDTH HEIGHT" and, for a view of its own,
// "view XFROM XTO YFROM YTO" with every digit of the extended values.
std::string EncodePlotPlace(const PlotPlace& place);
// Nothing for a damaged text: a view must be finite with from below to.
std::optional<PlotPlace> ParsePlotPlace(std::string_view text);

// Written atomically; 0, or why it failed. Nothing for a missing or damaged file.
FileProblem SavePlotPlace(const std::string& path, const PlotPlace& place);
std::optional<PlotPlace> LoadPlotPlace(const std::string& path);

}  // namespace vorbex
