// The local minima and maxima of a function of x inside an interval: smooth
// ones and kinks, none at the ends, at poles, at jumps or on flat stretches.
// The references come from mpmath at 40 digits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/builtins.h"
#include "functiontools/extrema.h"
#include "support/function_fixture.h"

namespace vorbex::testing {
namespace {

// References are kept as text and read as long double, since a plain literal would be cut to
// double precision. The text also serves as the label of a failed check.
long double Ref(const char* digits) { return std::strtold(digits, nullptr); }

using ExtremaTest = FunctionToolTest;

// Entries are compared with the results by position, so they must be listed in ascending x.
struct Expected {
    bool maximum;
    const char* x;  // mpmath, 40 digits
    const char* y;
};

// The interval may reach beyond the formula's domain: x*ln(x) has no value left of 0 and
// sqrt(1-x^2) none beyond 1 and -1, yet the extremum inside the domain must be found.
struct Case {
    const char* formula;
    long double from, to;
    std::vector<Expected> extrema;
};

TEST_F(ExtremaTest, EachExtremumHasItsXToAboutNineDigitsAndItsValueToEveryDigit) {
    const char* pi = "3.141592653589793238462643383279502884197";
    const std::vector<Case> cases = {
        {"sin(x)",
         0,
         10,
         {{true, "1.570796326794896619231321691639751442099", "1"},
          {false, "4.712388980384689857694965074919254326296", "-1"},
          {true, "7.853981633974483096156608458198757210493", "1"}}},
        {"x^3-3*x", -3, 3, {{true, "-1", "2"}, {false, "1", "-2"}}},
        {"x*exp(-x)", 0, 5, {{true, "1", "0.3678794411714423215955237701614608674458"}}},
        {"x*ln(x)",
         -1,
         1,
         {{false, "0.3678794411714423215955237701614608674458", "-0.3678794411714423215955237701614608674458"}}},
        {"sqrt(1-x^2)", -2, 2, {{true, "0", "1"}}},
        {"x^2", -1, 1, {{false, "0", "0"}}},
        {"cos(x)+x/10",
         -7,
         7,
         {{true, "-6.183017886018026680579763587106312449826", "0.3766856485048172866765034622905747601956"},
          {false, "-3.241760074751353034808166562732196202766", "-1.319163444581755258215296477274425625455"},
          {true, "0.1001674211615597963455231794526933185687", "1.005004179222775934369032138946475337035"},
          {false, "3.041425232428233442117120203826809565628", "-0.6908449138637966105227678006185250486153"},
          {true, "6.383352728341146273270809946011699086963", "1.633322709940734582061560815602375913874"}}},
        // A kink: no flat top, found all the same.
        {"abs(x-1)", 0, 3, {{false, "1", "0"}}},
        {"sin(x)^2", 3, 4, {{false, pi, "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const ExtremaResult r = FindExtrema(Function(c.formula), c.from, c.to);
        // The sizes must agree before the loop below, which uses one index for both lists. An
        // EXPECT here would let a short result be read past its end.
        ASSERT_EQ(r.extrema.size(), c.extrema.size()) << r.fault;
        for (std::size_t i = 0; i < c.extrema.size(); ++i) {
            const long double x = Ref(c.extrema[i].x), y = Ref(c.extrema[i].y);
            EXPECT_EQ(r.extrema[i].maximum, c.extrema[i].maximum) << i;
            // The tolerance is relative for large x but never under 1e-9, so an extremum at 0 does
            // not demand an exact hit. Nine digits are about what a smooth top allows: moving x by
            // 1e-9 changes f by roughly 1e-18, close to the last bits of a long double.
            EXPECT_LE(std::fabs(r.extrema[i].x - x), 1e-9L * std::fmax(std::fabs(x), 1)) << c.extrema[i].x;
            // The bound on x's error holds, and is no wider than the flat top makes it.
            EXPECT_LE(std::fabs(r.extrema[i].x - x), r.extrema[i].xError) << c.extrema[i].x;
            // Without this cap, a huge xError would satisfy the check before it and tell the user
            // nothing.
            EXPECT_LE(r.extrema[i].xError, 1e-8L * std::fmax(std::fabs(x), 1)) << c.extrema[i].x;
            // The value is far sharper than x because f is flat there. The floor of 1e-2 keeps the
            // tolerance at 1e-19 where the true value is 0, as for x^2 and abs(x-1).
            EXPECT_LE(std::fabs(r.extrema[i].y - y), 1e-17L * std::fmax(std::fabs(y), 1e-2L)) << c.extrema[i].y;
        }
    }
}

// An empty list must come with its reason, and that message repeats the interval as the user would
// write it, so the number formatting is checked too.
TEST_F(ExtremaTest, FlatStretchesPolesJumpsAndEndsAreNoExtrema) {
    const struct {
        const char* formula;
        long double from, to;
        const char* fault;
    } cases[] = {
        {"5", -1, 1, "no extremum in (-1, 1)"},
        {"sin(x)^2+cos(x)^2", 0, 100, "no extremum in (0, 100)"},  // 1 and its rounding
        {"x", -1, 1, "no extremum in (-1, 1)"},
        {"x^2", 0, 1, "no extremum in (0, 1)"},  // the minimum is at an end
        {"sin(x)", 0, 1.5707963L, "no extremum in (0, 1.5707963)"},
        {"1/x^2", -1, 2, "no extremum in (-1, 2)"},  // a pole
        {"-1/(x-1)^2", 0, 3, "no extremum in (0, 3)"},
        {"tan(x)", 0, 3, "no extremum in (0, 3)"},
        {"int(x)", -3, 3, "no extremum in (-3, 3)"},  // steps
        {"x-int(x)", 0.5L, 2.5L, "no extremum in (0.5, 2.5)"},
        {"ln(x)", -1, 1, "no extremum in (-1, 1)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const ExtremaResult r = FindExtrema(Function(c.formula), c.from, c.to);
        EXPECT_TRUE(r.extrema.empty()) << static_cast<double>(r.extrema.empty() ? 0 : r.extrema[0].x);
        EXPECT_EQ(r.fault, c.fault);
    }
    // Equal bounds leave nothing inside the open interval, so the ordinary message applies. An
    // infinite bound gets a message of its own.
    EXPECT_EQ(FindExtrema(Function("x^2"), 1, 1).fault, "no extremum in (1, 1)");
    EXPECT_EQ(FindExtrema(Function("x^2"), -HUGE_VALL, 1).fault, "the bounds must be finite");
}

TEST_F(ExtremaTest, DegreesPutTheExtremaOfSineAtQuarterTurns) {
    SetAngleUnit(kDeg);
    // The bounds are given in reverse, yet the results are expected in ascending order, 90 before
    // 270. The unit has to be set before this call because f is evaluated inside it.
    const ExtremaResult r = FindExtrema(Function("sin(x)"), 360, 0);
    // The unit goes back to radians before the first ASSERT, which would leave the test at once on
    // failure and skip a reset placed further down.
    SetAngleUnit(kRad);
    ASSERT_EQ(r.extrema.size(), 2u) << r.fault;
    EXPECT_TRUE(r.extrema[0].maximum);
    EXPECT_LE(std::fabs(r.extrema[0].x - 90), 1e-7L);
    EXPECT_EQ(r.extrema[0].y, 1);
    EXPECT_FALSE(r.extrema[1].maximum);
    // The allowance grows with x as in the first test: 1e-9 of 270 is 2.7e-7, and 1e-9 of 90 is
    // 9e-8.
    EXPECT_LE(std::fabs(r.extrema[1].x - 270), 3e-7L);
    EXPECT_EQ(r.extrema[1].y, -1);
}

TEST_F(ExtremaTest, ManyExtremaAreListedAscendingAndAlternating) {
    // Starting at -0.5 puts the maximum at 0 inside the interval, where it counts. At an end it
    // would not. 1000/pi is about 318.3, so k runs from 0 to 318, which makes 319 extrema.
    const ExtremaResult r = FindExtrema(Function("cos(x)"), -0.5L, 1000);
    // Maxima at 2k*pi, minima at (2k+1)*pi: k*pi for k = 0..318.
    ASSERT_EQ(r.extrema.size(), 319u);
    for (std::size_t k = 0; k < r.extrema.size(); ++k) {
        const long double ref = static_cast<long double>(k) * Ref("3.141592653589793238462643383279502884197");
        // Even k must be a maximum and odd k a minimum. One missed extremum would shift the rest
        // and fail both this check and the one on x.
        EXPECT_EQ(r.extrema[k].maximum, k % 2 == 0) << k;
        EXPECT_LE(std::fabs(r.extrema[k].x - ref), 1e-9L * std::fmax(ref, 1)) << k;
        EXPECT_EQ(std::fabs(r.extrema[k].y), 1) << k;
    }
}

// The slope 3x^2-3e-6 is zero at x = 0.001 and -0.001. At -0.001 the value is -1e-9+3e-9 = 2e-9,
// and at 0.001 it is the negative of that.
TEST_F(ExtremaTest, APairInsideOneCellOfTheFirstScanIsFound) {
    // Extrema at -0.001 and 0.001 where the first scan's cells are 0.49 wide:
    // the slope's dip between the samples calls for finer ones.
    const ExtremaResult r = FindExtrema(Function("x^3-3e-6*x"), -1000, 1000);
    ASSERT_EQ(r.extrema.size(), 2u) << r.fault;
    EXPECT_TRUE(r.extrema[0].maximum);
    // Here the tolerance is absolute, because the usual floor of 1e-9 would be loose for an x of
    // 0.001. 1e-12 is nine digits of it.
    EXPECT_LE(std::fabs(r.extrema[0].x + 0.001L), 1e-12L);
    EXPECT_LE(std::fabs(r.extrema[0].y - 2e-9L), 1e-25L);
    EXPECT_FALSE(r.extrema[1].maximum);
    EXPECT_LE(std::fabs(r.extrema[1].x - 0.001L), 1e-12L);
    EXPECT_LE(std::fabs(r.extrema[1].y + 2e-9L), 1e-25L);
}

// The exponent is written as 0-(...)^2 because the engine takes a leading minus before the power:
// -a^2 is (-a)^2, which would turn the peak into growth.
TEST_F(ExtremaTest, ANarrowPeakOverAStretchOfZerosIsFoundWithoutRefiningTheZeros) {
    // exp underflows to exactly 0 beyond |x| = 0.11: a flat stretch, no feature.
    const ExtremaResult r = FindExtrema(Function("exp(0-(x*1000)^2)"), -1, 1);
    ASSERT_EQ(r.extrema.size(), 1u) << r.fault;
    EXPECT_TRUE(r.extrema[0].maximum);
    EXPECT_LE(std::fabs(r.extrema[0].x), 1e-12L);
    EXPECT_EQ(r.extrema[0].y, 1);
    // The answer alone would not show wasted work on the zeros, so the count of evaluations is
    // limited as well.
    EXPECT_LE(r.evaluations, 20000);
}

TEST_F(ExtremaTest, ALongFormulaOnAWideIntervalHasAllItsExtrema) {
    // A python3 scan of it at 2,000,001 points finds 2,036 extrema, some in
    // pairs 0.006 apart.
    const std::string formula =
        "sin(x)*cos(x/3)+0.1*sin(7*x)-0.05*cos(11*x)+0.02*x/(1+x^2)+0.01*sin(x^2/1000)+0.001*cos(x/5)-0.01";
    const ExtremaResult r = FindExtrema(Function(formula), -500, 500);
    ASSERT_EQ(r.extrema.size(), 2036u);
    // Between two maxima of a smooth function lies a minimum, so two neighbours of the same kind
    // would mean that one was missed. The loop starts at 1 because it looks back at i-1.
    for (std::size_t i = 1; i < r.extrema.size(); ++i) EXPECT_NE(r.extrema[i].maximum, r.extrema[i - 1].maximum) << i;
    // This allows under a sixth of the points of the reference scan, so the pairs must be found by
    // refining where needed and not by a dense grid over the whole interval.
    EXPECT_LE(r.evaluations, 300000);
}

TEST_F(ExtremaTest, TheSessionIsUnchangedEvenWhereFFaults) {
    varTable.records[kFParam1].value = 7;
    varTable.records[kX].value = 5;
    // A failed request leaves a real error code in the report. With kOk there, a search that
    // wrongly reset the code would go unnoticed.
    ASSERT_EQ(Calc("ln(0-1)").error != kOk, true);
    const ErrorCode code = report.errorCode;
    // Both lists are emptied after the failed request, so any text found later must come from the
    // search.
    mainStatus.texts.clear();
    dialogStatus.texts.clear();
    // Each formula has a gap inside -2 to 2: a half line without values, a pole, and both sides
    // beyond 1 and -1. Only the side effects matter here, so the results are dropped.
    for (const char* formula : {"x*ln(x)", "1/x^2", "sqrt(1-x^2)"}) {
        SCOPED_TRACE(formula);
        FindExtrema(Function(formula), -2, 2);
        EXPECT_EQ(varTable.records[kFParam1].value, 7);
        EXPECT_EQ(varTable.records[kX].value, 5);
        EXPECT_EQ(report.errorCode, code);
        // The report must point at the fixture's own status line again, or later messages would go
        // elsewhere.
        EXPECT_EQ(report.mainStatus, &mainStatus);
        EXPECT_TRUE(mainStatus.texts.empty());
        EXPECT_TRUE(dialogStatus.texts.empty());
    }
}

}  // namespace
}  // namespace vorbex::testing
