// Number formatting as the user sees it, and independence from the user's locale.
#include <gtest/gtest.h>

#include <ostream>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "base/numberformat.h"
#include "session/calccommand.h"
#include "support/comma_locale.h"
#include "support/engine_fixture.h"

namespace vorbex::testing {
namespace {

// Checks that FormatNumber turns a long double into text much as %Lg does for a chosen number of
// significant digits, though negative zero comes out as plain 0. Tables of cases feed one
// parameterized test that tries both overloads, the string result and the caller's buffer. Random
// values are then compared with snprintf, and the last test repeats the work under a comma locale,
// through Calc and RunCalculation as well. The expected texts assume the 80-bit extended long
// double with its 64-bit mantissa.
struct FormatCase {
    long double value;
    int digits;
    const char* text;
};
// GoogleTest calls this to name a failing case. The double is for the message alone; comparisons
// keep the full value.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << static_cast<double>(c.value) << " digits " << c.digits; }

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, WritesLikePercentG) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatNumber(c.value, c.digits), c.text);
    char buf[kFormatBufferSize];
    const int n = FormatNumber(c.value, c.digits, buf);
    // Stops here when the lengths differ: a return of -1, cast to std::size_t below, would ask
    // std::string for an impossible size.
    ASSERT_EQ(n, static_cast<int>(std::strlen(c.text)));
    EXPECT_EQ(std::string(buf, static_cast<std::size_t>(n)), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    SixteenDigits, FormatNumberTest,
    ::testing::Values(FormatCase{5, 16, "5"}, FormatCase{100, 16, "100"}, FormatCase{0.125L, 16, "0.125"},
                      FormatCase{-2.5L, 16, "-2.5"}, FormatCase{1.0L / 3, 16, "0.3333333333333333"},
                      FormatCase{1.41421356237309504880L, 16, "1.414213562373095"}, FormatCase{1e20L, 16, "1e+20"},
                      FormatCase{0.00001L, 16, "1e-05"}, FormatCase{0.0001L, 16, "0.0001"},
                      FormatCase{123456789012345678.0L, 16, "1.234567890123457e+17"},
                      FormatCase{1e15L, 16, "1000000000000000"}, FormatCase{1e16L, 16, "1e+16"},
                      FormatCase{1e100L, 16, "1e+100"}, FormatCase{-1e-300L, 16, "-1e-300"},
                      FormatCase{0.1L, 16, "0.1"},
                      // The extended value itself is rounded, not its double.
                      FormatCase{1.00000000000000051L, 16, "1.000000000000001"}, FormatCase{73.4L, 16, "73.4"},
                      FormatCase{2.0L / 3, 16, "0.6666666666666667"}, FormatCase{1e23L, 16, "1e+23"},
                      FormatCase{9007199254740993.0L, 16, "9007199254740993"},
                      FormatCase{9999999999999999.5L, 16, "1e+16"}, FormatCase{DBL_MAX, 16, "1.797693134862316e+308"},
                      FormatCase{static_cast<long double>(DBL_MAX) + 0x1p969L, 16,
                                 "1.797693134862316e+308"},  // still rounds to the largest double
                      FormatCase{0.0L, 16, "0"}, FormatCase{-0.0L, 16, "0"}));
// With six digits 123456 has exponent 5 and stays plain, while 1234567 has exponent 6 and rounds
// to 1.23457e+06.
INSTANTIATE_TEST_SUITE_P(SixDigits, FormatNumberTest,
                         ::testing::Values(FormatCase{1.0L / 3, 6, "0.333333"}, FormatCase{123456, 6, "123456"},
                                           FormatCase{1234567, 6, "1.23457e+06"},
                                           FormatCase{999999.5L, 6, "1e+06"},  // the exponent after rounding decides
                                           FormatCase{-0.000012345L, 6, "-1.2345e-05"}, FormatCase{2.5L, 6, "2.5"},
                                           FormatCase{-0.0L, 6, "0"}));
// Up to 21 digits, enough to tell every extended value apart (Python's fractions
// of the exact binary values); more are taken as 21.
INSTANTIATE_TEST_SUITE_P(AllDigits, FormatNumberTest,
                         ::testing::Values(FormatCase{1.0L / 3, 20, "0.33333333333333333334"},
                                           FormatCase{2.0L / 3, 19, "0.6666666666666666667"},
                                           FormatCase{LDBL_MAX, 21, "1.18973149535723176502e+4932"},
                                           FormatCase{-LDBL_MIN, 21, "-3.36210314311209350626e-4932"},
                                           FormatCase{18446744073709551615.0L, 20, "18446744073709551615"},
                                           FormatCase{0xf.fffffffffffffffp-4L, 25, "0.999999999999999999946"}));
