/*
 * Finds built-in functions by name and evaluates them on long double values. FindBuiltin looks a
 * packed name up in a hash table built at compile time and gives an id; ApplyBuiltin sends that id
 * to one of four evaluators, grouped by kind. Angles follow engine.currentAngleUnit, read anew at
 * each call. A refused argument sets the shared report.errorCode and returns 0, so the value alone
 * does not tell a fault from a true zero.
 */
#include "engine/builtins.h"

#include <cmath>
#include <cstring>

#include "base/numberread.h"
#include "engine/faults.h"
#include "engine/state.h"

namespace vorbex {

// Several names may share an id: "lg" and "log" are both the base 10 logarithm. A new name must
// fit in eight bytes, or FindBuiltin rejects it before looking, and its id must not be 0, which
// means a free slot and "not found". The array size has to grow with the list.
constexpr BuiltinName kBuiltinNames[64] = {
    {"sin", kSin},         {"cos", kCos},         {"tan", kTan},        {"tg", kTan},          {"ctg", kCot},
    {"cat", kCot},         {"asin", kArcSin},     {"arcsin", kArcSin},  {"acos", kArcCos},     {"arccos", kArcCos},
    {"atg", kArcTan},      {"arctan", kArcTan},   {"atan", kArcTan},    {"arctg", kArcTan},    {"arcctg", kArcCot},
    {"actg", kArcCot},     {"arccat", kArcCot},   {"acat", kArcCot},    {"sinh", kSinh},       {"sh", kSinh},
    {"cosh", kCosh},       {"ch", kCosh},         {"tanh", kTanh},      {"th", kTanh},         {"tgh", kTanh},
    {"ctgh", kCoth},       {"cath", kCoth},       {"cth", kCoth},       {"sec", kSec},         {"csc", kCsc},
    {"arcsh", kArcSinh},   {"arcsinh", kArcSinh}, {"ash", kArcSinh},    {"asinh", kArcSinh},   {"arcch", kArcCosh},
    {"arccosh", kArcCosh}, {"ach", kArcCosh},     {"acosh", kArcCosh},  {"arctgh", kArcTanh},  {"arcth", kArcTanh},
    {"atgh", kArcTanh},    {"ath", kArcTanh},     {"arccth", kArcCoth}, {"arcctgh", kArcCoth}, {"acth", kArcCoth},
    {"actgh", kArcCoth},   {"fact", kFact},       {"fac", kFact},       {"ln", kLn},           {"lg", kLg},
    {"log", kLg},          {"pow10", kPowerOf10}, {"exp", kExp},        {"abs", kAbs},         {"int", kInt},
    {"tail", kTail},       {"sqr", kSquare},      {"sqrt", kSqrt},      {"recip", kRecip},     {"ceil", kCeil},
    {"floor", kFloor},     {"sign", kSign},       {"posit", kPosit},    {"even", kEven},
};

namespace {

// Little-endian, as KeyOf reads the bytes on x86.
constexpr NameKey KeyOfName(std::string_view name) {
    // "ln" is 0x6C, 0x6E, so head becomes 0x6E6C and tail stays 0. Unused bytes must be zero, as a
    // lookup compares the whole head.
    NameKey k{0, 0};
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Through unsigned char, so that a byte above 127 is not sign-extended over the other
        // bytes.
        const auto byte = static_cast<std::uint64_t>(static_cast<unsigned char>(name[i]));
        if (i < 8)
            k.head |= byte << (8 * i);
        else
            k.tail = static_cast<std::uint16_t>(k.tail | (byte << (8 * (i - 8))));
    }
    return k;
}

// Every built-in name fits in eight bytes, so a name is found by hashing its
// first eight; an open-addressed table of 128 slots holds the 64 of them.
constexpr int kHashSlots = 128;

// The product wraps modulo 2^64 and the shift keeps its top 7 bits, giving 0 to 127. The shift is
// tied to kHashSlots: a table of another size needs another shift.
constexpr int HashOf(std::uint64_t head) { return static_cast<int>((head * 0x9E3779B97F4A7C15ull) >> 57); }

struct HashTable {
    std::uint64_t head[kHashSlots];
    int id[kHashSlots];  // 0 marks a free slot
};

// A taken slot sends the name on to the next one, from 127 round to 0. With 64 names in 128 slots
// a free one is always found. FindBuiltin must probe in this same order.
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
// 256 limbs of 64 bits are 16384 bits, so the product never outgrows the array. Raising
// kLargestFactorial means checking this bound again.
constexpr int kFactorialLimbs = 256;  // 1754! < 2^16384

__extension__ typedef unsigned __int128 U128;  // GCC and Clang on 64-bit targets

// n! multiplied up exactly, then rounded once to the nearest extended value.
long double ExactFactorial(int n) {
    // Up to 20! the product fits one limb, and converting it is exact.
    if (n <= 20) {
        // 20! is 2432902008176640000, below 2^64; 21! is already above it.
        std::uint64_t p = 1;
        for (std::uint64_t i = 2; i <= static_cast<std::uint64_t>(n); ++i) p *= i;
        return static_cast<long double>(p);
    }
    // Only the limbs in use are ever read.
    std::uint64_t limb[kFactorialLimbs];
    limb[0] = 1;
    int used = 1;
    for (std::uint64_t i = 2; i <= static_cast<std::uint64_t>(n); ++i) {
        U128 carry = 0;
        for (int j = 0; j < used; ++j) {
            // The product of a limb and a factor up to 1754, plus a carry smaller than that
            // factor, fits easily in 128 bits.
            const U128 p = static_cast<U128>(limb[j]) * i + carry;
            limb[j] = static_cast<std::uint64_t>(p);
            carry = p >> 64;
        }
        // The final carry is less than i, so one new limb holds it. Adding it only when nonzero
        // keeps the top limb nonzero, which __builtin_clzll below requires.
        if (carry) limb[used++] = static_cast<std::uint64_t>(carry);
    }
    // The length of the product in bits. 21! uses two limbs with 2 in the upper one, which has 62
    // leading zeros: 128 - 62 = 66 bits, so the low 2 are to be rounded off.
    const int bits = 64 * used - __builtin_clzll(limb[used - 1]);
    if (bits <= 64) return static_cast<long double>(limb[0]);
    const int shift = bits - 64;
    const auto bit = [&limb](int pos) { return (limb[pos / 64] >> (pos % 64)) & 1; };
    const int low = shift / 64;
    const int offset = shift % 64;
    std::uint64_t top = limb[low] >> offset;
    // With offset 0 the top 64 bits are exactly one limb, and a shift by 64 would be undefined.
    if (offset) top |= limb[low + 1] << (64 - offset);
    // Whether a bit below the rounding bit is set: first whole limbs, then the single bits of the
    // limb that holds the rounding bit.
    bool sticky = false;
    for (int j = 0; j < (shift - 1) / 64 && !sticky; ++j) sticky = limb[j] != 0;
    for (int pos = (shift - 1) / 64 * 64; pos < shift - 1 && !sticky; ++pos) sticky = bit(pos);
    // Rounds to nearest, and an exact half to the even neighbour. For 21! the two dropped bits are
    // 0, as it is divisible by 2^18, so the result is exact.
    const bool up = bit(shift - 1) && (sticky || (top & 1));
    // top + 1 may be 2^64, which is still exact.
    return std::ldexp(static_cast<long double>(top) + (up ? 1 : 0), shift);
}

// The order of the tests decides the message: -2.5 is reported as negative, not as a fraction.
// Infinity passes the integer test and is caught as overflow, so the cast to int only sees 1 to
// 1754.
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
    // In Deg and Grad at most an eighth of a turn either way; in radians the whole argument, with
    // k = 0.
    long double x;
    int k;
};

