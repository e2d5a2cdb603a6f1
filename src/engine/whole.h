// Whole numbers in extended values without the x87 rounding-mode switch that a
// direct conversion to an integer costs: through double, which holds them exactly.
#pragma once

namespace vorbex {

// The integer v holds; for whole |v| below 2^53 (token ids, table indexes, exponents).
inline long long WholeOf(long double v) { return static_cast<long long>(static_cast<double>(v)); }

// Whether v is a whole number; for |v| below 2^53.
inline bool IsWhole(long double v) { return static_cast<long double>(WholeOf(v)) == v; }

}  // namespace vorbex
