// How well the listed 16-digit results agree with the true values: every
// built-in function and "^", in every angle unit that matters, on random
// arguments the engine holds and reads exactly, against the values one
// `bc -l` run computes with far more digits. Rows of their own look within
// 2^-10 of +-1, where the inverse functions and logarithms hang on the last
// bits of the argument, and at the ends of the range, where results come
// within a factor 2^200 of the largest or the smallest normal value. It
// reports; it does not fail.
//
// Usage: accuracy [-n CASES] [-s SEED]
//   -n CASES  arguments per function and unit (default 2000)
//   -s SEED   seed of the random arguments (default 1)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "base/numberformat.h"
#include "engine/engine.h"
#include "session/calccommand.h"
#include "tables/tables.h"

namespace {

using Rng = std::mt19937_64;
__extension__ typedef __int128 I128;  // GCC and Clang on 64-bit targets

constexpr int kDigits = 16;
constexpr int kRad = 0, kDeg = 1, kGrad = 2;
constexpr const char* kUnitNames[] = {"rad", "deg", "grad"};

// ---- Arguments -------------------------------------------------------------

struct Args {
    long double x = 0;
    long double y = 0;  // the exponent of "^"
    int scale = 0;      // the argument is x * 2^scale, typed so, where x alone would not fit a command
};

long long IntIn(Rng& rng, long long lo, long long hi) { return std::uniform_int_distribution<long long>(lo, hi)(rng); }

bool Chance(Rng& rng, double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

// A multiple of 2^-k, k up to maxK, in [lo, hi]; exact while hi * 2^maxK < 2^63.
long double Dyadic(Rng& rng, long double lo, long double hi, int maxK) {
    const int k = static_cast<int>(IntIn(rng, 0, maxK));
    const long double s = std::ldexp(1.0L, k);
    const long long n =
        IntIn(rng, static_cast<long long>(std::ceil(lo * s)), static_cast<long long>(std::floor(hi * s)));
    return std::ldexp(static_cast<long double>(n), -k);
}

// d in (0, 2^-10]: a random binade from 2^-11 down to 2^-62 and a random
// number of bits in it, the last no finer than 2^-63, so 1 + d and 1 - d are exact.
long double NearOneOffset(Rng& rng) {
    const int top = static_cast<int>(IntIn(rng, 11, 62));  // d in [2^-top, 2^(1-top))
    const int bits = static_cast<int>(IntIn(rng, 1, 64 - top));
    const long long n = IntIn(rng, 1LL << (bits - 1), (1LL << bits) - 1);
    return std::ldexp(static_cast<long double>(n), -(top + bits - 1));
}

long double RandomSign(Rng& rng, long double x) { return Chance(rng, 0.5) ? x : -x; }

// Radians near the origin; in Deg and Grad also exact quarter turns and huge angles.
Args Angle(Rng& rng, int unit) {
    if (unit == kRad) return {Chance(rng, 0.3) ? IntIn(rng, -100, 100) : Dyadic(rng, -100, 100, 10)};
    if (Chance(rng, 0.15)) return {static_cast<long double>(15 * IntIn(rng, -240, 240))};
    if (Chance(rng, 0.15)) return {Dyadic(rng, -1e15L, 1e15L, 2)};
    if (Chance(rng, 0.35)) return {static_cast<long double>(IntIn(rng, -3600, 3600))};
    return {Dyadic(rng, -3600, 3600, 10)};
}

// [-1, 1] for asin and acos.
Args UnitInterval(Rng& rng, int) { return {Dyadic(rng, -1, 1, 16)}; }

// (-1, 1) for ath.
Args OpenUnitInterval(Rng& rng, int) {
    for (;;) {
        const long double x = Dyadic(rng, -1, 1, 16);
        if (std::fabs(x) != 1) return {x};
    }
}

Args Atan(Rng& rng, int) {
    if (Chance(rng, 0.3)) return {Dyadic(rng, -4, 4, 10)};
    if (Chance(rng, 0.4)) return {Dyadic(rng, -1000, 1000, 10)};
    if (Chance(rng, 0.6)) return {static_cast<long double>(IntIn(rng, -1000000, 1000000))};
    return {static_cast<long double>(IntIn(rng, -1000000000000000, 1000000000000000))};
}

// sinh and cosh up to near the overflow threshold of about 11356.
Args Hyperbolic(Rng& rng, int) {
    if (Chance(rng, 0.5)) return {Dyadic(rng, -20, 20, 10)};
    if (Chance(rng, 0.6)) return {Dyadic(rng, -710, 710, 10)};
    return {Dyadic(rng, -11350, 11350, 6)};
}

// tanh and ctgh: past |x| = 20 the value lists as +-1.
Args Tanh(Rng& rng, int) { return {Chance(rng, 0.8) ? Dyadic(rng, -20, 20, 10) : Dyadic(rng, -50, 50, 4)}; }

Args Asinh(Rng& rng, int) {
    if (Chance(rng, 0.3)) return {Dyadic(rng, -1, 1, 10)};
    if (Chance(rng, 0.6)) return {Dyadic(rng, -1000, 1000, 10)};
    return {static_cast<long double>(IntIn(rng, -1000000000000000, 1000000000000000))};
}

Args Acosh(Rng& rng, int) {
    if (Chance(rng, 0.25)) return {Dyadic(rng, 1, 2, 10)};
    if (Chance(rng, 0.7)) return {Dyadic(rng, 1, 1000, 10)};
    return {static_cast<long double>(IntIn(rng, 1, 1000000000000000))};
}

// |x| > 1 for acth.
Args Acth(Rng& rng, int) {
    for (;;) {
        const long double x = Chance(rng, 0.3) ? Dyadic(rng, 1, 2, 10) : Dyadic(rng, 1, 1000, 10);
        if (x != 1) return {Chance(rng, 0.5) ? x : -x};
    }
}

// Within 2^-10 of +-1: inside [-1, 1] (asin, acos, ath), outside (acth),
// above 1 (acosh) and on both sides of 1 (ln, lg).
Args InsideOne(Rng& rng, int) { return {RandomSign(rng, 1 - NearOneOffset(rng))}; }
Args OutsideOne(Rng& rng, int) { return {RandomSign(rng, 1 + NearOneOffset(rng))}; }
Args AboveOne(Rng& rng, int) { return {1 + NearOneOffset(rng)}; }
Args AroundOne(Rng& rng, int) { return {1 + RandomSign(rng, NearOneOffset(rng))}; }

// Bases near 1 to whole powers, which are squared in twice the precision.
Args PowerNearOne(Rng& rng, int) {
    return {1 + RandomSign(rng, NearOneOffset(rng)), RandomSign(rng, IntIn(rng, 2, 1024))};
}

Args Exp(Rng& rng, int) {
    if (Chance(rng, 0.4)) return {Dyadic(rng, -20, 20, 10)};
    if (Chance(rng, 0.5)) return {Dyadic(rng, -700, 700, 10)};
    return {Dyadic(rng, -11000, 11000, 6)};
}

// exp up to its overflow near 11356.52 and down to the smallest normal result near -11355.1.
Args ExpEnds(Rng& rng, int) {
    return {Chance(rng, 0.5) ? Dyadic(rng, 11300, 11356.5L, 10) : Dyadic(rng, -11355, -11300, 10)};
}

// sinh and cosh up to their overflow near 11357.21.
Args HyperbolicEnds(Rng& rng, int) { return {RandomSign(rng, Dyadic(rng, 11300, 11357.2L, 10))}; }

// ln, lg and sqrt over many magnitudes: m * 2^j stays within the 100-byte
// command (2^-80 has 80 decimals, 2^260 has 79 digits).
Args Positive(Rng& rng, int) {
    if (Chance(rng, 0.4)) {
        const long double m = static_cast<long double>(2 * IntIn(rng, 0, (1 << 19) - 1) + 1);
        return {std::ldexp(m, static_cast<int>(IntIn(rng, -80, 260)))};
    }
    if (Chance(rng, 0.5)) return {Dyadic(rng, 1.0L / 1024, 100, 10)};
    if (Chance(rng, 0.7)) return {static_cast<long double>(IntIn(rng, 1, 1000000))};
    return {static_cast<long double>(IntIn(rng, 1, 1000000000000000))};
}

// m * 2^k near the top and the bottom of the normal range, m odd below 2^20.
Args PositiveEnds(Rng& rng, int) {
    const long double m = static_cast<long double>(2 * IntIn(rng, 0, (1 << 19) - 1) + 1);
    return {m, 0, static_cast<int>(Chance(rng, 0.5) ? IntIn(rng, 16300, 16363) : IntIn(rng, -16382, -16320))};
}

Args Factorial(Rng& rng, int) { return {static_cast<long double>(IntIn(rng, 0, 1754))}; }

Args Pow10(Rng& rng, int) { return {static_cast<long double>(IntIn(rng, -4900, 4900))}; }

// 10^4932 is the largest and 10^-4931 the smallest normal power of ten.
Args Pow10Ends(Rng& rng, int) {
    return {static_cast<long double>(Chance(rng, 0.5) ? IntIn(rng, 4900, 4932) : IntIn(rng, -4931, -4900))};
}

// Base and exponent with few fraction bits and |x^y| within 1e-4900 to 1e4900;
// a negative base takes integer exponents only.
Args Power(Rng& rng, int) {
    const bool negative = Chance(rng, 0.25);
    long double x = 0;
    while (x == 0) x = Chance(rng, 0.2) ? Dyadic(rng, 0, 2, 10) : Dyadic(rng, 0, 100, 10);
    if (negative) x = -x;
    const int maxK = negative ? 0 : 4;
    if (Chance(rng, 0.4)) return {x, Dyadic(rng, -10, 10, maxK)};
    const long double decades = std::fabs(std::log10(std::fabs(x)));
    const long double limit = decades > 4900.0L / 1e6L ? 4900 / decades : 1e6L;
    return {x, Dyadic(rng, -limit, limit, maxK)};
}

// Whole powers whose results lie within a factor 2^200 of the largest value or
// of the smallest normal one: a base above 1 of 40 significant bits, so that it
// is exact and short, to a power of 256 to 1024 of either sign; a negative base
// sometimes.
Args PowerEnds(Rng& rng, int) {
    const long long n = IntIn(rng, 256, 1024);
    const bool large = Chance(rng, 0.5);
    const long double target = std::uniform_real_distribution<long double>(16184, large ? 16383.999L : 16381.999L)(rng);
    const long double b = std::exp2(target / static_cast<long double>(n));
    const int e = std::ilogb(b);
    const long double base = std::ldexp(std::nearbyint(std::ldexp(b, 39 - e)), e - 39);
    return {Chance(rng, 0.25) ? -base : base, static_cast<long double>(large ? n : -n)};
}

// ---- The functions ---------------------------------------------------------

using Generator = Args (*)(Rng&, int unit);

struct Function {
    const char* name;   // as typed; "^" is the power operator
    const char* where;  // the row's range of arguments, when it is a special one
    bool angleUnits;    // checked in Rad, Deg and Grad
    Generator generate;
    // bc statement printing the true value; {x} {y} {u} are filled in, and {m} {k}
    // with the argument as x * 2^scale
    const char* reference;
};

constexpr Function kFunctions[] = {
    {"sin", "", true, Angle, "pv(sn({x},{u}))"},
    {"cos", "", true, Angle, "pv(cs({x},{u}))"},
    {"tan", "", true, Angle, "pv(sn({x},{u})/cs({x},{u}))"},
    {"ctg", "", true, Angle, "pv(cs({x},{u})/sn({x},{u}))"},
    {"sec", "", true, Angle, "pv(1/cs({x},{u}))"},
    {"csc", "", true, Angle, "pv(1/sn({x},{u}))"},
    {"asin", "", true, UnitInterval, "pv(ag(as({x}),{u}))"},
    {"acos", "", true, UnitInterval, "pv(ag(pi/2-as({x}),{u}))"},
    {"atan", "", true, Atan, "pv(ag(a({x}),{u}))"},
    {"arcctg", "", true, Atan, "pv(ag(pi/2-a({x}),{u}))"},
    {"sinh", "", false, Hyperbolic, "sh({x})"},
    {"cosh", "", false, Hyperbolic, "ch({x})"},
    {"tanh", "", false, Tanh, "pv(th({x}))"},
    {"ctgh", "", false, Tanh, "pv(1/th({x}))"},
    {"asinh", "", false, Asinh, "pv(ash({x}))"},
    {"acosh", "", false, Acosh, "pv(l({x}+sqrt({x}^2-1)))"},
    {"ath", "", false, OpenUnitInterval, "pv(l((1+{x})/(1-{x}))/2)"},
    {"acth", "", false, Acth, "pv(l(({x}+1)/({x}-1))/2)"},
    {"exp", "", false, Exp, "pl({x},1)"},
    {"ln", "", false, Positive, "pv(l({x}))"},
    {"lg", "", false, Positive, "pv(l({x})/l10)"},
    {"sqrt", "", false, Positive, "pv(sqrt({x}))"},
    {"fact", "", false, Factorial, "pv(fa({x}))"},
    {"pow10", "", false, Pow10, "pe(1,{x})"},
    {"^", "", false, Power, "pw({x},{y})"},
    // within 2^-10 of +-1
    {"asin", "near 1", true, InsideOne, "pv(ag(as({x}),{u}))"},
    {"acos", "near 1", true, InsideOne, "pv(ag(pi/2-as({x}),{u}))"},
    {"acosh", "near 1", false, AboveOne, "pv(l({x}+sqrt({x}^2-1)))"},
    {"ath", "near 1", false, InsideOne, "pv(l((1+{x})/(1-{x}))/2)"},
    {"acth", "near 1", false, OutsideOne, "pv(l(({x}+1)/({x}-1))/2)"},
    {"ln", "near 1", false, AroundOne, "pv(l({x}))"},
    {"lg", "near 1", false, AroundOne, "pv(l({x})/l10)"},
    {"^", "near 1", false, PowerNearOne, "pw({x},{y})"},
    // at the ends of the range
    {"sinh", "ends", false, HyperbolicEnds, "sh({x})"},
    {"cosh", "ends", false, HyperbolicEnds, "ch({x})"},
    {"exp", "ends", false, ExpEnds, "pl({x},1)"},
    {"ln", "ends", false, PositiveEnds, "pv(l({m})+({k})*l2)"},
    {"lg", "ends", false, PositiveEnds, "pv((l({m})+({k})*l2)/l10)"},
    {"sqrt", "ends", false, PositiveEnds, "pl((l({m})+({k})*l2)/2,1)"},
    {"pow10", "ends", false, Pow10Ends, "pe(1,{x})"},
    {"^", "ends", false, PowerEnds, "pw({x},{y})"},
};

// The true values, each printed as "case mantissa exponent" on a line of its
// own (BC_LINE_LENGTH=0), the mantissa with more than 40 digits. Angles in
// Deg and Grad are cut into exact quarter turns first, so that whole quarter
// turns give exact zeros and huge angles lose nothing.
constexpr const char* kBcLibrary = R"(scale=70
pi=4*a(1)
l2=l(2)
l10=l(10)
fn=0
fv=1
define pe(m,p) {
  print n, " ", m, " ", p, "\n"
  return (0)
}
define pv(v) {
  auto s,g,m,p
  if (v == 0) return (pe(0,0))
  g = 1
  if (v < 0) { g = -1; v = -v }
  if (v < 1) {
    m = v; p = 0
    while (m < 1) { m *= 10; p -= 1 }
  } else {
    s = scale; scale = 0; p = length(v/1) - 1; scale = s
    m = v / 10^p
  }
  return (pe(g*m,p))
}
define pl(v,g) {
  auto s,t,p,m
  s = scale
  t = v / l10
  scale = 0; p = t / 1; scale = s
  if (p > t) p -= 1
  m = e(v - p*l10)
  if (m >= 10) { m /= 10; p += 1 }
  if (m < 1) { m *= 10; p -= 1 }
  return (pe(g*m,p))
}
define tr(x,u) {
  auto s,h,q
  if (u == 0) { qk = 0; qr = x; return (0) }
  h = 90
  if (u == 2) h = 100
  s = scale; scale = 0
  q = x / h
  qk = q % 4
  scale = s
  if (qk < 0) qk += 4
  qr = (x - q*h) * pi / (2*h)
  return (0)
}
define sn(x,u) {
  auto z
  z = tr(x,u)
  if (qk == 0) return (s(qr))
  if (qk == 1) return (c(qr))
  if (qk == 2) return (-s(qr))
  return (-c(qr))
}
define cs(x,u) {
  auto z
  z = tr(x,u)
  if (qk == 0) return (c(qr))
  if (qk == 1) return (-s(qr))
  if (qk == 2) return (-c(qr))
  return (s(qr))
}
define ag(v,u) {
  if (u == 1) return (v*180/pi)
  if (u == 2) return (v*200/pi)
  return (v)
}
define as(x) {
  if (x == 1) return (pi/2)
  if (x == -1) return (-pi/2)
  return (a(x/sqrt(1-x^2)))
}
define sh(x) {
  if (x > 200) return (pl(x-l(2),1))
  if (x < -200) return (pl(-x-l(2),-1))
  return (pv((e(x)-e(-x))/2))
}
define ch(x) {
  if (x < 0) x = -x
  if (x > 200) return (pl(x-l(2),1))
  return (pv((e(x)+e(-x))/2))
}
define th(x) {
  auto t
  if (x < 0) return (-th(-x))
  t = e(2*x)
  return ((t-1)/(t+1))
}
define ash(x) {
  if (x < 0) return (-ash(-x))
  return (l(x+sqrt(x^2+1)))
}
define fa(x) {
  if (x < fn) { fn = 0; fv = 1 }
  while (fn < x) { fn += 1; fv *= fn }
  return (fv)
}
define pw(x,y) {
  auto s,g
  if (x > 0) return (pl(y*l(x),1))
  s = scale; scale = 0; g = 1
  if (y % 2 != 0) g = -1
  scale = s
  return (pl(y*l(-x),g))
}
)";

// ---- Decimal text ----------------------------------------------------------

// The exact decimal expansion: v * 2^k is an integer, so k decimals are exact
// (glibc prints every digit of the binary value).
std::string ExactDecimal(long double v) {
    int k = 0;
    while (std::ldexp(v, k) != std::trunc(std::ldexp(v, k))) ++k;
    const int size = std::snprintf(nullptr, 0, "%.*Lf", k, v);
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%.*Lf", k, v);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

// A negative operand needs brackets, after "^" and in bc ("1--0.5" is a decrement there).
std::string Operand(long double v) {
    const std::string text = ExactDecimal(v);
    return v < 0 ? "(" + text + ")" : text;
}

// A decimal as its significant digits and the power of ten of the first one.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading zeros; empty for zero
    long long exponent = 0;
};

bool ParseDecimal(std::string_view text, Decimal& out) {
    out = {};
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) out.negative = text[i++] == '-';
    long long beforePoint = 0;
    bool point = false;
    bool any = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            any = true;
            if (out.digits.empty() && c == '0') {
                if (point) --beforePoint;
            } else {
                out.digits.push_back(c);
                if (!point) ++beforePoint;
            }
        } else {
            break;
        }
    }
    if (!any) return false;
    long long power = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        char* end = nullptr;
        const std::string rest(text.substr(i + 1));
        power = std::strtoll(rest.c_str(), &end, 10);
        if (end == rest.c_str() || *end != '\0') return false;
    } else if (i != text.size()) {
        return false;
    }
    while (!out.digits.empty() && out.digits.back() == '0') out.digits.pop_back();
    if (out.digits.empty()) {
        out.negative = false;
        return true;
    }
    out.exponent = beforePoint - 1 + power;
    return true;
}

