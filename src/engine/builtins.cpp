#include "engine/builtins.h"

#include <cmath>
#include <cstring>

#include "engine/faults.h"
#include "base/numberread.h"
#include "engine/state.h"

namespace vorbex {

constexpr BuiltinName kBuiltinNames[64] = {
    {"sin", 1},      {"cos", 2},      {"tan", 3},      {"tg", 3},       {"ctg", 4},
    {"cat", 4},      {"asin", 5},     {"arcsin", 5},   {"acos", 6},     {"arccos", 6},
    {"atg", 7},      {"arctan", 7},   {"atan", 7},     {"arctg", 7},    {"arcctg", 8},
    {"actg", 8},     {"arccat", 8},   {"acat", 8},     {"sinh", 9},     {"sh", 9},
    {"cosh", 10},    {"ch", 10},      {"tanh", 11},    {"th", 11},      {"tgh", 11},
    {"ctgh", 12},    {"cath", 12},    {"cth", 12},     {"sec", 13},     {"csc", 14},
    {"arcsh", 15},   {"arcsinh", 15}, {"ash", 15},     {"asinh", 15},   {"arcch", 16},
    {"arccosh", 16}, {"ach", 16},     {"acosh", 16},   {"arctgh", 17},  {"arcth", 17},
    {"atgh", 17},    {"ath", 17},     {"arccth", 18},  {"arcctgh", 18}, {"acth", 18},
    {"actgh", 18},   {"fact", 20},    {"fac", 20},     {"ln", 25},      {"lg", 26},
    {"log", 26},     {"pow10", 29},   {"exp", 30},     {"abs", 31},     {"int", 32},
    {"tail", 33},    {"sqr", 40},     {"sqrt", 41},    {"recip", 42},   {"ceil", 44},
    {"floor", 45},   {"sign", 46},    {"posit", 47},   {"even", 48},
};

namespace {

// The names as zero-padded 10-byte keys, compared as two integers.
struct NameKey {
    std::uint64_t head;
    std::uint16_t tail;
    bool operator==(const NameKey&) const = default;
};

NameKey KeyOf(const char* padded) {
    NameKey k;
    std::memcpy(&k.head, padded, 8);
    std::memcpy(&k.tail, padded + 8, 2);
    return k;
}

// Little-endian, as KeyOf reads the bytes on x86.
constexpr NameKey KeyOfName(std::string_view name) {
    NameKey k{0, 0};
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<std::uint64_t>(static_cast<unsigned char>(name[i]));
        if (i < 8) k.head |= byte << (8 * i);
        else k.tail = static_cast<std::uint16_t>(k.tail | (byte << (8 * (i - 8))));
    }
    return k;
}

// Every built-in name fits in eight bytes, so a name is found by hashing its
// first eight; an open-addressed table of 128 slots holds the 64 of them.
constexpr int kHashSlots = 128;

constexpr int HashOf(std::uint64_t head) { return static_cast<int>((head * 0x9E3779B97F4A7C15ull) >> 57); }

struct HashTable {
    std::uint64_t head[kHashSlots];
    int id[kHashSlots];  // 0 marks a free slot
};

constexpr HashTable MakeHashTable() {
    HashTable t{};
    for (const BuiltinName& b : kBuiltinNames) {
        const NameKey k = KeyOfName(b.name);
        int slot = HashOf(k.head);
        while (t.id[slot] != 0) slot = (slot + 1) % kHashSlots;
        t.head[slot] = k.head;
        t.id[slot] = b.id;
    }
    return t;
}

constexpr HashTable kHash = MakeHashTable();

// 1754! is the largest factorial within the extended range.
constexpr int kLargestFactorial = 1754;
constexpr int kFactorialLimbs = 256;  // 1754! < 2^16384

__extension__ typedef unsigned __int128 U128;  // GCC and Clang on 64-bit targets

// n! multiplied up exactly, then rounded once to the nearest extended value.
long double ExactFactorial(int n) {
    std::uint64_t limb[kFactorialLimbs] = {1};
    int used = 1;
    for (std::uint64_t i = 2; i <= static_cast<std::uint64_t>(n); ++i) {
        U128 carry = 0;
        for (int j = 0; j < used; ++j) {
            const U128 p = static_cast<U128>(limb[j]) * i + carry;
            limb[j] = static_cast<std::uint64_t>(p);
            carry = p >> 64;
        }
        if (carry) limb[used++] = static_cast<std::uint64_t>(carry);
    }
    const int bits = 64 * used - __builtin_clzll(limb[used - 1]);
    if (bits <= 64) return static_cast<long double>(limb[0]);
    const int shift = bits - 64;
    const auto bit = [&limb](int pos) { return (limb[pos / 64] >> (pos % 64)) & 1; };
    const int low = shift / 64;
    const int offset = shift % 64;
    std::uint64_t top = limb[low] >> offset;
    if (offset) top |= limb[low + 1] << (64 - offset);
    bool sticky = false;
    for (int j = 0; j < (shift - 1) / 64 && !sticky; ++j) sticky = limb[j] != 0;
    for (int pos = (shift - 1) / 64 * 64; pos < shift - 1 && !sticky; ++pos) sticky = bit(pos);
    const bool up = bit(shift - 1) && (sticky || (top & 1));
    // top + 1 may be 2^64, which is still exact.
    return std::ldexp(static_cast<long double>(top) + (up ? 1 : 0), shift);
}

long double Factorial(long double a) {
    if (a == 0) return 1;
    if (a < 0) {
        report.errorCode = kFactorialNegative;
        return 0;
    }
    if (std::trunc(a) != a) {
        report.errorCode = kFactorialNotInteger;
        return 0;
    }
    if (a > kLargestFactorial) {
        report.errorCode = kFloatOverflow;
        return 0;
    }
    return ExactFactorial(static_cast<int>(a));
}

// An angle as k quarter turns (0 to 3) plus x radians. In Deg and Grad the
// argument is reduced exactly by the full turn and to the nearest quarter turn
// before it is converted, so quarter turns give exact values.
struct Turn {
    long double x;
    int k;
};

Turn TurnOf(long double a) {
    if (engine.currentAngleUnit != kDeg && engine.currentAngleUnit != kGrad) return {ToRadians(a), 0};
    const long double full = engine.currentAngleUnit == kDeg ? 360 : 400;
    const long double quarter = full / 4;
    const long double r = std::fmod(a, full);
    const long double q = std::round(r / quarter);
    const long double d = r - q * quarter;  // exact
    int k = static_cast<int>(q) % 4;
    if (k < 0) k += 4;
    return {ToRadians(d), k};
}

long double Sine(const Turn& t) {
    switch (t.k) {
        case 0: return std::sin(t.x);
        case 1: return std::cos(t.x);
        case 2: return -std::sin(t.x);
        default: return -std::cos(t.x);
    }
}

long double Cosine(const Turn& t) {
    switch (t.k) {
        case 0: return std::cos(t.x);
        case 1: return -std::sin(t.x);
        case 2: return -std::cos(t.x);
        default: return std::sin(t.x);
    }
}

long double Tangent(const Turn& t) {
    return t.k % 2 == 0 ? Checked(std::tan(t.x)) : CheckedDivide(-1, std::tan(t.x));
}

long double Cotangent(const Turn& t) {
    return t.k % 2 == 0 ? CheckedDivide(1, std::tan(t.x)) : -std::tan(t.x);
}

// sec and csc: 1 / the cosine or sine, which fails on an exact zero.
long double Reciprocal(long double d) {
    if (d == 0) {
        report.errorCode = kDivideByZero;
        return 0;
    }
    return Checked(1 / d);
}

// pow10 of arguments past these limits overflows or gives 0 anyway.
constexpr long double kPow10Limit = 100000;

}  // namespace

