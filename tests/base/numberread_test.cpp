// The number reader: where a number ends, its faults, and the value nearest
// to the decimal, checked against the C library's correctly rounded reader.
#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "base/numberread.h"

namespace vorbex::testing {
namespace {

// Checks ReadNumber, which reads a decimal at the start of a text and returns its value, its
// length and a status. A table fixes where numbers end and which shapes are faults. The other
// tests mostly demand the very value strtold gives, for powers of ten, random decimals and the
// limits of the quick paths. strtold follows the current locale, so these comparisons need a point
// as its decimal sign.
struct ReadCase {
    const char* text;
    std::size_t length;
    NumberStatus status;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class ReadNumberTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadNumberTest, EndsWhereTheNumberEnds) {
    const ReadCase& c = GetParam();
    const NumberRead r = ReadNumber(c.text);
    EXPECT_EQ(r.status, c.status);
    // For a fault the length in the table is only a filler and goes unchecked. What counts is that
    // the value is 0, for an overflow too, and not infinity.
    if (c.status == NumberStatus::kOk) {
        EXPECT_EQ(r.length, c.length);
    } else {
        EXPECT_EQ(r.value, 0);
    }
}

constexpr auto kOk = NumberStatus::kOk;
constexpr auto kIncorrect = NumberStatus::kIncorrect;
constexpr auto kOverflow = NumberStatus::kOverflow;

// An exponent may stand in brackets, and the closing one may be missing: 2e(-3)+1 ends after 6
// characters, 2e(5 after 4. A bracket that was not opened is left over, so 2e5) ends after 3.
// Empty brackets pass, yet 2e( is a fault. 99999e4928 is about 1e4933, above the largest extended
// value of about 1.19e4932, so the digits count towards overflow and not the exponent alone.
INSTANTIATE_TEST_SUITE_P(Shapes, ReadNumberTest,
                         ::testing::Values(ReadCase{"12+3", 2, kOk}, ReadCase{"5.", 2, kOk},
                                           ReadCase{"1.5e3*2", 5, kOk}, ReadCase{"2e(-3)+1", 6, kOk},
                                           ReadCase{"2e(5", 4, kOk}, ReadCase{"2e5)", 3, kOk}, ReadCase{"2e()", 4, kOk},
                                           ReadCase{"7x", 1, kOk}, ReadCase{"1e+3e", 4, kOk},
                                           ReadCase{"1.2.3", 0, kIncorrect}, ReadCase{"1..", 0, kIncorrect},
                                           ReadCase{"2e", 0, kIncorrect}, ReadCase{"2e+", 0, kIncorrect},
                                           ReadCase{"2e+)", 0, kIncorrect}, ReadCase{"2e3.5", 0, kIncorrect},
                                           ReadCase{"2e(", 0, kIncorrect}, ReadCase{"1e5000", 0, kOverflow},
                                           ReadCase{"99999e4928", 0, kOverflow}));

TEST(ReadNumberValueTest, ZeroAndTinyValues) {
    // A zero mantissa gives 0 instead of an overflow, even with an exponent too big for 32 bits.
    EXPECT_EQ(ReadNumber("0e99999999999").value, 0);
    EXPECT_EQ(ReadNumber("000.000").value, 0);
    EXPECT_EQ(ReadNumber("1e-99999").value, 0);
    // Too small is no fault: the value becomes 0 with kOk, unlike a number that is too large.
    EXPECT_EQ(ReadNumber("1e-99999").status, kOk);
    EXPECT_EQ(ReadNumber("3.6451995318824746e-4951").value, 0x1p-16445L);  // the smallest subnormal
}

TEST(ReadNumberValueTest, TenToTheIsTheLiteral) {
    // 10^27 is the last power of ten an extended value holds exactly: 5^27 is about 7.5e18 and
    // fits in 64 bits, 5^28 is about 3.7e19 and doesn't. 1e-4951 is under half the smallest
    // subnormal, about 3.6e-4951, so it rounds to 0.
    for (long long n : {-4951LL, -400LL, -28LL, -27LL, -1LL, 0LL, 1LL, 22LL, 27LL, 28LL, 400LL, 4932LL}) {
        const std::string literal = "1e" + std::to_string(n);
        EXPECT_EQ(TenToThe(n), std::strtold(literal.c_str(), nullptr)) << n;
    }
}

// Random decimals of every length and exponent form, against strtold on the
// same decimal in plain form.
TEST(ReadNumberValueTest, RandomDecimalsAreTheNearestValue) {
    std::mt19937_64 random(20261222);
    // The last form leaves its bracket open, which works because the exponent ends the text.
    const char* forms[] = {"e%d", "E%d", "e+%d", "e(%d)", "e(%d"};
    for (int i = 0; i < 100000; ++i) {
        const int intDigits = 1 + static_cast<int>(random() % 22);
        const int fracDigits = static_cast<int>(random() % 22);
        std::string mantissa;
        for (int d = 0; d < intDigits; ++d) mantissa += static_cast<char>('0' + random() % 10);
        if (fracDigits || random() % 2) mantissa += '.';
        for (int d = 0; d < fracDigits; ++d) mantissa += static_cast<char>('0' + random() % 10);
        // Mostly near the exact fast range, sometimes across the whole range.
        const int exponent =
            random() % 4 ? static_cast<int>(random() % 71) - 35 : static_cast<int>(random() % 9800) - 4900;
        char exponentText[32] = "";
        if (random() % 5) {
            std::snprintf(exponentText, sizeof exponentText, forms[random() % 5], exponent);
            // The form e+%d would turn -5 into e+-5, which is no number, so it is written again as
            // e-5.
            if (exponentText[1] == '+' && exponent < 0)
                std::snprintf(exponentText, sizeof exponentText, "e%d", exponent);
        }
        const std::string text = mantissa + exponentText;
        // strtold knows no bracketed exponents, so it gets a bare one; when none was written, the
        // exponent drawn is ignored and 0 is used.
        const std::string plain = mantissa + "e" + std::to_string(exponentText[0] ? exponent : 0);
        const NumberRead r = ReadNumber(text);
        const long double expected = std::strtold(plain.c_str(), nullptr);
        ASSERT_EQ(r.length, text.size()) << text;
        if (expected > 1.1e4932L) {
            ASSERT_EQ(r.status, kOverflow) << text;
        } else {
            ASSERT_EQ(r.status, kOk) << text;
            ASSERT_EQ(r.value, expected) << text;
        }
    }
}

// The short form the reader takes first: up to 19 digits, leading zeros
// included, a point anywhere or none, and no exponent; the character after it
// ends it.
TEST(ReadNumberValueTest, RandomShortDecimalsAreTheNearestValue) {
    std::mt19937_64 random(20270103);
    for (int i = 0; i < 200000; ++i) {
        // 20 digits is one more than the short form takes, so numbers just past its limit are
        // tried as well.
        const int count = 1 + static_cast<int>(random() % 20);
        // A 0 puts the point before the first digit, as in .5, which must be read too.
        const int point = static_cast<int>(random() % (count + 2)) - 1;  // -1: none; count: a trailing point
        const int zeros = random() % 3 ? 0 : static_cast<int>(random() % count);
        std::string text;
        for (int d = 0; d < count; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>(d < zeros ? '0' : '0' + random() % 10);
        }
        if (point == count) text += '.';
        const std::string plain = text;
        // None of these six characters can continue a number, so the reader must stop before it
        // without reporting a fault.
        text += "+*)^ x"[random() % 6];
        const NumberRead r = ReadNumber(text);
        ASSERT_EQ(r.status, kOk) << text;
        ASSERT_EQ(r.length, plain.size()) << text;
        ASSERT_EQ(r.value, std::strtold(plain.c_str(), nullptr)) << text;
    }
}

// The numbers of the console's benchmark lines, and their neighbours in form.
TEST(ReadNumberValueTest, BenchmarkNumbersAreTheNearestValue) {
    // 1234567890.123456789 has 19 digits, the most the short form takes; 1.5e3 has an exponent and
    // so falls outside it.
    for (const char* text : {"0.035",
                             "1250",
                             "2",
                             "3",
                             "4",
                             "17",
                             "5",
                             "2.5",
                             "8",
                             "6",
                             "0.25",
                             "1.5",
                             "144",
                             "10",
                             "1000",
                             "12",
                             "1.5e3",
                             "250",
                             "12.5",
                             "2.25",
                             "3.75",
                             "7.9",
                             "1",
                             "0.5",
                             "25",
                             "100",
                             "0.1",
                             "0.3",
                             "1234567890.123456789",
                             "0000000000000000000.1",
                             "9999999999999999999"}) {
        EXPECT_EQ(ReadNumber(text).value, std::strtold(text, nullptr)) << text;
        EXPECT_EQ(ReadNumber(text).length, std::strlen(text)) << text;
    }
}

// Fast-path boundaries: 19 significant digits and powers of ten up to 10^27.
TEST(ReadNumberValueTest, FastPathBoundaries) {
    // 19 digits fit in 64 bits, as 10^19 is less than 2^64, about 1.8e19. 9999999999999999999e27
    // sits on both limits. 18446744073709551617 is 2^64 + 1, halfway between the neighbours 2^64
    // and 2^64 + 2, and goes to the one with the even mantissa, 2^64.
    for (const char* text :
         {"9999999999999999999e27", "9999999999999999999e-27", "1234567890123456789e28", "12345678901234567891",
          "1234567890123456789.1", "0.00000000000000000000000000001", "100000000000000000000000000000000000000000",
          "73.4", "0.1", "1e23", "18446744073709551615", "18446744073709551617"}) {
        EXPECT_EQ(ReadNumber(text).value, std::strtold(text, nullptr)) << text;
    }
}

}  // namespace
}  // namespace vorbex::testing
