// The integral: values against mpmath's at 40 digits, honest error estimates,
// singular ends, infinite bounds, and the faults of divergent, undefined and
// unreachable integrals.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "base/numberformat.h"
#include "engine/builtins.h"
#include "functiontools/integral.h"
#include "support/engine_fixture.h"

namespace vorbex::testing {
namespace {

class IntegralTest : public EngineTest {
protected:
    // This runs even when an ASSERT ends a test early, so a case in degrees cannot pass its unit
    // on to the next test.
    void TearDown() override {
        SetAngleUnit(kRad);
        EngineTest::TearDown();
    }

    // Bounds are read as expressions with infinity allowed, so the cases can say "2*pi" or "-inf"
    // in the way a user would type them.
    IntegralResult Run(const std::string& formula, const std::string& from, const std::string& to) {
        std::string fault;
        const auto f = FunctionOfX::Parse(formula, fault);
        const auto a = ReadArgument(from, true, fault);
        const auto b = ReadArgument(to, true, fault);
        // A fatal ASSERT cannot be used in a function that returns a value. The failure is
        // recorded here, and the next line returns a default result before anything empty is
        // dereferenced.
        EXPECT_TRUE(f && a && b) << formula << ": " << fault;
        if (!f || !a || !b) return {};
        return Integrate(*f, *a, *b);
    }
};

struct ValueCase {
    const char* formula;
    const char* from;
    const char* to;
    std::int32_t unit;
    const char* reference;  // mpmath at 40 digits (bench/integral_accuracy.py)
    long double relative;   // the largest estimate allowed, per unit of the reference (at least 1)
    long evaluations;       // the most allowed
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.formula << " on [" << c.from << ", " << c.to << "]"; }

class IntegralValueTest : public IntegralTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(IntegralValueTest, IsWithinItsHonestEstimateOfTheTrueValue) {
    const ValueCase& c = GetParam();
    // The unit must be set before Run, which evaluates both the bounds and the integrand.
    SetAngleUnit(c.unit);
    const IntegralResult r = Run(c.formula, c.from, c.to);
    ASSERT_TRUE(r.ok) << r.fault;
    const long double reference = std::strtold(c.reference, nullptr);
    // The scale never drops below 1, so the limit turns absolute for small results. For sin(x)
    // over a full turn the reference is 0, and the estimate may reach 4*2e-17 = 8e-17. For a
    // reference of 10 the factor 2e-17 allows 2e-16.
    const long double scale = std::fmax(std::fabs(reference), 1.0L);
    // This and the next check work as a pair. The estimate must cover the true error, and it must
    // also be small, since a huge estimate would cover anything.
    EXPECT_LE(std::fabs(r.value - reference), r.error) << "the estimate is below the true error";
    EXPECT_LE(r.error, c.relative * scale);
    // An estimate of 0 would claim an exact result, which rounding does not allow even where the
    // true value is a whole number.
    EXPECT_GT(r.error, 0);
    EXPECT_LE(r.evaluations, c.evaluations);
    EXPECT_GT(r.evaluations, 0);
}

constexpr long double kFull = 2e-17L;  // every listed digit and one more

// These are smooth on the whole interval, so few evaluations must do. sin(x)/x is the exception at
// x = 0, where the formula divides by zero although the curve itself has no break. The reversed
// exp(x) must give the first case's value with its sign turned.
INSTANTIATE_TEST_SUITE_P(
    Smooth, IntegralValueTest,
    ::testing::Values(
        ValueCase{"exp(x)", "0", "1", kRad, "1.718281828459045235360287471352662497757", kFull, 2000},
        ValueCase{"sin(x)", "0", "pi", kRad, "2", kFull, 2000},
        // Cancels to 0: the estimate goes by the integral of |f|, 4.
        ValueCase{"sin(x)", "0", "2*pi", kRad, "0", 4 * kFull, 2000},
        ValueCase{"1/(1+x^2)", "0", "1", kRad, "0.7853981633974483096156608458198757210493", kFull, 2000},
        ValueCase{"x^10", "0", "2", kRad, "186.1818181818181818181818181818181818182", kFull, 2000},
        ValueCase{"ln(x)", "1", "2", kRad, "0.386294361119890618834464242916353136151", kFull, 2000},
        ValueCase{"sin(x)/x", "-1", "2", kRad, "2.551496047169877863518073462021768598661", kFull, 2000},
        // f moves 500 times its size per unit of x at 10: the last bit of x counts.
        ValueCase{"sin(50*x)", "0", "10", kRad, "0.0376769854686295592433321080693727223381", 2e-16L, 8000},
        ValueCase{"exp(x)", "1", "0", kRad, "-1.718281828459045235360287471352662497757", kFull, 2000},
        // Far from 0 the last bit of x moves f: the estimate takes it in.
        ValueCase{"cos(x)", "1e6", "1e6+1", kRad, "0.9491409411854852131040441909937411666802", 1e-13L, 2000}));

// Integrating over x in degrees stretches the result by 180/pi: the 2 of a half turn becomes
// 114.59, and the 1 of a quarter turn becomes 57.30.
INSTANTIATE_TEST_SUITE_P(
    Degrees, IntegralValueTest,
    ::testing::Values(ValueCase{"sin(x)", "0", "180", kDeg, "114.5915590261646417535963096282103406648", kFull, 2000},
                      ValueCase{"cos(x)", "0", "90", kDeg, "57.29577951308232087679815481410517033241", kFull, 2000}));

// The bell curve is written with -(x^2) because the engine would read -x^2 as (-x)^2.
// exp(-x)/sqrt(x) is singular at 0 as well as unbounded to the right, so it is allowed ten times
// the evaluations of the others.
INSTANTIATE_TEST_SUITE_P(InfiniteBounds, IntegralValueTest,
                         ::testing::Values(ValueCase{"1/(1+x^2)", "-inf", "inf", kRad,
                                                     "3.141592653589793238462643383279502884197", kFull, 2000},
                                           ValueCase{"exp(-(x^2))", "-inf", "inf", kRad,
                                                     "1.772453850905516027298167483341145182798", kFull, 2000},
                                           ValueCase{"exp(-x)", "0", "inf", kRad, "1", kFull, 2000},
                                           ValueCase{"exp(-x)", "inf", "0", kRad, "-1", kFull, 2000},
                                           ValueCase{"exp(x)", "-inf", "0", kRad, "1", kFull, 2000},
                                           ValueCase{"1/x^2", "1", "inf", kRad, "1", kFull, 2000},
                                           ValueCase{"exp(-x)*cos(x)", "0", "inf", kRad, "0.5", kFull, 2000},
                                           ValueCase{"exp(-x)/sqrt(x)", "0", "inf", kRad,
                                                     "1.772453850905516027298167483341145182798", kFull, 20000}));

// Singular at an end that is never evaluated (f is undefined there), and
// at a point inside that a node hit.
INSTANTIATE_TEST_SUITE_P(
    SingularEnds, IntegralValueTest,
    ::testing::Values(
        ValueCase{"sqrt(x)", "0", "1", kRad, "0.6666666666666666666666666666666666666667", kFull, 5000},
        ValueCase{"ln(x)", "0", "1", kRad, "-1", kFull, 5000},
        ValueCase{"1/sqrt(x)", "0", "1", kRad, "2", kFull, 10000},
        ValueCase{"ln(x)*sqrt(x)", "0", "1", kRad, "-0.4444444444444444444444444444444444444444", kFull, 5000},
        ValueCase{"x^(-0.9)", "0", "1", kRad, "10", kFull, 50000},
        ValueCase{"1/sqrt(abs(x))", "-1", "1", kRad, "4", kFull, 20000},
        ValueCase{"sin(x-0.5)/(x-0.5)", "-1", "1", kRad, "1.817790949215186369532099554447978696455", kFull, 2000},
        // The 80-bit x comes no closer to a singular point other than 0 than
        // its last bit: about 10 digits.
        ValueCase{"1/sqrt(abs(x-0.5))", "-1", "1", kRad, "3.863703305156273146998972798915589470536", 1e-8L, 40000},
        // Bisected down to the last bits of x at the oscillating end.
        ValueCase{"x*sin(1/x)", "0", "1", kRad, "0.3785300171241613098817352756283519095343", 1e-8L, 100000},
        ValueCase{"1/sqrt(1-x^2)", "-1", "1", kRad, "3.141592653589793238462643383279502884197", 1e-8L, 20000}));

// These can be checked by hand. The kink at 0.3 gives 0.3^2/2+0.7^2/2 = 0.045+0.245 = 0.29. The
// steps of int(x) give 0+1+2+3*0.5 = 4.5. The jump at 1/3 gives 2/3-1/3 = 1/3.
INSTANTIATE_TEST_SUITE_P(KinksAndJumps, IntegralValueTest,
                         ::testing::Values(ValueCase{"abs(x-0.3)", "0", "1", kRad, "0.29", kFull, 5000},
                                           ValueCase{"int(x)", "0", "3.5", kRad, "4.5", kFull, 20000},
                                           ValueCase{"sign(x-1/3)", "0", "1", kRad,
                                                     "0.3333333333333333333333333333333333333333", kFull, 5000}));

struct FaultCase {
    const char* formula;
    const char* from;
    const char* to;
    const char* fault;  // the start of the message
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.formula << " on [" << c.from << ", " << c.to << "]"; }

class IntegralFaultTest : public IntegralTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(IntegralFaultTest, GivesNoNumberAndSaysWhy) {
    const FaultCase& c = GetParam();
    const IntegralResult r = Run(c.formula, c.from, c.to);
    EXPECT_FALSE(r.ok) << r.value << " +- " << r.error;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. It leaves the rest of a message free, such as the digits of a location or the engine's
    // own error text.
    EXPECT_EQ(r.fault.rfind(c.fault, 0), 0u) << r.fault;
}

// A wrong number would be easy to produce here. The halves of 1/x on -1 to 1 cancel to 0 by
// symmetry, yet the answer must be a divergence. cos(x) up to 1e6 passes through about 159,000
// periods and must be given up instead of being guessed.
INSTANTIATE_TEST_SUITE_P(
    Faults, IntegralFaultTest,
    ::testing::Values(FaultCase{"1/x", "-1", "1", "the integral diverges near x = 0"},
                      FaultCase{"1/x", "0", "1", "the integral diverges near x = 0"},
                      FaultCase{"1/x^2", "-1", "1", "the integral diverges"},
                      FaultCase{"1/x", "1", "inf", "the integral diverges near x = inf"},
                      FaultCase{"sin(x)", "0", "inf", "the integral diverges near x = inf"},
                      FaultCase{"exp(-x^2)", "0", "inf",
                                "the integral diverges: f grows without bound near x = "},  // (-x)^2
                      FaultCase{"tan(x)", "0", "3", "cannot integrate near x = 1.570796326794897"},
                      FaultCase{"ln(x)", "-1", "1", "f is undefined at x = -0.5: "},
                      FaultCase{"sqrt(x)", "-1", "1", "f is undefined at x = -0.5: "},
                      FaultCase{"sin(1/x)", "0", "1", "cannot reach an accurate value"},
                      FaultCase{"cos(x)", "0", "1e6", "cannot reach an accurate value"},
                      // Converges, but oscillates towards infinity too slowly to sum.
                      FaultCase{"sin(x)/x", "0", "inf", "the integral diverges, or converges too slowly"}));

// f is undefined at each end (ln of 0): one evaluation there would be a gap.
TEST_F(IntegralTest, NeverEvaluatesTheEnds) {
    // The term 0*ln(x) adds nothing to the value but leaves f undefined at the end, so the
    // reference stays 2/3 while a single evaluation there would spoil the result. The last case
    // does the same on an interval only 1e-300 wide.
    struct EndCase {
        const char* formula;
        const char* from;
        const char* to;
        const char* reference;  // mpmath, with 1e-300 as the engine rounds it
    };
    for (const EndCase& c : {EndCase{"sqrt(x)+0*ln(x)", "0", "1", "0.6666666666666666666666666666666666666667"},
                             EndCase{"sqrt(1-x)+0*ln(1-x)", "0", "1", "0.6666666666666666666666666666666666666667"},
                             EndCase{"ln(x)", "0", "1e-300", "-6.917755278982137051814275647359158695034e-298"}}) {
        const IntegralResult r = Run(c.formula, c.from, c.to);
        ASSERT_TRUE(r.ok) << c.formula << ": " << r.fault;
        // Only the estimate is used as the limit here, because this test is about avoiding the
        // ends and not about how many digits are reached.
        EXPECT_LE(std::fabs(r.value - std::strtold(c.reference, nullptr)), r.error) << c.formula;
    }
}

TEST_F(IntegralTest, EqualBoundsGiveZeroWithoutEvaluating) {
    // ln(x) has no value at -2, so an evaluation there would end in a fault. An exact 0 with no
    // error and no evaluations shows that equal bounds are settled first.
    const IntegralResult r = Run("ln(x)", "-2", "-2");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.value, 0);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.evaluations, 0);
}

