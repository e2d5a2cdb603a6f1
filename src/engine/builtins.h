// Built-in constants, functions and the angle units.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace vorbex {

// The extended values nearest to pi, e and the angle factors.
constexpr long double kPi = 0xc90fdaa22168c235p-62L;
constexpr long double kE = 0xadf85458a2bb4a9bp-62L;

constexpr long double kDegToRad = 0x8efa351294e9c8aep-69L;   // pi / 180
constexpr long double kGradToRad = 0x80adfc90b938ce36p-69L;  // pi / 200
constexpr long double kRadToDeg = 0xe52ee0d31e0fbdc3p-58L;   // 180 / pi
constexpr long double kRadToGrad = 0xfea5dd5c5a4a6112p-58L;  // 200 / pi

enum AngleUnit : std::int32_t { kRad = 0, kDeg = 1, kGrad = 2 };

long double ToRadians(long double v);
long double FromRadians(long double v);

// The built-in functions; the numbers are the ids the token stream carries.
enum BuiltinId : int {
    kNoBuiltin = 0,
    // trigonometric, in the angle unit
    kSin = 1,
    kCos = 2,
    kTan = 3,
    kCot = 4,
    kArcSin = 5,
    kArcCos = 6,
    kArcTan = 7,
    kArcCot = 8,
    kSec = 13,
    kCsc = 14,
    // hyperbolic
    kSinh = 9,
    kCosh = 10,
    kTanh = 11,
    kCoth = 12,
    kArcSinh = 15,
    kArcCosh = 16,
    kArcTanh = 17,
    kArcCoth = 18,
    // powers and logarithms
    kLn = 25,
    kLg = 26,
    kPowerOf10 = 29,
    kExp = 30,
    kSquare = 40,
    kSqrt = 41,
    kRecip = 42,
    // rounding, signs and integers
    kFact = 20,
    kAbs = 31,
    kInt = 32,
    kTail = 33,
    kCeil = 44,
    kFloor = 45,
    kSign = 46,
    kPosit = 47,
    kEven = 48,
};

// A name's zero-padded 10 bytes as two little-endian integers, so names are
// compared without a trip through memory.
struct NameKey {
    std::uint64_t head;
    std::uint16_t tail;
    bool operator==(const NameKey&) const = default;
};

// Inline: the scanner compares a name with every variable's.
inline NameKey KeyOf(const char* padded) {
    NameKey k;
    std::memcpy(&k.head, padded, 8);
    std::memcpy(&k.tail, padded + 8, 2);
    return k;
}

// The BuiltinId of an exact name (NUL-padded to 10 bytes), or kNoBuiltin.
int FindBuiltin(const char (&name)[10]);
int FindBuiltin(NameKey key);

// Applies a function; a domain error or a floating-point fault sets errorCode and gives 0.
long double ApplyBuiltin(int id, long double a);

// Every built-in name with its id: the one table of names.
struct BuiltinName {
    std::string_view name;
    BuiltinId id;
};
extern const BuiltinName kBuiltinNames[64];

}  // namespace vorbex
