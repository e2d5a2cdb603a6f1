// Whole powers at the ends of the range: the exact 80-bit result, rounded once,
// where it fits, and the usual overflow where it does not.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>

#include "base/errors.h"
#include "base/numberformat.h"
#include "engine/faults.h"
#include "support/engine_fixture.h"

namespace vorbex::testing {
namespace {

class PowerTest : public EngineTest {};

struct ExactPower {
    const char* text;
    long double value;
};
void PrintTo(const ExactPower& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ExactPowerTest : public PowerTest, public ::testing::WithParamInterface<ExactPower> {};

TEST_P(ExactPowerTest, IsTheNearestExtendedValue) {
    const CalcResult& r = Calc(GetParam().text);
    ASSERT_EQ(r.error, kOk) << GetParam().text;
    EXPECT_EQ(r.value, GetParam().value) << GetParam().text;
}

// The 80-bit values nearest to the exact powers, as mantissa * 2^e: bc in
// integer arithmetic (scale=0), m = (2 * p * 2^-e / q + 1) / 2 for the power
// p/q with e chosen so that 2^63 <= m < 2^64, or e = -16445 for a subnormal.
INSTANTIATE_TEST_SUITE_P(RangeEnds, ExactPowerTest,
                         ::testing::Values(ExactPower{"65000^1024", 0xe993729f6a4c04ffp16308L},
                                           ExactPower{"65535^1024", 0xfc07f367e644511fp16320L},
                                           ExactPower{"4294967295^512", 0xfffffe000001ff00p16320L},
                                           ExactPower{"(0-65535)^1023", -0xfc08ef70d5b526d4p16304L},
                                           ExactPower{"1e9^-547", 0x8dd3b94eb6e714f8p-16417L},
                                           // subnormal results
                                           ExactPower{"65535^-1024", 0x20810197adeab756p-16445L},
                                           ExactPower{"65536^-1024", 0x2000000000000000p-16445L},
                                           ExactPower{"(0-2)^(0-16445)", -0x1p-16445L},
                                           // (2^33 + 1)^2 * 2^-16480 is 2^31 + 1/2 + 2^-35 subnormal steps: just above
                                           // halfway, where rounding the leading half alone would go to the even 2^31
                                           ExactPower{"(8589934593*2^-8240)^2", 0x80000001p-16445L},
                                           // half the smallest subnormal rounds to the even 0, as before
                                           ExactPower{"2^-16446", 0.0L}));

TEST_F(PowerTest, RangeEndsListTheirDigits) {
    // The true values to 16 digits: bc's 65000^1024 and 1/65535^1024 at scale=4960.
    EXPECT_EQ(FormatNumber(Calc("65000^1024").value, 16), "2.650191167786499e+4928");
    EXPECT_EQ(FormatNumber(Calc("1e9^-547").value, 16), "1e-4923");
    EXPECT_EQ(FormatNumber(Calc("65535^-1024").value, 16), "8.537622426894704e-4933");
}

TEST_F(PowerTest, PowersBeyondTheRangeStillOverflow) {
    for (const char* text : {"2^16384", "65536^1024", "(0-65536)^1025", "4294967296^512", "1e4000^2", "(0-1e3000)^1001",
                             "(8589934593*2^-8240)^-2"}) {
        EXPECT_EQ(Calc(text).error, kFloatOverflow) << text;
    }
}

// The 80-bit values nearest to the true powers of the 80-bit arguments: mpmath
// at 300 bits, rounded to 64 (mp.workprec(64)), with the argument read as the
// program reads it.
INSTANTIATE_TEST_SUITE_P(
    RootPowers, ExactPowerTest,
    ::testing::Values(ExactPower{"2^0.25", 0x9837f0518db8a96fp-63L}, ExactPower{"3^1.5", 0xa646e17211cbfeb6p-61L},
                      ExactPower{"10^0.25", 0xe39ea8e2a2387188p-63L}, ExactPower{"0.035^1.5", 0xd68fc5186c449b88p-71L},
                      ExactPower{"1250^1.5", 0xaca22c7fbd771b14p-48L}, ExactPower{"7^0.25", 0xd033a928774f93c2p-63L},
                      ExactPower{"0.9999999^1.5", 0xfffffd7bc1428c87p-64L},
                      ExactPower{"123456789^0.25", 0xd2d189e2650decf6p-57L},
                      // beyond the square roots' range: the library's powl
                      ExactPower{"1e-3000^0.25", 0xbbe9fcac2d5896ddp-2555L},
                      ExactPower{"1e3000^1.5", 0xcc910e78664e5136p14885L}));

// x^0.5 is the correctly rounded square root, bit for bit, subnormals and the
// range ends included.
TEST_F(PowerTest, HalfPowerIsTheSquareRoot) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 2000; ++i) {
        const int e = static_cast<int>(rng() % 32800) - 16445;
        const long double x = std::ldexp(static_cast<long double>(rng() | 1ULL << 63), e - 63);
        if (x == 0 || std::isinf(x)) continue;
        SetErrorCode(kOk);
        const long double y = CheckedPower(x, 0.5L);
        const long double root = std::sqrt(x);
        ASSERT_EQ(std::memcmp(&y, &root, 10), 0) << static_cast<double>(x);
    }
}

// Where the true power is exact, on the midpoint between two 80-bit values or
// not, it is the 80-bit value nearest to it, ties to even: u^3 for x = u^2 and u
// for x = u^4, worked out in integers.
__extension__ typedef unsigned __int128 Wide;

TEST_F(PowerTest, ExactRootPowersRoundOnce) {
    std::mt19937_64 rng(11);
    const auto nearest = [](Wide v) {
        int shift = 0;
        while (v >> (64 + shift)) ++shift;
        const Wide unit = static_cast<Wide>(1) << shift;
        Wide q = v >> shift;
        const Wide rest = v & (unit - 1);
        if (shift && (rest > unit / 2 || (rest == unit / 2 && (q & 1)))) ++q;
        if (q >> 64) {
            q >>= 1;
            ++shift;
        }
        return std::ldexp(static_cast<long double>(static_cast<std::uint64_t>(q)), shift);
    };
    int midpoints = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::uint64_t u = (rng() >> 42) | 1;  // 22 bits: u^3 has up to 66
        const long double x = static_cast<long double>(u * u);
        const Wide cube = static_cast<Wide>(u * u) * u;
        if ((cube >> 64) && (cube & 1)) ++midpoints;
        SetErrorCode(kOk);
        EXPECT_EQ(CheckedPower(x, 1.5L), nearest(cube)) << u;
        const std::uint64_t w = (rng() >> 48) | 1;  // 16 bits: w^4 fits
        EXPECT_EQ(CheckedPower(static_cast<long double>(w * w * w * w), 0.25L), static_cast<long double>(w)) << w;
    }
    EXPECT_GT(midpoints, 100);  // the ties were met
}

}  // namespace
}  // namespace vorbex::testing
