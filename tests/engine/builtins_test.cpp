// Built-in functions: values per angle unit, domain codes, integer parts at
// full range, the 64 names and the constants. Expected texts are the true
// values (mpmath at 60 digits) rounded to 16 digits.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "base/errors.h"
#include "base/numberformat.h"
#include "engine/builtins.h"
#include "support/engine_fixture.h"

namespace vorbex::testing {
namespace {

class BuiltinTest : public EngineTest {
protected:
    // Turns an error into text such as "error 28", so a case that fails unexpectedly shows its
    // code in the comparison instead of a meaningless value.
    std::string Shown(const std::string& text) {
        const CalcResult& r = Calc(text);
        if (r.error != kOk) return "error " + std::to_string(r.error);
        return FormatNumber(r.value, 16);
    }
};

const char* UnitName(int unit) { return unit == kRad ? "Rad" : unit == kDeg ? "Deg" : "Grad"; }

struct UnitCase {
    int unit;
    const char* text;
    const char* shown;
};
// GoogleTest finds this overload through the argument's namespace and uses it to name the
// parameter in its reports; without it the struct would be printed as raw bytes.
void PrintTo(const UnitCase& c, std::ostream* os) { *os << '"' << c.text << "\" unit " << c.unit; }

// The fixture supplies Calc and the engine, the second base supplies GetParam. Both are needed for
// TEST_P.
class AngleUnitTest : public BuiltinTest, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(AngleUnitTest, Evaluates) {
    const UnitCase& c = GetParam();
    // The unit must be set before Shown evaluates the text, as it is read from the engine and not
    // passed along.
    engine.currentAngleUnit = c.unit;
    EXPECT_EQ(Shown(c.text), c.shown) << c.text << " in " << UnitName(c.unit);
}

// The large arcctg arguments guard the small results: pi/2 - atan(x) would lose nearly all digits,
// while the true value is about 1/799789063696584 = 1.2503e-15. For a negative argument the result
// lies just under pi, not just under 0.
INSTANTIATE_TEST_SUITE_P(
    Rad, AngleUnitTest,
    ::testing::Values(UnitCase{kRad, "sin(30)", "-0.9880316240928618"},
                      UnitCase{kRad, "cos(60)", "-0.9524129804151563"}, UnitCase{kRad, "tan(30)", "-6.405331196646276"},
                      UnitCase{kRad, "ctg(30)", "-0.1561199521616592"}, UnitCase{kRad, "sec(60)", "-1.049964690279736"},
                      UnitCase{kRad, "csc(30)", "-1.012113353070178"},
                      UnitCase{kRad, "asin(0.5)", "0.5235987755982989"},
                      UnitCase{kRad, "acos(0.5)", "1.047197551196598"}, UnitCase{kRad, "atan(1)", "0.7853981633974483"},
                      UnitCase{kRad, "arcctg(1)", "0.7853981633974483"},
                      UnitCase{kRad, "arcctg(1.5)", "0.5880026035475676"},
                      UnitCase{kRad, "arcctg(799789063696584)", "1.250329674899593e-15"},
                      UnitCase{kRad, "arcctg(-1e15)", "3.141592653589792"},
                      UnitCase{kRad, "acos(-1)", "3.141592653589793"}, UnitCase{kRad, "sinh(1)", "1.175201193643801"}));
// Large angles must be reduced by whole turns without loss: 1e15 leaves 280 when divided by 360,
// and sin 280 is -0.9848. arcctg runs from 0 to 180, so arcctg(-1) is 135 and not -45, and
// arcctg(-2) is 180-26.565 = 153.435.
INSTANTIATE_TEST_SUITE_P(
    Deg, AngleUnitTest,
    ::testing::Values(
        UnitCase{kDeg, "sin(30)", "0.5"}, UnitCase{kDeg, "cos(60)", "0.5"},
        UnitCase{kDeg, "tan(30)", "0.5773502691896258"}, UnitCase{kDeg, "tg(45)", "1"}, UnitCase{kDeg, "sin(180)", "0"},
        UnitCase{kDeg, "cos(90)", "0"}, UnitCase{kDeg, "sin(-720.5)", "-0.008726535498373935"},
        UnitCase{kDeg, "sin(1e15)", "-0.9848077530122081"}, UnitCase{kDeg, "tan(135)", "-1"},
        UnitCase{kDeg, "ctg(270)", "0"}, UnitCase{kDeg, "ctg(30)", "1.732050807568877"}, UnitCase{kDeg, "sec(60)", "2"},
        UnitCase{kDeg, "csc(30)", "2"}, UnitCase{kDeg, "sin(90)", "1"}, UnitCase{kDeg, "asin(1)", "90"},
        UnitCase{kDeg, "asin(0.5)", "30"}, UnitCase{kDeg, "acos(0.5)", "60"}, UnitCase{kDeg, "acos(-1)", "180"},
        UnitCase{kDeg, "atan(1)", "45"}, UnitCase{kDeg, "atg(-1)", "-45"}, UnitCase{kDeg, "arcctg(1)", "45"},
        UnitCase{kDeg, "arcctg(0)", "90"}, UnitCase{kDeg, "arcctg(-1)", "135"},
        UnitCase{kDeg, "arcctg(-2)", "153.434948822922"},
        UnitCase{kDeg, "arcctg(754822831280499)", "7.590626189179311e-14"},
        UnitCase{kDeg, "cos(100)", "-0.1736481776669303"}, UnitCase{kDeg, "sinh(1)", "1.175201193643801"}));
// A full turn is 400 here and a right angle 100. So sin(-300) equals sin(100) = 1, and 30 grad are
// 27 degrees, whose tangent is 0.5095.
INSTANTIATE_TEST_SUITE_P(
    Grad, AngleUnitTest,
    ::testing::Values(UnitCase{kGrad, "sin(30)", "0.4539904997395468"},
                      UnitCase{kGrad, "cos(60)", "0.5877852522924731"},
                      UnitCase{kGrad, "tan(30)", "0.5095254494944288"}, UnitCase{kGrad, "ctg(30)", "1.962610505505151"},
                      UnitCase{kGrad, "sec(60)", "1.70130161670408"}, UnitCase{kGrad, "csc(30)", "2.202689264585267"},
                      UnitCase{kGrad, "asin(1)", "100"}, UnitCase{kGrad, "acos(-1)", "200"},
                      UnitCase{kGrad, "asin(0.5)", "33.33333333333333"}, UnitCase{kGrad, "atan(1)", "50"},
                      UnitCase{kGrad, "arcctg(1)", "50"}, UnitCase{kGrad, "cos(100)", "0"},
                      UnitCase{kGrad, "sin(-300)", "1"}, UnitCase{kGrad, "sinh(1)", "1.175201193643801"}));

// The values are compared bit for bit with the one found in Rad, not within a tolerance: a unit
// that entered the calculation at all, even as a factor that cancels, could change the last bit.
TEST_F(BuiltinTest, UnitOnlyAffectsTrigonometry) {
    for (const char* text :
         {"sinh(1)", "cosh(1)", "tanh(0.5)", "ctgh(1)", "arcsh(1)", "ath(0.5)", "ln(2)", "exp(1)", "sqrt(2)", "pi"}) {
        engine.currentAngleUnit = kRad;
        const long double rad = Calc(text).value;
        for (int unit : {kDeg, kGrad}) {
            engine.currentAngleUnit = unit;
            EXPECT_EQ(Calc(text).value, rad) << text << " in " << UnitName(unit);
        }
    }
}

// The reciprocal functions sec and csc report kDivideByZero at their poles, tan and ctg report
// kFloatDivideByZero. The two must not be merged. For these codes to appear at all, the sine or
// cosine at a quarter turn has to be exactly 0, not a tiny remainder of a rounded pi.
TEST_F(BuiltinTest, QuarterTurnsAreExactInDegAndGrad) {
    struct Row {
        int unit;
        const char* text;
        ErrorCode code;
    };
    const Row rows[] = {
        {kDeg, "sec(90)", kDivideByZero},        {kDeg, "csc(180)", kDivideByZero},
        {kDeg, "csc(-360)", kDivideByZero},      {kGrad, "sec(300)", kDivideByZero},
        {kDeg, "tan(90)", kFloatDivideByZero},   {kDeg, "tan(-270)", kFloatDivideByZero},
        {kDeg, "ctg(180)", kFloatDivideByZero},  {kGrad, "ctg(200)", kFloatDivideByZero},
        {kGrad, "tan(100)", kFloatDivideByZero}, {kDeg, "sec(1e20)", kOk},  // 1e20 is 280 mod 360
    };
    for (const Row& row : rows) {
        engine.currentAngleUnit = row.unit;
        EXPECT_EQ(Calc(row.text).error, row.code) << row.text << " in " << UnitName(row.unit);
    }
    engine.currentAngleUnit = kDeg;
    // The results must equal 0 exactly. 1e20 leaves 280 when divided by 360, so 80 more complete a
    // turn; extended numbers near 1e20 are 8 apart, so adding 80 is itself exact. 810 is two turns
    // and 90.
    for (const char* text : {"cos(90)", "cos(-90)", "sin(180)", "sin(1e20+80)", "cos(810)", "ctg(90)"}) {
        const CalcResult& r = Calc(text);
        ASSERT_EQ(r.error, kOk) << text;
        EXPECT_EQ(r.value, 0) << text;
    }
    // Compared with the exact long double, which is stricter than the 16 digits checked for the
    // same text in the Deg suite.
    EXPECT_EQ(Calc("sin(30)").value, 0.5L);
    EXPECT_EQ(Calc("tan(-45)").value, -1);
    engine.currentAngleUnit = kRad;
    EXPECT_NE(Calc("sin(pi)").value, 0);  // Rad keeps the library's value at the rounded pi
}

struct ValueCase {
    const char* text;
    const char* shown;
};
void PrintTo(const ValueCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// Unlike the angle cases, these never set a unit, so expressions whose value depends on it do not
// belong here.
class ValueTest : public BuiltinTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueTest, Evaluates) { EXPECT_EQ(Shown(GetParam().text), GetParam().shown) << GetParam().text; }

// acth(2) and ath(0.5) must agree, since one takes the reciprocal of the other's argument. sh(0),
// ch(0) and acosh(1) pin the exact values 0, 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Hyperbolic, ValueTest,
    ::testing::Values(ValueCase{"sinh(1)", "1.175201193643801"}, ValueCase{"sh(0)", "0"},
                      ValueCase{"cosh(1)", "1.543080634815244"}, ValueCase{"ch(0)", "1"},
                      ValueCase{"tanh(0.5)", "0.4621171572600098"}, ValueCase{"ctgh(1)", "1.313035285499331"},
                      ValueCase{"arcsh(1)", "0.881373587019543"}, ValueCase{"asinh(-2)", "-1.44363547517881"},
                      ValueCase{"arcch(2)", "1.316957896924817"}, ValueCase{"acosh(1)", "0"},
                      ValueCase{"ath(0.5)", "0.5493061443340548"}, ValueCase{"ath(-0.5)", "-0.5493061443340548"},
                      ValueCase{"acth(2)", "0.5493061443340548"}));
// fact(171) is beyond the range of a double, which ends near 1.8e308, so it shows that the whole
// path is in extended precision. 1754 is the last argument that fits: one more factor gives about
// 3.5e4933, past the extended limit of about 1.19e4932.
INSTANTIATE_TEST_SUITE_P(Factorial, ValueTest,
                         ::testing::Values(ValueCase{"fact(0)", "1"}, ValueCase{"fact(1)", "1"},
                                           ValueCase{"fact(5)", "120"}, ValueCase{"fac(10)", "3628800"},
                                           ValueCase{"fact(20)", "2.43290200817664e+18"},
                                           ValueCase{"fact(25)", "1.551121004333099e+25"},
                                           ValueCase{"fact(100)", "9.332621544394415e+157"},
                                           ValueCase{"fact(170)", "7.257415615307999e+306"},
                                           ValueCase{"fact(171)", "1.241018070217668e+309"},
                                           ValueCase{"fact(1754)", "1.97926189010501e+4930"}));
// int cuts toward zero and tail keeps the sign, so -3.7 splits into -3 and -0.7, while floor goes
// down to -4. The values around 2147483647 and far above it would go wrong if the integer part
// passed through a 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    IntegerParts, ValueTest,
    ::testing::Values(ValueCase{"int(-3.7)", "-3"}, ValueCase{"int(3.7)", "3"}, ValueCase{"tail(-3.7)", "-0.7"},
                      ValueCase{"tail(2.25)", "0.25"}, ValueCase{"int(2147483647)", "2147483647"},
                      ValueCase{"int(2147483648)", "2147483648"}, ValueCase{"int(-3000000000.9)", "-3000000000"},
                      ValueCase{"int(1.5e20)", "1.5e+20"}, ValueCase{"int(-1.5e20)", "-1.5e+20"},
                      ValueCase{"int(1e4000)", "1e+4000"}, ValueCase{"tail(3000000000.5)", "0.5"},
                      ValueCase{"tail(-5000000000.25)", "-0.25"}, ValueCase{"tail(1e30)", "0"},
                      ValueCase{"ceil(-3.7)", "-3"}, ValueCase{"ceil(3.2)", "4"}, ValueCase{"floor(-3.7)", "-4"},
                      ValueCase{"floor(3.7)", "3"}, ValueCase{"ceil(1e20)", "1e+20"}));