TEST_F(IntegralTest, SwappedBoundsGiveTheNegative) {
    const IntegralResult forward = Run("x^3-2*x", "0.5", "2");
    const IntegralResult backward = Run("x^3-2*x", "2", "0.5");
    ASSERT_TRUE(forward.ok && backward.ok);
    // The comparison is exact and not within a tolerance, so swapping the bounds may change
    // nothing but the sign, and the estimate must match as well. The forward value is x^4/4-x^2
    // between the bounds, which is 0-(-0.234375) = 0.234375.
    EXPECT_EQ(backward.value, -forward.value);
    EXPECT_EQ(backward.error, forward.error);
}

TEST_F(IntegralTest, ABoundThatIsNotANumberIsAFault) {
    std::string fault;
    const auto f = FunctionOfX::Parse("x", fault);
    ASSERT_TRUE(f);
    // Run takes its bounds as text, so the value that is not a number is handed to Integrate
    // directly.
    const IntegralResult r = Integrate(*f, 0, std::nanl(""));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.fault, "a bound is not a number");
}

TEST_F(IntegralTest, IntegratesStoredFunctionsByName) {
    DefineFunction("g", "x*exp(x)");
    DefineFunction("h", "g(x)+1");
    // h calls g, so the integrand goes through two stored functions. The part x*exp(x) integrates
    // to 1 from 0 to 1 and the constant adds 1, which makes 2.
    const IntegralResult r = Run("h", "0", "1");
    ASSERT_TRUE(r.ok) << r.fault;
    EXPECT_LE(std::fabs(r.value - 2), r.error);
    EXPECT_LE(r.error, 4 * kFull);
}