// Exact halves round to the even digit, as printf does.
INSTANTIATE_TEST_SUITE_P(Ties, FormatNumberTest,
                         ::testing::Values(FormatCase{0.125L, 2, "0.12"}, FormatCase{0.375L, 2, "0.38"},
                                           FormatCase{2.5L, 1, "2"}, FormatCase{9.5L, 1, "1e+01"},
                                           FormatCase{1125899906842624.5L, 16, "1125899906842624"},
                                           FormatCase{1125899906842625.5L, 16, "1125899906842626"}));

TEST(FormatNumberRangeTest, ValuesBeyondDoubleRangeAreListed) {
    char buf[kFormatBufferSize];
    EXPECT_EQ(FormatNumber(1e400L, 16), "1e+400");
    EXPECT_EQ(FormatNumber(-1e400L, 6), "-1e+400");
    EXPECT_EQ(FormatNumber(1e-400L, 16), "1e-400");
    EXPECT_EQ(FormatNumber(LDBL_MAX, 16), "1.189731495357232e+4932");
    EXPECT_EQ(FormatNumber(LDBL_TRUE_MIN, 16), "3.645199531882475e-4951");
    // Into a buffer, infinity and NaN give -1 instead of a length, so a caller must test for it
    // before using the result as a size. The string overload writes negative infinity as text.
    EXPECT_EQ(FormatNumber(INFINITY, 16, buf), -1);
    EXPECT_EQ(FormatNumber(NAN, 16, buf), -1);
    EXPECT_EQ(FormatNumber(-INFINITY, 16), "-inf");
}

// Random extended values of every magnitude against the C library's exact %Lg.
TEST(FormatNumberRangeTest, RandomValuesAgreeWithPrintf) {
    // The fixed seed makes a failure repeatable; adding or reordering draws changes the values
    // that follow.
    std::mt19937_64 random(20261222);
    char buf[kFormatBufferSize];
    char expected[64];
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t mantissa = random() | 0x8000000000000000ull;
        // Mostly within 1e-20..1e60, sometimes across the whole range.
        const int exponent =
            random() % 4 ? static_cast<int>(random() % 260) - 130 : static_cast<int>(random() % 32700) - 16400;
        // The mantissa lies in [2^63, 2^64), so taking 63 off the exponent puts the value in
        // [2^exponent, 2^(exponent+1)). A mantissa of exactly 2^63 with exponent 0 gives 1.
        long double value = std::ldexp(static_cast<long double>(mantissa), exponent - 63);
        if (random() % 2) value = -value;
        // printf keeps the sign of negative zero and FormatNumber doesn't; a non-finite value
        // would return -1, which the cast below can't take.
        if (!std::isfinite(value) || value == 0) continue;
        const int digits = 1 + static_cast<int>(random() % 21);
        std::snprintf(expected, sizeof expected, "%.*Lg", digits, value);
        const int n = FormatNumber(value, digits, buf);
        ASSERT_EQ(std::string(buf, static_cast<std::size_t>(n)), expected) << digits << " digits";
    }
}

// Switches to a German locale, where "," is the decimal point, and back to "C".
class CommaLocaleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Entered once the engine is set up. A failure here skips the test body, but GoogleTest
        // still runs TearDown, so Leave is called even when Enter has failed.
        ASSERT_TRUE(locale_.Enter());
    }
    void TearDown() override {
        locale_.Leave();
        EngineTest::TearDown();
    }
    CommaLocale locale_;
};

TEST_F(CommaLocaleTest, NumbersAreWrittenAndReadWithAPoint) {
    EXPECT_EQ(FormatNumber(2.5L, 16), "2.5");
    EXPECT_EQ(FormatNumber(-1.0L / 3, 6), "-0.333333");
    EXPECT_EQ(FormatNumber(1234567, 6), "1.23457e+06");
    EXPECT_EQ(FormatNumber(1234567.5L, 16), "1234567.5");
    // The C library's digits serve far from 1; its "," must not leak in.
    EXPECT_EQ(FormatNumber(-1.5e-300L, 16), "-1.5e-300");
    EXPECT_EQ(FormatNumber(2.25e4000L, 6), "2.25e+4000");
    EXPECT_EQ(Calc("1.234567890123456789012e-300").value, 1.234567890123456789012e-300L);
    EXPECT_EQ(Calc("2.5e400").value, 2.5e400L);
    const CalcResult& r = Calc("1.5*2+0.25");
    EXPECT_EQ(r.error, kOk);
    EXPECT_EQ(r.value, 3.25L);
    // In this locale strtold would read 1,5 as one and a half; here the comma must stay a fault.
    EXPECT_EQ(Calc("1,5").error, 26);
    std::string line;
    RunCalculation("w=0.5+1e3", 16, line);
    EXPECT_EQ(line, "w = 1000.5");
    // The fraction keeps its sign: -3.7 less -3 is -0.7. In double the difference would show as
    // -0.7000000000000002 at 16 digits; the extended error is too small to be seen.
    RunCalculation("tail(-3.7)", 16, line);
    EXPECT_EQ(line, "tail(-3.7) = -0.7");
}

}  // namespace
}  // namespace vorbex::testing
