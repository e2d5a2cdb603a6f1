#include "functiontools/table.h"

#include <cmath>
#include <limits>

namespace vorbex {

namespace {

constexpr int kMaxDecimals = 18;

// The integer m with m / 10^d == value exactly as read back, when one fits.
std::optional<std::int64_t> ScaledInteger(long double value, long double scale) {
    const long double scaled = std::nearbyint(value * scale);
    if (!(std::fabs(scaled) < 0x1p62L)) return std::nullopt;
    if (scaled / scale != value) return std::nullopt;
    return static_cast<std::int64_t>(scaled);
}

}  // namespace

std::optional<TableGrid> TableGrid::Make(long double from, long double to, long double step, std::string& fault) {
    if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step)) {
        fault = "the bounds and the step must be finite";
        return std::nullopt;
    }
    if (step == 0 && from != to) {
        fault = "the step must not be 0";
        return std::nullopt;
    }
    if (from != to && (to - from) / step < 0) {
        fault = "the step goes away from the end";
        return std::nullopt;
    }
    TableGrid grid;
    grid.from_ = from;
    grid.step_ = step;
    long double scale = 1;
    for (int d = 0; d <= kMaxDecimals; ++d, scale *= 10) {
        const auto first = ScaledInteger(from, scale);
        const auto increment = ScaledInteger(step, scale);
        if (first && increment) {
            grid.decimal_ = true;
            grid.first_ = *first;
            grid.increment_ = *increment;
            grid.scale_ = scale;
            break;
        }
    }
    // Rows up to the last x at or before `to`; one that misses `to` by rounding
    // alone is `to` itself.
    const long double slack =
        16 * std::numeric_limits<long double>::epsilon() * std::fmax(std::fabs(from), std::fabs(to));
    const long double span = from == to ? 0 : (to - from) / step;
    if (!(span <= static_cast<long double>(kTableRowLimit))) {
        fault = "more than " + std::to_string(kTableRowLimit) + " rows";
        return std::nullopt;
    }
    std::int64_t last = step == 0 ? 0 : static_cast<std::int64_t>(std::floor(span));
    const auto beyond = [&](std::int64_t k) { return step > 0 ? grid.X(k) > to + slack : grid.X(k) < to - slack; };
    if (step != 0) {
        if (last > 0 && beyond(last)) --last;
        if (last + 1 <= kTableRowLimit && !beyond(last + 1)) ++last;
    }
    if (last + 1 > kTableRowLimit) {
        fault = "more than " + std::to_string(kTableRowLimit) + " rows";
        return std::nullopt;
    }
    const long double lastX = grid.X(last);
    grid.rows_ = last + 1;
    grid.to_ = std::fabs(lastX - to) <= slack ? to : lastX;
    return grid;
}

long double TableGrid::X(std::int64_t k) const {
    if (k == rows_ - 1) return to_;
    if (decimal_) {
        // Exact in 64 bits, so exact in 80 bits too: the one division by the
        // exact power of ten is the only rounding.
        std::int64_t product = 0, numerator = 0;
        if (!__builtin_mul_overflow(k, increment_, &product) && !__builtin_add_overflow(first_, product, &numerator))
            return static_cast<long double>(numerator) / scale_;
    }
    return std::fma(static_cast<long double>(k), step_, from_);
}

}  // namespace vorbex
