// The table's grid: x listed as the decimals the bounds and step name.
#include "functiontools/table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/numberformat.h"

namespace vorbex::testing {
namespace {

// Parsing the text straight to long double keeps all 64 bits of the mantissa; a plain literal such
// as 0.1 would be rounded to double first and miss the 80-bit value.
long double Decimal(const char* text) { return strtold(text, nullptr); }

TEST(TableGridTest, DecimalStepsGiveTheDecimalsTheyName) {
    std::string fault;
    const auto grid = TableGrid::Make(Decimal("0"), Decimal("1"), Decimal("0.1"), fault);
    ASSERT_TRUE(grid) << fault;
    // Stops the test on a refused grid, since the lines below dereference it; the message then
    // carries the reason Make left in fault.
    ASSERT_EQ(grid->Rows(), 11);
    const char* expected[] = {"0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1"};
    for (int k = 0; k < 11; ++k) {
        // The nearest 80-bit values to the decimals, bit for bit.
        EXPECT_EQ(grid->X(k), Decimal(expected[k])) << k;
        EXPECT_EQ(FormatNumber(grid->X(k), 21), FormatNumber(Decimal(expected[k]), 21)) << k;
    }
}

// Rows are the whole steps that fit, plus one for the start: 0 to 0.25 by 0.1 fits two steps, so 3
// rows ending at 0.2, short of the bound. Equal bounds give one row whatever the step, even 0.
TEST(TableGridTest, TheEndIsARowWhenItIsOnTheGrid) {
    const struct {
        const char *from, *to, *step;
        long rows;
        const char* last;
    } cases[] = {
        {"-1", "1", "0.25", 9, "1"},
        {"1", "0", "-0.1", 11, "0"},
        {"0", "0.25", "0.1", 3, "0.2"},
        {"2.5", "2.5", "1", 1, "2.5"},
        {"2.5", "2.5", "0", 1, "2.5"},
        {"0.001", "0.01", "0.001", 10, "0.01"},
        // The step is 12.5 units in the last place of 1e20.
        {"1e20", "1.000000000000000001e20", "1e2", 2, "1.000000000000000001e20"},
        {"0", "1000000", "1.000001", 1000000, "999999.999999"},
        {"0", "999999", "1", 1000000, "999999"},
    };
    for (const auto& c : cases) {
        std::string fault;
        const auto grid = TableGrid::Make(Decimal(c.from), Decimal(c.to), Decimal(c.step), fault);
        ASSERT_TRUE(grid) << c.from << " " << c.to << " " << c.step << ": " << fault;
        EXPECT_EQ(grid->Rows(), c.rows) << c.from << " " << c.to << " " << c.step;
        // X counts from 0, so the last row is Rows() - 1, and it must equal the parsed decimal
        // exactly, with no tolerance.
        EXPECT_EQ(grid->X(grid->Rows() - 1), Decimal(c.last)) << c.from << " " << c.to << " " << c.step;
    }
}

// pi/10 names no short decimal: the last x still lands on pi, not an ulp off it.
TEST(TableGridTest, AnEndMissedByRoundingAloneIsTheEnd) {
    std::string fault;
    const long double pi = acosl(-1);
    const auto grid = TableGrid::Make(0, pi, pi / 10, fault);
    ASSERT_TRUE(grid) << fault;
    EXPECT_EQ(grid->Rows(), 11);
    EXPECT_EQ(grid->X(10), pi);
    // An inner row stays the plain multiple of the step; only the end is held to the bound itself.
    EXPECT_EQ(grid->X(5), 5 * (pi / 10));
}

// The limit counts rows, not steps: 0 to 1000000 by 1 needs 1000001 rows and is refused, while
// ending at 999999 fits. The last case asks for about 1e60 steps, more than a long can hold, and
// must still get the same answer.
TEST(TableGridTest, AGridThatCannotBeListedSaysWhy) {
    const struct {
        long double from, to, step;
        const char* fault;
    } cases[] = {
        {0, 1, 0, "the step must not be 0"},
        {0, 1, -0.5L, "the step goes away from the end"},
        {0, HUGE_VALL, 1, "the bounds and the step must be finite"},
        {0, 1, NAN, "the bounds and the step must be finite"},
        {0, 1000000, 1, "more than 1000000 rows"},
        {0, 1e30L, 1e-30L, "more than 1000000 rows"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // comparison.
        std::string fault;
        EXPECT_FALSE(TableGrid::Make(c.from, c.to, c.step, fault)) << c.fault;
        EXPECT_EQ(fault, c.fault);
    }
}

}  // namespace
}  // namespace vorbex::testing
