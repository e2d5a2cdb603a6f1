#include "engine/builtins.h"

#include <cmath>
#include <cstring>

#include "engine/faults.h"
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

long double Factorial(long double a) {
    if (a == 0) return 1;
    if (a < 0) {
        engine.errorCode = kFactorialNegative;
        return 0;
    }
    if (Int32(a) != a) {
        engine.errorCode = kFactorialNotInteger;
        return 0;
    }
    long double r = 1;
    for (std::int64_t i = 1; i < a + 1; ++i) {
        r *= static_cast<long double>(i);
        if (std::isinf(r)) return Checked(r);  // the trap would have fired here
    }
    return r;
}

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

std::int32_t Int32(long double a) {
    if (a > -2147483648.0L && a < 2147483648.0L) return static_cast<std::int32_t>(a);
    // fmodl is exact, so this holds for values far beyond 64 bits.
    long double m = std::fmod(std::trunc(a), 4294967296.0L);
    if (m < 0) m += 4294967296.0L;
    if (m >= 2147483648.0L) m -= 4294967296.0L;
    return static_cast<std::int32_t>(m);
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
        case 1: return Checked(std::sin(ToRadians(a)));
        case 2: return Checked(std::cos(ToRadians(a)));
        case 3: return Checked(std::tan(ToRadians(a)));
        case 4:
            if (a == 0) {
                engine.errorCode = kCotangentOfZero;
                return 0;
            }
            return CheckedDivide(1, std::tan(ToRadians(a)));
        case 5:
        case 6:
            if (a < -1 || a > 1) {
                engine.errorCode = kArcSinDomain;
                return 0;
            }
            return FromRadians(id == 5 ? std::asin(a) : std::acos(a));
        case 7: return FromRadians(std::atan(a));
        case 8: return CheckedDivide(1, FromRadians(std::atan(a)));
        case 9: return Checked(std::sinh(a));
        case 10: return Checked(std::cosh(a));
        case 11: return Checked(std::tanh(a));
        case 12: return CheckedDivide(1, std::tanh(a));
        case 13:
        case 14: {
            const long double r = ToRadians(a);
            const long double d = id == 13 ? std::cos(r) : std::sin(r);
            if (d == 0) {
                engine.errorCode = kDivideByZero;
                return 0;
            }
            return Checked(1 / d);
        }
        case 15: {
            const long double sq = Checked(a * a);
            if (engine.errorCode) return 0;
            return CheckedLog(std::sqrt(sq + 1) + a);
        }
        case 16: {
            if (a < 1) {
                engine.errorCode = kArcCoshDomain;
                return 0;
            }
            const long double sq = Checked(a * a);
            if (engine.errorCode) return 0;
            return CheckedLog(std::sqrt(sq - 1) + a);
        }
        case 17:
            if (a <= -1 || a >= 1) {
                engine.errorCode = kArcTanhDomain;
                return 0;
            }
            return 0.5L * CheckedLog((a + 1) / (1 - a));
        case 18:
            if (a >= -1 && a <= 1) {
                engine.errorCode = kArcCothDomain;
                return 0;
            }
            return 0.5L * CheckedLog(CheckedDivide(a + 1, a - 1));
        case 20: return Factorial(a);
        case 25:
        case 26:
            if (a <= 0) {
                engine.errorCode = kLogDomain;
                return 0;
            }
            return id == 25 ? std::log(a) : std::log10(a);
        case 29: return Checked(std::pow(10.0L, static_cast<long double>(Int32(a))));
        case 30: return Checked(std::exp(a));
        case 31: return a >= 0 ? a : -a;
        case 32: return Int32(a);
        case 33: return a - Int32(a);
        case 40: return Checked(a * a);
        case 41: {
            if (a < 0) {
                engine.errorCode = kSqrtDomain;
                return 0;
            }
            const double d = CheckedToDouble(a);
            if (engine.errorCode) return 0;
            return std::sqrt(d);
        }
        case 42:
            if (a == 0) {
                engine.errorCode = kNoReciprocal;
                return 0;
            }
            return Checked(1 / a);
        case 44: return std::ceil(a);
        case 45: return std::floor(a);
        case 46: return a > 0 ? 1 : (a < 0 ? -1 : 0);
        case 47: return a >= 0 ? 1 : 0;
        case 48: return Int32(a / 2) == a / 2 ? 1 : 0;
        default:
            engine.errorCode = kGeneralError;
            return 0;
    }
}

}  // namespace vorbex