TEST_F(IntegralTest, LeavesTheSessionAsItWas) {
    SetFunctionArgument(7.25L);
    PushResult(1.5L);
    PushResult(2.5L);
    PushResult(3.5L);
    // None of the formulas below would raise this code by itself, so both a reset and an
    // overwritten code would show.
    report.errorCode = kTooManyFunctions;
    // The values saved next follow this order, so index 0 is FParam1 and index 2 is X.
    const std::array<std::int32_t, 5> system = {kFParam1, kVParam1, kX, kY, kZ};
    std::array<long double, 5> before{};
    for (std::size_t i = 0; i < system.size(); ++i) before[i] = VariableValue(system[i]);
    // These two checks prove that the marks were really stored: the argument, and the last of the
    // three pushes in X. If all five were still 0, the comparisons below would show little.
    ASSERT_EQ(before[0], 7.25L);
    ASSERT_EQ(before[2], 3.5L);
    // A value, a gap and a divergence.
    for (const char* formula : {"exp(x)*x", "ln(x)", "1/x"}) {
        // The result is dropped, since only what the run leaves behind is of interest. The same
        // saved values serve all three formulas, so a change made by one would also show in the
        // next.
        Run(formula, "-1", "1");
        for (std::size_t i = 0; i < system.size(); ++i)
            EXPECT_EQ(VariableValue(system[i]), before[i]) << formula << ": " << VariableName(system[i]);
        EXPECT_EQ(report.errorCode, kTooManyFunctions) << formula;
        // Messages must reach the fixture's status line again after each run, including runs that
        // end in a fault.
        EXPECT_EQ(report.mainStatus, &mainStatus) << formula;
        EXPECT_TRUE(mainStatus.texts.empty()) << formula << ": " << mainStatus.Last();
        EXPECT_TRUE(dialogStatus.texts.empty()) << formula;
    }
}

}  // namespace
}  // namespace vorbex::testing