// posit counts 0 as positive and even counts 0 as even, but a number with a fraction is never
// even: even(2.5) is 0. The pair 5000000000 and 5000000001 checks the parity beyond 32 bits, where
// a clamped value could not tell them apart.
INSTANTIATE_TEST_SUITE_P(
    SignsAndParity, ValueTest,
    ::testing::Values(ValueCase{"sign(0)", "0"}, ValueCase{"sign(-2)", "-1"}, ValueCase{"sign(0.1)", "1"},
                      ValueCase{"posit(0)", "1"}, ValueCase{"posit(-0.1)", "0"}, ValueCase{"posit(5)", "1"},
                      ValueCase{"even(4)", "1"}, ValueCase{"even(-4)", "1"}, ValueCase{"even(3)", "0"},
                      ValueCase{"even(0)", "1"}, ValueCase{"even(2.5)", "0"}, ValueCase{"even(1e10)", "1"},
                      ValueCase{"even(5000000000)", "1"}, ValueCase{"even(5000000001)", "0"},
                      ValueCase{"even(1e30)", "1"}, ValueCase{"abs(-2.5)", "2.5"}, ValueCase{"abs(3)", "3"}));
// pow10 drops the fraction of its argument toward zero: 2.9 gives 10^2 = 100 and -2.9 gives 10^-2
// = 0.01. Too small a result is plainly 0, as for -5000, whereas too large a one is an error,
// listed among the domain codes.
INSTANTIATE_TEST_SUITE_P(PowersAndLogs, ValueTest,
                         ::testing::Values(ValueCase{"pow10(2.9)", "100"}, ValueCase{"pow10(-1)", "0.1"},
                                           ValueCase{"pow10(-2.9)", "0.01"}, ValueCase{"pow10(400)/pow10(399)", "10"},
                                           ValueCase{"pow10(23)", "1e+23"}, ValueCase{"pow10(-28.5)", "1e-28"},
                                           ValueCase{"pow10(400)", "1e+400"}, ValueCase{"pow10(-5000)", "0"},
                                           ValueCase{"exp(1)", "2.718281828459045"},
                                           ValueCase{"exp(-1)", "0.3678794411714423"},
                                           ValueCase{"ln(10)", "2.302585092994046"}, ValueCase{"lg(1000)", "3"},
                                           ValueCase{"log(0.01)", "-2"}, ValueCase{"lg(2)", "0.3010299956639812"},
                                           ValueCase{"sqr(-3)", "9"}, ValueCase{"sqrt(2)", "1.414213562373095"},
                                           ValueCase{"sqrt(0)", "0"}, ValueCase{"Sqrt(4)", "2"},
                                           ValueCase{"recip(4)", "0.25"}, ValueCase{"recip(-0.5)", "-2"}));

