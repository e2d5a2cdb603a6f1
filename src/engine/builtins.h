// Built-in constants, functions and the angle units.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorbex {

// The doubles nearest to pi and e, held in extended precision.
constexpr long double kPi = 3.141592653589793115997963468544185161590576171875L;
constexpr long double kE = 2.718281828459045090795598298427648842334747314453125L;

constexpr long double kDegToRad = kPi / 180.0L;
constexpr long double kGradToRad = kPi / 200.0L;
constexpr long double kRadToDeg = 180.0L / kPi;
constexpr long double kRadToGrad = 200.0L / kPi;

enum AngleUnit : std::int32_t { kRad = 0, kDeg = 1, kGrad = 2 };

long double ToRadians(long double v);
long double FromRadians(long double v);

// The low 32 bits of the truncated value, as a signed number; exact for every finite value.
std::int32_t Int32(long double a);

// The BuiltinId of an exact name (NUL-padded to 10 bytes), or 0.
int FindBuiltin(const char (&name)[10]);

// Applies a function; a domain error or a floating-point fault sets errorCode and gives 0.
long double ApplyBuiltin(int id, long double a);

// Every built-in name with its id, in the order the scanner compares them.
struct BuiltinName {
    std::string_view name;
    int id;
};
extern const BuiltinName kBuiltinNames[64];

}  // namespace vorbex
