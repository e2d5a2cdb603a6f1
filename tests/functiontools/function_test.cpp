// A function of x from a name or a formula, evaluated without touching the
// user's session, and the tools' arguments.
#include "functiontools/function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/numberformat.h"
#include "engine/builtins.h"
#include "support/engine_fixture.h"

namespace vorbex::testing {
namespace {

class FunctionOfXTest : public EngineTest {};

TEST_F(FunctionOfXTest, ANameIsTheStoredFunctionAndAnythingElseAFormula) {
    DefineFunction("sq", "x*x");
    std::string fault;
    // The spaces around the name are dropped before the lookup, which is why the label is "sq" and
    // Formula gives the stored body instead of the typed text.
    const auto named = FunctionOfX::Parse(" sq ", fault);
    ASSERT_TRUE(named) << fault;
    EXPECT_EQ(named->Label(), "sq");
    EXPECT_EQ(named->Formula(), "x*x");
    EXPECT_EQ(named->At(3).value, 9);
    // A formula may call a stored function, here 3*3+1 = 10.
    const auto typed = FunctionOfX::Parse("sq(x)+1", fault);
    ASSERT_TRUE(typed) << fault;
    EXPECT_EQ(typed->Label(), "sq(x)+1");
    EXPECT_EQ(typed->At(3).value, 10);
    // The bare name of a builtin is accepted too and applied to x, so 16 gives 4.
    const auto builtin = FunctionOfX::Parse("sqrt", fault);
    ASSERT_TRUE(builtin) << fault;
    EXPECT_EQ(builtin->Label(), "sqrt");
    EXPECT_EQ(builtin->At(16).value, 4);
}

TEST_F(FunctionOfXTest, AFormulaThatFailsTheDialogsCheckSaysWhy) {
    const struct {
        const char* text;
        const char* fault;
    } cases[] = {
        {"", "empty formula"},          {"  ", "empty formula"},
        {"x**2", "extra multiply"},     {"foo(x)", "unknown function: foo"},
        {"x+y", "unknown variable: y"}, {"(x", "lack ')'"},
    };
    for (const auto& c : cases) {
        std::string fault;
        EXPECT_FALSE(FunctionOfX::Parse(c.text, fault)) << c.text;
        EXPECT_EQ(fault, c.fault) << c.text;
    }
    std::string fault;
    // The pair marks the limit exactly: 99 digits are refused for their length, and 98 still parse
    // as one long number.
    EXPECT_FALSE(FunctionOfX::Parse(std::string(99, '1'), fault));
    EXPECT_EQ(fault, "formula longer than 98 characters");
    EXPECT_TRUE(FunctionOfX::Parse(std::string(98, '1'), fault)) << fault;
}

// Each formula parses without a fault, since a gap shows only at a given x. exp(20000) overflows
// because a long double ends near exp(11356), and r calls itself until the call limit stops it.
TEST_F(FunctionOfXTest, AGapIsAnErrorAndNeverAValue) {
    DefineFunction("r", "r(x)+1");
    std::string fault;
    const struct {
        const char* formula;
        long double x;
        ErrorCode error;
    } cases[] = {
        {"sqrt(x)", -1, kSqrtDomain},      {"ln(x)", 0, kLogDomain},   {"1/x", 0, kDivideByZero},
        {"exp(x)", 20000, kFloatOverflow}, {"r(x)", 1, kGeneralError},  // the call limit of a recursion
    };
    for (const auto& c : cases) {
        const auto f = FunctionOfX::Parse(c.formula, fault);
        ASSERT_TRUE(f) << c.formula << ": " << fault;
        const Point p = f->At(c.x);
        EXPECT_EQ(p.error, c.error) << c.formula;
        EXPECT_FALSE(p.Defined()) << c.formula;
    }
}

TEST_F(FunctionOfXTest, ValuesFollowTheAngleUnit) {
    std::string fault;
    // The formula is parsed once, before the unit is changed. The two results therefore show that
    // the unit is read at each evaluation and not fixed by parsing.
    const auto f = FunctionOfX::Parse("sin(x)", fault);
    ASSERT_TRUE(f);
    SetAngleUnit(kDeg);
    EXPECT_EQ(f->At(30).value, 0.5L);
    SetAngleUnit(kRad);
    EXPECT_EQ(f->At(30).value, sinl(30));
}

// What the user sees before and after: FParam1, X, the status line, the code.
TEST_F(FunctionOfXTest, EvaluatingLeavesTheSessionAsItWas) {
    ASSERT_EQ(Calc("7").error, kOk);
    PushResult(7);
    varTable.records[kFParam1].value = 0.25;
    // The code and the name are set by hand after the Calc above, which would have written its
    // own. They are marks that any leftover change would disturb.
    report.errorCode = kUnknownVariable;
    CopyField(report.ident, sizeof report.ident, "abc");
    mainStatus.texts = {"before"};
    std::string fault;
    // Small x is the argument and capital X the system variable holding 7, so the value at 4 is
    // 2+7 = 9 and at 9 it is 3+7 = 10.
    const auto f = FunctionOfX::Parse("sqrt(x)+X", fault);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->At(4).value, 9);
    EXPECT_FALSE(f->At(-4).Defined());
    {
        // Value is called here under one QuietEvaluation that spans several points. The first
        // point fails and the second must still give a value, so an error may not stick between
        // them. The checks after the block need this object to be gone, so that what it changed
        // has been put back.
        const QuietEvaluation quiet;
        EXPECT_FALSE(f->Value(-1).Defined());
        EXPECT_EQ(f->Value(9).value, 10);
    }
    // A failed parse and a failed argument must leave the session alone just as an evaluation
    // does.
    EXPECT_FALSE(FunctionOfX::Parse("x**2", fault));
    EXPECT_FALSE(ReadArgument("1/0", false, fault));
    EXPECT_EQ(varTable.records[kFParam1].value, 0.25L);
    EXPECT_EQ(VariableValue(kX), 7);
    EXPECT_EQ(report.errorCode, kUnknownVariable);
    EXPECT_STREQ(report.ident, "abc");
    EXPECT_EQ(mainStatus.texts, std::vector<std::string>{"before"});
    EXPECT_TRUE(dialogStatus.texts.empty());
    EXPECT_EQ(report.mainStatus, &mainStatus);
    EXPECT_EQ(report.functionDialogStatus, &dialogStatus);
}

TEST_F(FunctionOfXTest, AnArgumentIsAnExpressionThatStoresNothing) {
    std::string fault;
    // An empty result compares unequal to any number, so these lines also check that reading
    // succeeded.
    EXPECT_EQ(ReadArgument("pi/2", false, fault), acosl(0));
    EXPECT_EQ(ReadArgument(" -1e3 ", false, fault), -1000);
    EXPECT_EQ(ReadArgument("inf", true, fault), HUGE_VALL);
    EXPECT_EQ(ReadArgument("-inf", true, fault), -HUGE_VALL);
    // Infinity is accepted only when the second argument allows it. Otherwise inf is an ordinary
    // name, and it fails as an unknown variable.
    EXPECT_FALSE(ReadArgument("inf", false, fault));
    EXPECT_EQ(fault, "unknown variable: inf");
    EXPECT_FALSE(ReadArgument("a=3", false, fault));
    EXPECT_EQ(fault, "an argument cannot assign: a=3");
    // A request with a=3 would add the target to the table, so the assignment has to be refused
    // before that happens.
    EXPECT_EQ(FindVariable("a"), -1);
    EXPECT_FALSE(ReadArgument("", false, fault));
    EXPECT_EQ(fault, "empty argument");
    EXPECT_FALSE(ReadArgument("2*", false, fault));
    EXPECT_FALSE(fault.empty());
    EXPECT_EQ(VariableValue(kX), 0);
}

// The error is raised to a power of ten and the value rounded to it: 0.0008 becomes 0.001, so
// 1.2346 gives 1.235, while 0.002 becomes 0.01 and gives 1.23. A value below its own error, 1e-21
// against 1e-18, rounds to 0.
TEST(SureValueTest, KeepsTheDigitsTheErrorBoundLeaves) {
    const struct {
        long double value, error;
        const char* listed;  // at 16 digits
    } cases[] = {
        {1.2345L, 0.01L, "1.23"},
        {1.2346L, 0.002L, "1.23"},  // to the power of ten at or above the bound
        {1.2346L, 0.0008L, "1.235"},
        {-4.0601569385574L, 7.1e-10L, "-4.060156939"},
        {1e-21L, 1e-18L, "0"},
        {1.772453850905516L, 0, "1.772453850905516"},       // no bound
        {1.772453850905516L, 1e-30L, "1.772453850905516"},  // beyond the listed digits
    };
    for (const auto& c : cases) EXPECT_EQ(FormatNumber(SureValue(c.value, c.error), 16), c.listed) << c.listed;
}

}  // namespace
}  // namespace vorbex::testing