// Near +-1 the argument's last bits decide the digits. The true values for the
// 80-bit arguments, written out exactly, by bc -l at scale=90
// (l((x+1)/(x-1))/2), rounded to 16 digits.
INSTANTIATE_TEST_SUITE_P(ArcCothNearOne, ValueTest,
                         ::testing::Values(ValueCase{"acth(1.0000001)", "8.405621440759391"},
                                           ValueCase{"acth(-1.000000001)", "-10.70820650899531"},
                                           ValueCase{"acth(1+2^-63)", "22.18070977791825"},
                                           ValueCase{"acth(-1-2^-40)", "-14.20951720147911"},
                                           ValueCase{"acth(1+3*2^-33)", "11.23419592527233"},
                                           ValueCase{"acth(1+2^-10)", "3.81255357411945"},
                                           ValueCase{"acth(1.00001)", "6.103038822758836"},
                                           ValueCase{"acth(-1.0000099)", "-6.108063965685714"},
                                           ValueCase{"acth(1.9999)", "0.5493394798897709"},
                                           ValueCase{"acth(-1.5)", "-0.8047189562170502"},
                                           ValueCase{"acth(1e10)", "1e-10"}));

struct DomainCase {
    const char* text;
    ErrorCode code;
};
void PrintTo(const DomainCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class DomainTest : public BuiltinTest, public ::testing::WithParamInterface<DomainCase> {};

// Running through the three units shows that the code depends on the argument alone, and that no
// conversion of the angle comes between the argument and its check.
TEST_P(DomainTest, FailsWithItsCodeInEveryUnit) {
    for (int unit : {kRad, kDeg, kGrad}) {
        engine.currentAngleUnit = unit;
        const CalcResult& r = Calc(GetParam().text);
        EXPECT_EQ(r.error, GetParam().code) << GetParam().text << " in " << UnitName(unit);
    }
}

// The order of the checks matters where two apply: fact(-2.5) is both negative and fractional and
// reports 30, while fact(2.5) reports 31. 4294967298 is 2^32+2; cut to 32 bits it would become 2
// and pow10 would quietly return 100. A negative base with a fractional power is refused with 45,
// even for (0-8)^(1/3).
INSTANTIATE_TEST_SUITE_P(
    Codes, DomainTest,
    ::testing::Values(DomainCase{"asin(1.5)", 28}, DomainCase{"arcsin(-1.0001)", 28}, DomainCase{"acos(-1.5)", 28},
                      DomainCase{"arccos(2)", 28}, DomainCase{"ctg(0)", 29}, DomainCase{"cat(0)", 29},
                      DomainCase{"csc(0)", 7}, DomainCase{"fact(-1)", 30},
                      DomainCase{"fact(-2.5)", 30},  // the sign is tested first
                      DomainCase{"fac(-1)", 30}, DomainCase{"fact(2.5)", 31}, DomainCase{"fact(3000000000.5)", 31},
                      DomainCase{"fact(1755)", 43}, DomainCase{"fact(3000000000)", 43}, DomainCase{"ln(0)", 32},
                      DomainCase{"ln(-1)", 32}, DomainCase{"lg(0)", 32}, DomainCase{"log(-5)", 32},
                      DomainCase{"sqrt(-1)", 33}, DomainCase{"sqrt(-0.0001)", 33}, DomainCase{"recip(0)", 34},
                      DomainCase{"acosh(0.5)", 40}, DomainCase{"arcch(-2)", 40}, DomainCase{"ath(1)", 41},
                      DomainCase{"ath(-1)", 41}, DomainCase{"arctgh(2)", 41}, DomainCase{"acth(1)", 42},
                      DomainCase{"acth(-1)", 42}, DomainCase{"acth(0.5)", 42}, DomainCase{"acth(0)", 42},
                      DomainCase{"pow10(4933)", 43}, DomainCase{"pow10(4294967298)", 43}, DomainCase{"ctgh(0)", 44},
                      DomainCase{"0^(0-1)", 44}, DomainCase{"(0-8)^(1/3)", 45}, DomainCase{"1e4000^2", 43}));

// The counterpart of the codes above: arguments on the edge that belongs to the domain, such as
// asin(1), and just inside the edge that does not, such as ath(0.9999). A check written with the
// wrong comparison fails here or there.
TEST_F(BuiltinTest, DomainBoundariesAreAccepted) {
    engine.currentAngleUnit = kDeg;
    for (const char* text : {"asin(1)", "asin(-1)", "acos(1)", "acosh(1)", "sqrt(0)", "fact(0)", "ath(0.9999)",
                             "acth(1.0001)", "acth(-1.0001)", "ctg(0.0001)"}) {
        EXPECT_EQ(Calc(text).error, kOk) << text;
    }
}

// The factorial is one limb up to 20! and many beyond; both sides of the seam,
// as the nearest extended values to the exact integers (Python's integers).
TEST_F(BuiltinTest, FactorialsAreTheNearestExtendedValues) {
    struct Row {
        const char* text;
        long double value;
    };
    // The hexadecimal constants give the bits directly, so reading a decimal text plays no part.
    // Up to 22! the integer fits a 64-bit significand exactly. 26! has 89 bits with 23 trailing
    // zeros, which leaves 66 significant bits, two too many, so it tests the rounding as well.
    for (const Row& row : {Row{"fact(19)", 121645100408832000.0L}, Row{"fact(20)", 0x21c3677c82b40000p0L},
                           Row{"fact(21)", 0xb141df4dae310000p2L}, Row{"fact(22)", 0xf3ba930acf836000p6L},
                           Row{"fact(26)", 0xa6cc24f51bf75649p25L}}) {
        const CalcResult& r = Calc(row.text);
        EXPECT_EQ(r.error, kOk) << row.text;
        // Equality without tolerance: a product built by multiplying rounded numbers may be one
        // unit off in the last place, and that must fail.
        EXPECT_EQ(r.value, row.value) << row.text;
    }
}

TEST_F(BuiltinTest, SqrtAndPowersAreExtended) {
    // 19 digits of the true values (bc -l, scale=40).
    EXPECT_EQ(FormatNumber(Calc("sqrt(2)").value, 19), "1.414213562373095049");
    EXPECT_EQ(FormatNumber(Calc("2^0.5").value, 19), "1.414213562373095049");
    // 1e-400 and the 1e400 below lie outside the range of a double, though their roots lie well
    // inside it. Passing the argument through a double would give 0 or infinity.
    EXPECT_EQ(FormatNumber(Calc("sqrt(1e-400)").value, 19), "1e-200");
    EXPECT_EQ(FormatNumber(Calc("1e400^0.5").value, 19), "1e+200");
    // 3^40 is 12157665459056928801, below 2^64 and so exact in extended precision. It has 20
    // digits; at 19 the last one is rounded away and the zero before it is not shown.
    EXPECT_EQ(FormatNumber(Calc("3^40").value, 19), "1.21576654590569288e+19");
}

// The nearest extended values to the true constants: the reference digits
// (bc -l, scale=45) read by the C library's correctly rounded reader.
TEST_F(BuiltinTest, ConstantsAndFactorsAreTheNearestExtendedValues) {
    const auto nearest = [](const char* digits) { return std::strtold(digits, nullptr); };
    EXPECT_EQ(kPi, nearest("3.141592653589793238462643383279502884197169396"));
    EXPECT_EQ(kE, nearest("2.718281828459045235360287471352662497757247093"));
    EXPECT_EQ(kDegToRad, nearest("0.017453292519943295769236907684886127134428718"));
    EXPECT_EQ(kGradToRad, nearest("0.015707963267948966192313216916397514420985846"));
    EXPECT_EQ(kRadToDeg, nearest("57.295779513082320876798154814105170332405472528"));
    EXPECT_EQ(kRadToGrad, nearest("63.661977236758134307553505349005744813783858364"));
    // In Rad both conversions hand the value back unchanged, so no rounding can creep in.
    engine.currentAngleUnit = kRad;
    EXPECT_EQ(ToRadians(1.25L), 1.25L);
    EXPECT_EQ(FromRadians(1.25L), 1.25L);
    engine.currentAngleUnit = kDeg;
    // Converting 1 must give the factor itself. Dividing by the opposite factor instead could
    // differ in the last bit.
    EXPECT_EQ(FromRadians(1), kRadToDeg);
    engine.currentAngleUnit = kGrad;
    EXPECT_EQ(FromRadians(1), kRadToGrad);
    // 3 is none of the three units. Both conversions then return 0, not the value unconverted.
    engine.currentAngleUnit = 3;
    EXPECT_EQ(ToRadians(1), 0);
    EXPECT_EQ(FromRadians(1), 0);
}

struct NameId {
    const char* name;
    int id;
};

// Written out separately from kBuiltinNames so that the two tables check each other; a new name
// has to be entered in both, and the size and the count below changed with it. Aliases share an
// id, as tan and tg share 3, and the ids have gaps, such as 19.
constexpr NameId kNames[64] = {
    {"sin", 1},      {"cos", 2},      {"tan", 3},    {"tg", 3},       {"ctg", 4},    {"cat", 4},    {"asin", 5},
    {"arcsin", 5},   {"acos", 6},     {"arccos", 6}, {"atg", 7},      {"arctan", 7}, {"atan", 7},   {"arctg", 7},
    {"arcctg", 8},   {"actg", 8},     {"arccat", 8}, {"acat", 8},     {"sinh", 9},   {"sh", 9},     {"cosh", 10},
    {"ch", 10},      {"tanh", 11},    {"th", 11},    {"tgh", 11},     {"ctgh", 12},  {"cath", 12},  {"cth", 12},
    {"sec", 13},     {"csc", 14},     {"arcsh", 15}, {"arcsinh", 15}, {"ash", 15},   {"asinh", 15}, {"arcch", 16},
    {"arccosh", 16}, {"ach", 16},     {"acosh", 16}, {"arctgh", 17},  {"arcth", 17}, {"atgh", 17},  {"ath", 17},
    {"arccth", 18},  {"arcctgh", 18}, {"acth", 18},  {"actgh", 18},   {"fact", 20},  {"fac", 20},   {"ln", 25},
    {"lg", 26},      {"log", 26},     {"pow10", 29}, {"exp", 30},     {"abs", 31},   {"int", 32},   {"tail", 33},
    {"sqr", 40},     {"sqrt", 41},    {"recip", 42}, {"ceil", 44},    {"floor", 45}, {"sign", 46},  {"posit", 47},
    {"even", 48},
};

TEST_F(BuiltinTest, EveryNameFindsItsFunction) {
    std::map<std::string, int> listed;
    for (const BuiltinName& b : kBuiltinNames) listed[std::string(b.name)] = b.id;
    // A name entered twice in kBuiltinNames would fall together in the map and make the count too
    // small.
    EXPECT_EQ(listed.size(), 64u);
    for (const NameId& n : kNames) {
        // Ten bytes hold nine characters and the closing zero. The buffer is cleared first, so
        // nothing undefined follows a short name such as "sh".
        char buf[10] = {};
        CopyField(buf, sizeof buf, n.name);
        EXPECT_EQ(FindBuiltin(buf), n.id) << n.name;
        // Looking up a missing name in the map inserts it with id 0, and since the expected ids
        // start at 1 the comparison then fails.
        EXPECT_EQ(listed[n.name], n.id) << n.name;
    }
    // A longer word that begins with a known name must not match it; 0 is the answer for a name
    // that is not found.
    const char sinus[10] = "sinus";
    // This lookup tells capitals from small letters, although Sqrt(4) is expected to evaluate to 2
    // in the cases above. Any folding of case therefore has to happen before FindBuiltin is
    // called.
    const char upper[10] = "Sin";
    EXPECT_EQ(FindBuiltin(sinus), 0);
    EXPECT_EQ(FindBuiltin(upper), 0);
}

TEST_F(BuiltinTest, AliasesComputeTheSameAsTheirFirstName) {
    engine.currentAngleUnit = kDeg;
    std::map<int, std::string> first;
    // emplace leaves an entry that is already there alone, so the name listed first for an id
    // stays the reference for the others.
    for (const NameId& n : kNames) first.emplace(n.id, n.name);
    for (const NameId& n : kNames) {
        // One argument cannot serve every function: id 16, arcch, needs at least 1; id 18, acth,
        // needs a size above 1; and id 20, the factorial, needs a whole number. For the rest 0.5
        // lies inside the domain, ath and asin included.
        const char* arg = (n.id == 16 || n.id == 18) ? "(2)" : n.id == 20 ? "(5)" : "(0.5)";
        // Kept as a copy, so that the second calculation cannot change the value it is compared
        // with.
        const CalcResult a = Calc(first[n.id] + arg);
        const CalcResult b = Calc(std::string(n.name) + arg);
        // Stops the test here, because comparing values means nothing when the reference itself
        // has failed.
        ASSERT_EQ(a.error, kOk) << first[n.id] << arg;
        EXPECT_EQ(b.error, kOk) << n.name << arg;
        EXPECT_EQ(b.value, a.value) << n.name << arg;
    }
}

}  // namespace
}  // namespace vorbex::testing