// The digits down to 10^-p, as an integer; p + exponent must stay below 38.
I128 Scaled(const Decimal& d, long long p) {
    I128 n = 0;
    for (std::size_t i = 0; i < d.digits.size(); ++i) {
        const long long place = d.exponent - static_cast<long long>(i) + p;
        if (place < 0) break;
        I128 digit = d.digits[i] - '0';
        for (long long j = 0; j < place; ++j) digit *= 10;
        n += digit;
    }
    return d.negative ? -n : n;
}

long double Approximate(const Decimal& d) {
    const std::string text = (d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exponent + 1);
    return std::strtold(text.c_str(), nullptr);
}

// |listed - true| in units of the 16th significant digit of the true value,
// exact to about 1e-20 units; `correct` when the listed text is the true
// value rounded to 16 digits.
long double ErrorUnits(const Decimal& listed, const Decimal& truth, bool& correct) {
    if (truth.digits.empty()) {
        correct = listed.digits.empty();
        return correct ? 0 : HUGE_VALL;
    }
    // 20 digits past the 16th one keep both integers below 10^37.
    constexpr long long kGuard = 20;
    const long long p = kDigits - 1 + kGuard - truth.exponent;
    if (listed.digits.empty() || listed.exponent <= truth.exponent + 1) {
        I128 diff = Scaled(listed, p) - Scaled(truth, p);
        if (diff < 0) diff = -diff;
        I128 half = 5;
        for (long long j = 1; j < kGuard; ++j) half *= 10;
        correct = diff <= half;
        return static_cast<long double>(diff) / 1e20L;
    }
    correct = false;
    return std::fabs(Approximate(listed) - Approximate(truth)) /
           std::pow(10.0L, static_cast<long double>(truth.exponent - (kDigits - 1)));
}

