// The roots of a function of x: each sign change narrowed to the 80-bit root,
// touching roots, and no roots at poles, jumps, gaps or near-misses. The
// references come from mpmath at 40 digits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/builtins.h"
#include "engine/formula.h"
#include "functiontools/roots.h"
#include "support/function_fixture.h"

namespace vorbex::testing {
namespace {

long double Ref(const char* digits) { return std::strtold(digits, nullptr); }

using RootsTest = FunctionToolTest;

// f changes sign between the root and one of its 80-bit neighbours, or is 0 there.
::testing::AssertionResult IsEightyBitRoot(const FunctionOfX& f, long double r) {
    const Point at = f.At(r);
    if (at.Defined() && at.value == 0) return ::testing::AssertionSuccess();
    for (const long double n : {std::nextafterl(r, -HUGE_VALL), std::nextafterl(r, HUGE_VALL)}) {
        const Point p = f.At(n);
        if (at.Defined() && p.Defined() && (p.value == 0 || (p.value > 0) != (at.value > 0)))
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "no sign change beside " << static_cast<double>(r);
}

struct Case {
    const char* formula;
    long double from, to;
    std::vector<const char*> roots;  // mpmath, 40 digits
};

TEST_F(RootsTest, SmoothRootsAreTheEightyBitRootsWithinOneUnitOfTheSixteenthDigit) {
    const std::vector<Case> cases = {
        {"sin(x)",
         -10,
         10,
         {"-9.424777960769379715387930149838508652592", "-6.283185307179586476925286766559005768394",
          "-3.141592653589793238462643383279502884197", "0", "3.141592653589793238462643383279502884197",
          "6.283185307179586476925286766559005768394", "9.424777960769379715387930149838508652592"}},
        {"x^2-2", -2, 2, {"-1.41421356237309504880168872420969807857", "1.41421356237309504880168872420969807857"}},
        {"exp(x)-2", 0, 1, {"0.6931471805599453094172321214581765680755"}},
        {"x^3-2*x-5", 0, 3, {"2.094551481542326591482386540579302963857"}},
        {"cos(x)-x", 0, 1, {"0.7390851332151606416553120876738734040134"}},
        // Two roots 1e-4 apart inside one cell of the scan, found from the dip of |f| between them.
        {"(x-1)*(x-1.0001)", 0, 10, {"1", "1.0001"}},
        // The pole at pi/2 is no root.
        {"tan(x)", 0, 4, {"0", "3.141592653589793238462643383279502884197"}},
        {"ln(x)", -1, 2, {"1"}},
        {"1/x-2", -3, 3, {"0.5"}},
        // Sign changes 1e-15 either side of a pole at a sample, met on the way to the gap.
        {"1/(x-0.5)^2-1e30", 0, 1, {"0.499999999999999", "0.500000000000001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        const FunctionOfX f = Function(c.formula);
        const RootsResult r = FindRoots(f, c.from, c.to);
        ASSERT_EQ(r.roots.size(), c.roots.size()) << r.fault;
        EXPECT_TRUE(r.fault.empty());
        for (std::size_t i = 0; i < c.roots.size(); ++i) {
            const long double ref = Ref(c.roots[i]);
            EXPECT_LE(std::fabs(r.roots[i] - ref), 1e-16L * std::fabs(ref)) << c.roots[i];
            EXPECT_TRUE(IsEightyBitRoot(f, r.roots[i]));
        }
    }
}

TEST_F(RootsTest, ManyRootsAreListedAscendingEachOnce) {
    // 319 roots k*pi/10, 0.314 apart: the scan refines until it separates them.
    const FunctionOfX f = Function("sin(10*x)");
    const RootsResult r = FindRoots(f, 100, 0);
    ASSERT_EQ(r.roots.size(), 319u);
    for (std::size_t k = 0; k < r.roots.size(); ++k) {
        const long double ref = static_cast<long double>(k) * Ref("0.3141592653589793238462643383279502884197");
        EXPECT_LE(std::fabs(r.roots[k] - ref), 2e-16L * std::fmax(ref, 1)) << k;
    }
    EXPECT_LE(r.mostPerBracket, 60);
}

TEST_F(RootsTest, TheScanFollowsRootsThatCrowdTogether) {
    // 1/(k*pi) for k = 318 down to 1: 3e-6 apart at the left end, where the
    // first scan's cells are 2.4e-4 wide.
    const FunctionOfX f = Function("sin(1/x)");
    const RootsResult r = FindRoots(f, 0.001L, 1);
    ASSERT_EQ(r.roots.size(), 318u);
    const long double pi = Ref("3.141592653589793238462643383279502884197");
    for (std::size_t i = 0; i < r.roots.size(); ++i) {
        const long double ref = 1 / (static_cast<long double>(318 - i) * pi);
        EXPECT_LE(std::fabs(r.roots[i] - ref), 1e-16L * ref) << i;
    }
}

TEST_F(RootsTest, TouchingRootsAreFoundToThePrecisionTheirShapeAllows) {
    const struct {
        const char* formula;
        long double from, to, root, tolerance;
    } cases[] = {
        {"(x-2)^2", 0, 5, 2, 0},
        {"x^2-2*x+1", -3, 4, 1, 1e-9L},  // cancellation: a flat band of rounding noise around 1
        {"sin(x)^2", 3, 4, Ref("3.141592653589793238462643383279502884197"), 4e-9L},
        {"-(x-0.3)^4", 0, 1, 0.3L, 1e-4L},
        {"abs(x+1.5)", -4, 4, -1.5L, 0},
        {"x^4", -1, 1.5L, 0, 0},
        {"cos(x)+1", 0, 5, Ref("3.141592653589793238462643383279502884197"), 1e-9L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const RootsResult r = FindRoots(Function(c.formula), c.from, c.to);
        ASSERT_EQ(r.roots.size(), 1u) << r.fault;
        EXPECT_LE(std::fabs(r.roots[0] - c.root), c.tolerance);
    }
}

TEST_F(RootsTest, PolesJumpsNearMissesAndGapsGiveNoRoot) {
    const struct {
        const char* formula;
        long double from, to;
        const char* fault;
    } cases[] = {
        {"tan(x)", 1, 2, "no root in [1, 2]"},
        {"1/x", -1, 1, "no root in [-1, 1]"},
        {"1/x", -1, 2, "no root in [-1, 2]"},
        {"int(x)-2.5", 0, 5, "no root in [0, 5]"},
        {"int(x)-3+1e-10", 2, 3.5L, "no root in [2, 3.5]"},  // a jump from -1 to just above 0
        {"(x-2)^2+1e-6", 0, 5, "no root in [0, 5]"},
        {"x^2+1e-12", -1, 1, "no root in [-1, 1]"},
        {"ln(x)", -1, 0.5L, "no root in [-1, 0.5]"},
        {"1/sqrt(x)", -1, 1, "no root in [-1, 1]"},
        {"sqrt(x)+1e-10", -1, 1, "no root in [-1, 1]"},
        {"sqrt(x-5)", -1, 1, "no root in [-1, 1]"},
        {"x^2+1", -1000, 1000, "no root in [-1000, 1000]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const RootsResult r = FindRoots(Function(c.formula), c.from, c.to);
        EXPECT_TRUE(r.roots.empty()) << static_cast<double>(r.roots.empty() ? 0 : r.roots[0]);
        EXPECT_EQ(r.fault, c.fault);
    }
}

TEST_F(RootsTest, RootsAtTheEdgeOfAGapAreFound) {
    const struct {
        const char* formula;
        long double from, to;
        std::vector<long double> roots;
        long double tolerance;
    } cases[] = {
        {"sqrt(x)", -1, 1, {0}, 0},         // 0 is a sample
        {"sqrt(x)", -1, 2, {0}, 0},         // 0 lies inside a cell
        {"sqrt(x)-1", -4, 4, {1}, 1e-18L},  // a sign change right of the gap
        {"sqrt(x^2-2)",
         -3,
         3,
         {-Ref("1.41421356237309504880168872420969807857"), Ref("1.41421356237309504880168872420969807857")},
         4e-19L},
        {"acos(x)", 0, 3, {1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        const RootsResult r = FindRoots(Function(c.formula), c.from, c.to);
        ASSERT_EQ(r.roots.size(), c.roots.size()) << r.fault;
        for (std::size_t i = 0; i < c.roots.size(); ++i) EXPECT_LE(std::fabs(r.roots[i] - c.roots[i]), c.tolerance);
    }
}

TEST_F(RootsTest, DegreesPutTheRootsOfSineAtWholeHalfTurns) {
    SetAngleUnit(kDeg);
    const RootsResult r = FindRoots(Function("sin(x)"), 0, 360);
    SetAngleUnit(kRad);
    EXPECT_EQ(r.roots, (std::vector<long double>{0, 180, 360}));
}

TEST_F(RootsTest, EndsAndOnePointIntervals) {
    EXPECT_EQ(FindRoots(Function("x-3"), 3, 3).roots, std::vector<long double>{3});
    EXPECT_EQ(FindRoots(Function("x-3"), 2, 2).fault, "no root in [2, 2]");
    EXPECT_EQ(FindRoots(Function("x-3"), 3, 5).roots, std::vector<long double>{3});
    EXPECT_EQ(FindRoots(Function("x-3"), 1, 3).roots, std::vector<long double>{3});
    EXPECT_EQ(FindRoots(Function("x"), 0, HUGE_VALL).fault, "the bounds must be finite");
    // A plateau of zeros is one root, at its first sample.
    EXPECT_EQ(FindRoots(Function("int(x)"), 0.5L, 1.5L).roots.size(), 1u);
}

TEST_F(RootsTest, AStoredFunctionIsFoundByItsName) {
    DefineFunction("g", "x^2-9");
    const RootsResult r = FindRoots(Function("g"), -5, 5);
    EXPECT_EQ(r.roots, (std::vector<long double>{-3, 3}));
}

TEST_F(RootsTest, TheSessionIsUnchangedEvenWhereFFaults) {
    varTable.records[kFParam1].value = 7;
    varTable.records[kX].value = 5;
    ASSERT_EQ(Calc("1/0").error, kDivideByZero);
    report.errorCode = kDivideByZero;
    DefineFunction("deep", "deep(x)+1");  // every call ends in the call limit: a gap everywhere
    mainStatus.texts.clear();
    dialogStatus.texts.clear();
    for (const char* formula : {"sqrt(x)-0.5", "ln(x)", "1/x", "tan(x)", "deep"}) {
        SCOPED_TRACE(formula);
        const RootsResult r = FindRoots(Function(formula), -2, 2);
        if (std::string(formula) == "deep") {
            EXPECT_EQ(r.fault, "no root in [-2, 2]");
        }
        EXPECT_EQ(varTable.records[kFParam1].value, 7);
        EXPECT_EQ(varTable.records[kX].value, 5);
        EXPECT_EQ(report.errorCode, kDivideByZero);
        EXPECT_EQ(report.mainStatus, &mainStatus);
        EXPECT_TRUE(mainStatus.texts.empty());
        EXPECT_TRUE(dialogStatus.texts.empty());
    }
}

TEST_F(RootsTest, ALongFormulaOnAWideIntervalHasAllItsRootsWithinItsEvaluations) {
    // Near the longest formula the check allows, on 1,000 units; a python3
    // scan of it at 2,000,001 points finds 719 sign changes.
    const std::string formula =
        "sin(x)*cos(x/3)+0.1*sin(7*x)-0.05*cos(11*x)+0.02*x/(1+x^2)+0.01*sin(x^2/1000)+0.001*cos(x/5)-0.01";
    ASSERT_LE(formula.size(), static_cast<std::size_t>(kFormulaLimit));
    const FunctionOfX f = Function(formula);
    const RootsResult r = FindRoots(f, -500, 500);
    EXPECT_EQ(r.roots.size(), 719u);
    for (const long double root : r.roots) EXPECT_TRUE(IsEightyBitRoot(f, root));
    EXPECT_LE(r.evaluations, 200000);
    EXPECT_LE(r.mostPerBracket, 60);
}

}  // namespace
}  // namespace vorbex::testing