long double ToRadians(long double v) {
    switch (engine.currentAngleUnit) {
        case kRad: return v;
        case kDeg: return v * kDegToRad;
        case kGrad: return v * kGradToRad;
        default: return 0;
    }
}

long double FromRadians(long double v) {
    switch (engine.currentAngleUnit) {
        case kRad: return v;
        case kDeg: return v * kRadToDeg;
        case kGrad: return v * kRadToGrad;
        default: return 0;
    }
}

int FindBuiltin(const char (&name)[10]) {
    const NameKey key = KeyOf(name);
    if (key.tail != 0) return 0;
    for (int slot = HashOf(key.head); kHash.id[slot] != 0; slot = (slot + 1) % kHashSlots) {
        if (kHash.head[slot] == key.head) return kHash.id[slot];
    }
    return 0;
}

long double ApplyBuiltin(int id, long double a) {
    switch (id) {
        case 1: return Checked(Sine(TurnOf(a)));
        case 2: return Checked(Cosine(TurnOf(a)));
        case 3: return Tangent(TurnOf(a));
        case 4:
            if (a == 0) {
                report.errorCode = kCotangentOfZero;
                return 0;
            }
            return Cotangent(TurnOf(a));
        case 5:
        case 6:
            if (a < -1 || a > 1) {
                report.errorCode = kArcSinDomain;
                return 0;
            }
            return FromRadians(id == 5 ? std::asin(a) : std::acos(a));
        case 7: return FromRadians(std::atan(a));
        // Above 1, pi/2 - atan would cancel to a few digits; atan(1/x) is the same angle.
        case 8: return FromRadians(a > 1 ? std::atan(1 / a) : kPi / 2 - std::atan(a));
        case 9: return Checked(std::sinh(a));
        case 10: return Checked(std::cosh(a));
        case 11: return Checked(std::tanh(a));
        case 12: return CheckedDivide(1, std::tanh(a));
        case 13: return Reciprocal(Cosine(TurnOf(a)));
        case 14: return Reciprocal(Sine(TurnOf(a)));
        case 15: return Checked(std::asinh(a));
        case 16:
            if (a < 1) {
                report.errorCode = kArcCoshDomain;
                return 0;
            }
            return Checked(std::acosh(a));
        case 17:
            if (a <= -1 || a >= 1) {
                report.errorCode = kArcTanhDomain;
                return 0;
            }
            return Checked(std::atanh(a));
        case 18:
            if (a >= -1 && a <= 1) {
                report.errorCode = kArcCothDomain;
                return 0;
            }
            return Checked(std::atanh(1 / a));
        case 20: return Factorial(a);
        case 25:
        case 26:
            if (a <= 0) {
                report.errorCode = kLogDomain;
                return 0;
            }
            return id == 25 ? std::log(a) : std::log10(a);
        case 29: {
            const long double n = std::fmax(-kPow10Limit, std::fmin(kPow10Limit, std::trunc(a)));
            return Checked(TenToThe(static_cast<long long>(n)));
        }
        case 30: return Checked(std::exp(a));
        case 31: return a >= 0 ? a : -a;
        case 32: return std::trunc(a);
        case 33: return a - std::trunc(a);
        case 40: return Checked(a * a);
        case 41:
            if (a < 0) {
                report.errorCode = kSqrtDomain;
                return 0;
            }
            return std::sqrt(a);
        case 42:
            if (a == 0) {
                report.errorCode = kNoReciprocal;
                return 0;
            }
            return Checked(1 / a);
        case 44: return std::ceil(a);
        case 45: return std::floor(a);
        case 46: return a > 0 ? 1 : (a < 0 ? -1 : 0);
        case 47: return a >= 0 ? 1 : 0;
        case 48: return std::trunc(a / 2) == a / 2 ? 1 : 0;
        default:
            report.errorCode = kGeneralError;
            return 0;
    }
}

}  // namespace vorbex