// ---- Running ---------------------------------------------------------------

class SilentStatus : public vorbex::StatusLine {
public:
    void SetText(std::string_view) override {}
};

struct Case {
    Args args;
    std::string text;    // the command
    std::string listed;  // the engine's value, when it gave one
    bool failed = false;
    int reference = -1;  // line of the bc script
};

struct Row {
    const Function* function;
    int unit;  // -1 where the unit does not matter
    std::vector<Case> cases;
};

std::string Substitute(std::string pattern, std::string_view key, const std::string& value) {
    for (std::size_t at = pattern.find(key); at != std::string::npos; at = pattern.find(key, at + value.size()))
        pattern.replace(at, key.size(), value);
    return pattern;
}

std::string CommandOf(const Function& f, const Args& a) {
    if (std::strcmp(f.name, "^") == 0) return Operand(a.x) + "^" + Operand(a.y);
    const std::string argument = ExactDecimal(a.x) + (a.scale ? "*2^" + std::to_string(a.scale) : "");
    return std::string(f.name) + "(" + argument + ")";
}

bool HaveBc() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = dirs.find(':', start);
        std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (dir.empty()) dir = ".";
        if (access((dir + "/bc").c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

// Runs the script in one bc process; the true value of line i is lines[i].
bool RunBc(const std::string& script, std::vector<std::string>& lines) {
    char name[] = "/tmp/vorbex-accuracy-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return false;
    FILE* file = fdopen(fd, "w");
    if (!file) close(fd);
    bool written = file && std::fwrite(script.data(), 1, script.size(), file) == script.size();
    if (file && std::fclose(file) != 0) written = false;
    if (!written) {
        std::remove(name);
        return false;
    }
    setenv("BC_LINE_LENGTH", "0", 1);  // else bc wraps long numbers with a backslash
    const std::string command = std::string("bc -lq ") + name + " </dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        std::remove(name);
        return false;
    }
    char* buffer = nullptr;
    std::size_t size = 0;
    ssize_t got;
    while ((got = getline(&buffer, &size, pipe)) > 0) {
        std::string_view line(buffer, static_cast<std::size_t>(got));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) continue;
        const long index = std::strtol(std::string(line.substr(0, space)).c_str(), nullptr, 10);
        if (index >= 0 && static_cast<std::size_t>(index) < lines.size())
            lines[static_cast<std::size_t>(index)] = std::string(line.substr(space + 1));
    }
    std::free(buffer);
    const int status = pclose(pipe);
    std::remove(name);
    return status == 0;
}

