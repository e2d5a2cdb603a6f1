// Whole powers at the ends of the range: the exact 80-bit result, rounded once,
// where it fits, and the usual overflow where it does not.
#include <gtest/gtest.h>

#include <ostream>

#include "base/errors.h"
#include "base/numberformat.h"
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

}  // namespace
}  // namespace vorbex::testing
