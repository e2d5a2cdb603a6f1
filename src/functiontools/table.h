// A table of a function's values on a grid of x.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "functiontools/function.h"

namespace vorbex {

constexpr std::int64_t kTableRowLimit = 1000000;

// x from `from` to `to` by `step`: x_k = from + k*step, each the 80-bit value
// nearest to the decimal the grid names where from and step are short
// decimals (0.1 steps give 0.3, not 0.1+0.1+0.1), and `to` included when it
// lies on the grid.
class TableGrid {
public:
    // Nothing, and the message, for a step of 0 or one pointing away from
    // `to`, bounds that are not finite, or more than kTableRowLimit rows.
    static std::optional<TableGrid> Make(long double from, long double to, long double step, std::string& fault);

    std::int64_t Rows() const { return rows_; }
    long double X(std::int64_t k) const;

private:
    TableGrid() = default;
    long double from_ = 0, step_ = 0;
    // The decimal form, when there is one: x_k = (first + k*increment) / scale.
    bool decimal_ = false;
    std::int64_t first_ = 0, increment_ = 0;
    long double scale_ = 1;
    std::int64_t rows_ = 0;
    long double to_ = 0;  // the last row's x
};

}  // namespace vorbex