// bc's "mantissa exponent" as one decimal.
bool ParseReference(const std::string& line, Decimal& out) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) return false;
    return ParseDecimal(line.substr(0, space) + "e" + line.substr(space + 1), out);
}

std::string FormatUnits(long double u) {
    char text[64];
    if (std::isinf(u)) return "inf";
    std::snprintf(text, sizeof text, u < 1e6L ? "%.6Lf" : "%.3Le", u);
    return text;
}

std::string RowName(const Row& row) {
    std::string name = row.function->name;
    if (name == "^") name = "x^y";
    if (*row.function->where) name += std::string(" ") + row.function->where;
    if (row.unit >= 0) name += std::string(" ") + kUnitNames[row.unit];
    return name;
}

void Usage(FILE* to) {
    std::fprintf(to,
                 "usage: accuracy [-n CASES] [-s SEED]\n"
                 "  -n CASES  random exact arguments per function and unit (default 2000)\n"
                 "  -s SEED   seed of the arguments (default 1)\n");
}

bool ParseCount(const char* text, unsigned long long max, unsigned long long& out) {
    if (!text || !*text || *text == '-') return false;
    char* end = nullptr;
    out = std::strtoull(text, &end, 10);
    return *end == '\0' && out <= max;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long long count = 2000;
    unsigned long long seed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if ((arg == "-n" && ParseCount(value, 1000000, count) && count > 0) ||
            (arg == "-s" && ParseCount(value, UINT64_MAX, seed))) {
            ++i;
            continue;
        }
        Usage(stderr);
        return 2;
    }
    if (!HaveBc()) {
        std::fprintf(stderr, "bc is missing: apt-get install bc\n");
        return 1;
    }

    using vorbex::report;
    SilentStatus status;
    report.mainStatus = &status;
    vorbex::ResetTables();

    std::vector<Row> rows;
    for (const Function& f : kFunctions) {
        for (int unit = 0; unit < (f.angleUnits ? 3 : 1); ++unit) rows.push_back({&f, f.angleUnits ? unit : -1, {}});
    }

    // The engine first; only its values go to bc.
    std::string script = kBcLibrary;
    int references = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Row& row = rows[r];
        const int unit = row.unit < 0 ? kRad : row.unit;
        // A row's arguments do not depend on the other rows.
        Rng rng(seed * 1000003u + r);
        for (unsigned long long i = 0; i < count; ++i) {
            Case c{row.function->generate(rng, unit), {}, {}, false, -1};
            c.text = CommandOf(*row.function, c.args);
            if (c.text.size() > static_cast<std::size_t>(vorbex::kCommandLimit)) {
                std::fprintf(stderr, "accuracy: argument too long for a command: %s\n", c.text.c_str());
                return 1;
            }
            row.cases.push_back(std::move(c));
        }
        // Ascending arguments let bc build the factorials up one product at a time.
        std::sort(row.cases.begin(), row.cases.end(), [](const Case& a, const Case& b) {
            return a.args.x != b.args.x ? a.args.x < b.args.x : a.args.y < b.args.y;
        });
        vorbex::SetAngleUnit(unit);
        for (Case& c : row.cases) {
            std::string line;
            const vorbex::CommandResult result = vorbex::RunCalculation(c.text, kDigits, line);
            const std::size_t eq = line.rfind(" = ");
            if (result.status != vorbex::CommandStatus::Done || eq == std::string::npos) {
                c.failed = true;
                continue;
            }
            c.listed = line.substr(eq + 3);
            c.reference = references++;
            std::string statement = Substitute(row.function->reference, "{x}", Operand(c.args.x));
            statement = Substitute(statement, "{y}", Operand(c.args.y));
            statement = Substitute(statement, "{m}", Operand(c.args.x));
            statement = Substitute(statement, "{k}", std::to_string(c.args.scale));
            statement = Substitute(statement, "{u}", std::to_string(unit));
            script += "n=" + std::to_string(c.reference) + "; z=" + statement + "\n";
        }
    }
    vorbex::SetAngleUnit(kRad);

    std::fprintf(stderr, "accuracy: bc computes %d true values...\n", references);
    std::vector<std::string> truths(static_cast<std::size_t>(references));
    if (!RunBc(script, truths)) std::fprintf(stderr, "accuracy: bc did not finish cleanly\n");

    std::printf("Listed %d-digit results against bc -l, %llu random exact arguments per row, seed %llu.\n", kDigits,
                count, seed);
    std::printf("Error in units of the 16th significant digit of the true value; correct = correctly rounded.\n\n");
    std::printf("%-16s %7s %7s %9s %10s  %s\n", "function", "cases", "errors", "correct", "worst", "at");

    long long totalCases = 0, totalCorrect = 0, totalErrors = 0, totalMissing = 0;
    long double totalWorst = -1;
    std::string totalWorstAt;
    std::vector<std::string> details;
    for (const Row& row : rows) {
        long long cases = 0, correct = 0, errors = 0, missing = 0;
        long double worst = -1;
        const Case* worstCase = nullptr;
        for (const Case& c : row.cases) {
            if (c.failed) {
                ++errors;
                continue;
            }
            Decimal listed, truth;
            if (!ParseDecimal(c.listed, listed) ||
                !ParseReference(truths[static_cast<std::size_t>(c.reference)], truth)) {
                ++missing;
                continue;
            }
            bool ok = false;
            const long double units = ErrorUnits(listed, truth, ok);
            ++cases;
            if (ok) ++correct;
            if (units > worst) {
                worst = units;
                worstCase = &c;
            }
        }
        const std::string name = RowName(row);
        const double share = cases ? 100.0 * static_cast<double>(correct) / static_cast<double>(cases) : 0;
        std::printf("%-16s %7lld %7lld %8.2f%% %10s  %s\n", name.c_str(), cases, errors, share,
                    worstCase ? FormatUnits(worst).c_str() : "-", worstCase ? worstCase->text.c_str() : "");
        if (worstCase && worst > 0.5L) {
            details.push_back(name + ": " + worstCase->text + " lists " + worstCase->listed + ", true " +
                              truths[static_cast<std::size_t>(worstCase->reference)]);
        }
        totalCases += cases;
        totalCorrect += correct;
        totalErrors += errors;
        totalMissing += missing;
        if (worstCase && worst > totalWorst) {
            totalWorst = worst;
            totalWorstAt = name + ": " + worstCase->text;
        }
    }
    const double share = totalCases ? 100.0 * static_cast<double>(totalCorrect) / static_cast<double>(totalCases) : 0;
    std::printf("%-16s %7lld %7lld %8.2f%% %10s  %s\n", "overall", totalCases, totalErrors, share,
                totalWorst >= 0 ? FormatUnits(totalWorst).c_str() : "-", totalWorstAt.c_str());
    if (totalMissing) std::printf("\n%lld cases had no true value from bc and were left out.\n", totalMissing);
    if (!details.empty()) {
        std::printf("\nWorst cases above 0.5 units (true value as mantissa and exponent):\n");
        for (const std::string& d : details) std::printf("  %s\n", d.c_str());
    }
    return 0;
}