// 270 degrees gives q = 3, d = 0 and k = 3. 350 degrees gives q = 4, d = -10 and k = 0.
Turn TurnOf(long double a) {
    if (engine.currentAngleUnit != kDeg && engine.currentAngleUnit != kGrad) return {ToRadians(a), 0};
    const long double full = engine.currentAngleUnit == kDeg ? 360 : 400;
    const long double quarter = full / 4;
    const long double r = std::fmod(a, full);
    const long double q = std::round(r / quarter);
    const long double d = r - q * quarter;  // exact
    // fmod keeps the sign of the argument, so q runs from -4 to 4 and the remainder may be
    // negative: -90 degrees gives -1, which becomes 3.
    int k = static_cast<int>(q) % 4;
    if (k < 0) k += 4;
    return {ToRadians(d), k};
}

// Applies sin(x + k quarter turns) by swapping functions, not by adding angles: 270 degrees has x
// = 0 and k = 3, so the result is -cos(0), exactly -1.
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

// An odd quarter turn uses tan(x + 90 degrees) = -1 / tan x. At exactly 90 degrees x is 0, so
// CheckedDivide meets a true zero divisor instead of a huge quotient.
long double Tangent(const Turn& t) { return t.k % 2 == 0 ? Checked(std::tan(t.x)) : CheckedDivide(-1, std::tan(t.x)); }

// The mirror case: the even quarter turns divide, so 180 degrees reaches CheckedDivide with a zero
// divisor. An argument of 0 does not get here, as Trigonometric refuses it with a code of its own.
long double Cotangent(const Turn& t) { return t.k % 2 == 0 ? CheckedDivide(1, std::tan(t.x)) : -std::tan(t.x); }

// sec and csc: 1 / the cosine or sine, which fails on an exact zero.
long double Reciprocal(long double d) {
    // The exact test works because TurnOf makes quarter turns exact: the secant of 90 degrees
    // divides by -sin(0), which compares equal to 0.
    if (d == 0) {
        report.errorCode = kDivideByZero;
        return 0;
    }
    return Checked(1 / d);
}

// pow10 of arguments past these limits overflows or gives 0 anyway.
constexpr long double kPow10Limit = 100000;

}  // namespace

// The switch gives 0 for a unit it does not know, without setting an error.
long double ToRadians(long double v) {
    switch (engine.currentAngleUnit) {
        case kRad: return v;
        case kDeg: return v * kDegToRad;
        case kGrad: return v * kGradToRad;
        default: return 0;
    }
}

// Turns the results of the inverse functions into the current unit.
long double FromRadians(long double v) {
    switch (engine.currentAngleUnit) {
        case kRad: return v;
        case kDeg: return v * kRadToDeg;
        case kGrad: return v * kRadToGrad;
        default: return 0;
    }
}

int FindBuiltin(const char (&name)[10]) { return FindBuiltin(KeyOf(name)); }

int FindBuiltin(NameKey key) {
    // A nonzero tail means a name longer than eight bytes, which no built-in has. Past this test,
    // equal heads mean equal names.
    if (key.tail != 0) return 0;
    // A free slot ends the search, since MakeHashTable would have put the name there. Half the
    // slots are free, so the loop always ends.
    for (int slot = HashOf(key.head); kHash.id[slot] != 0; slot = (slot + 1) % kHashSlots) {
        if (kHash.head[slot] == key.head) return kHash.id[slot];
    }
    return 0;
}

namespace {

// A domain error: the code, and 0 as the value.
long double Refuse(ErrorCode code) {
    report.errorCode = code;
    return 0;
}

// The direct functions take an angle in the current unit; the inverse ones take a plain number and
// return an angle. The default case is kArcCot, whose result lies between 0 and half a turn: for
// -1 it is pi/2 + pi/4, or 135 degrees.
long double Trigonometric(int id, long double a) {
    switch (id) {
        case kSin: return Checked(Sine(TurnOf(a)));
        case kCos: return Checked(Cosine(TurnOf(a)));
        case kTan: return Tangent(TurnOf(a));
        case kCot: return a == 0 ? Refuse(kCotangentOfZero) : Cotangent(TurnOf(a));
        case kSec: return Reciprocal(Cosine(TurnOf(a)));
        case kCsc: return Reciprocal(Sine(TurnOf(a)));
        case kArcSin:
        case kArcCos:
            if (a < -1 || a > 1) return Refuse(kArcSinDomain);
            return FromRadians(id == kArcSin ? std::asin(a) : std::acos(a));
        case kArcTan: return FromRadians(std::atan(a));
        // Above 1, pi/2 - atan would cancel to a few digits; atan(1/x) is the same angle.
        default: return FromRadians(a > 1 ? std::atan(1 / a) : kPi / 2 - std::atan(a));
    }
}

// acth x = ath 1/x, but near +-1 rounding 1/x loses the digits that matter:
// there 0.5 ln(1 + 2/(|x| - 1)) keeps them, as |x| - 1 is exact below 2.
long double ArcCoth(long double a) {
    // Needs |a| > 1, which Hyperbolic ensures. For 1.5, m - 1 is 0.5 and the result is half of ln
    // 5, about 0.805. The work is done on |a| and the sign put back at the end, as the function is
    // odd.
    const long double m = std::fabs(a);
    if (m >= 2) return std::atanh(1 / a);
    const long double r = 0.5L * std::log1p(2 / (m - 1));
    return a < 0 ? -r : r;
}

long double Hyperbolic(int id, long double a) {
    switch (id) {
        case kSinh: return Checked(std::sinh(a));
        case kCosh: return Checked(std::cosh(a));
        case kTanh: return Checked(std::tanh(a));
        case kCoth: return CheckedDivide(1, std::tanh(a));
        case kArcSinh: return Checked(std::asinh(a));
        case kArcCosh: return a < 1 ? Refuse(kArcCoshDomain) : Checked(std::acosh(a));
        // The ends -1 and 1 are refused here and for the inverse cotangent below, as both
        // functions are infinite there.
        case kArcTanh: return a <= -1 || a >= 1 ? Refuse(kArcTanhDomain) : Checked(std::atanh(a));
        default: return a >= -1 && a <= 1 ? Refuse(kArcCothDomain) : Checked(ArcCoth(a));
    }
}

long double PowerOrLogarithm(int id, long double a) {
    switch (id) {
        case kLn:
        case kLg:
            if (a <= 0) return Refuse(kLogDomain);
            return id == kLn ? std::log(a) : std::log10(a);
        case kPowerOf10: {
            // The fraction is dropped, so pow10 of 2.9 is 100. The clamp has to come before the
            // cast, because a value too large for long long would make the cast undefined.
            const long double n = std::fmax(-kPow10Limit, std::fmin(kPow10Limit, std::trunc(a)));
            return Checked(TenToThe(static_cast<long long>(n)));
        }
        case kExp: return Checked(std::exp(a));
        case kSquare: return Checked(a * a);
        case kSqrt: return a < 0 ? Refuse(kSqrtDomain) : std::sqrt(a);
        default: return a == 0 ? Refuse(kNoReciprocal) : Checked(1 / a);
    }
}

// The default case is kEven: 4 gives 1, while 3 and 2.5 give 0 because their halves are not whole.
long double RoundingOrInteger(int id, long double a) {
    switch (id) {
        case kFact: return Factorial(a);
        case kAbs: return a >= 0 ? a : -a;
        case kInt: return std::trunc(a);
        // The tail keeps the sign of the argument: -2.75 gives -0.75.
        case kTail: return a - std::trunc(a);
        case kCeil: return std::ceil(a);
        case kFloor: return std::floor(a);
        case kSign: return a > 0 ? 1 : (a < 0 ? -1 : 0);
        // Zero counts as positive here, unlike in kSign, which gives 0 for it.
        case kPosit: return a >= 0 ? 1 : 0;
        default: return std::trunc(a / 2) == a / 2 ? 1 : 0;
    }
}

}  // namespace

// Each evaluator treats its default case as one particular function. A new id therefore needs a
// case here and one in its evaluator, or it would be computed as that other function.
long double ApplyBuiltin(int id, long double a) {
    switch (id) {
        case kSin:
        case kCos:
        case kTan:
        case kCot:
        case kSec:
        case kCsc:
        case kArcSin:
        case kArcCos:
        case kArcTan:
        case kArcCot: return Trigonometric(id, a);
        case kSinh:
        case kCosh:
        case kTanh:
        case kCoth:
        case kArcSinh:
        case kArcCosh:
        case kArcTanh:
        case kArcCoth: return Hyperbolic(id, a);
        case kLn:
        case kLg:
        case kPowerOf10:
        case kExp:
        case kSquare:
        case kSqrt:
        case kRecip: return PowerOrLogarithm(id, a);
        case kFact:
        case kAbs:
        case kInt:
        case kTail:
        case kCeil:
        case kFloor:
        case kSign:
        case kPosit:
        case kEven: return RoundingOrInteger(id, a);
        // Reached by an id outside the list, including the 0 that FindBuiltin returns for an
        // unknown name.
        default: return Refuse(kGeneralError);
    }
}

}  // namespace vorbex
