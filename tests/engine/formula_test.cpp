// The formula check of user-function bodies and where its messages go.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "base/errors.h"
#include "engine/formula.h"
#include "support/engine_fixture.h"

namespace vorbex::testing {
namespace {

// Checks which function bodies CheckFormula accepts, and that its messages go to the function
// dialog's line while the main status line stays untouched. The table lists refused formulas with
// code and message; the other tests cover accepted bodies, a leftover error code, the length limit
// and a request that follows a failed check. CheckFormula redirects the shared error report for
// its own duration, so the redirection must be undone before the next calculation reports
// anything.
struct FormulaCase {
    const char* formula;
    ErrorCode code;
    const char* message;  // the final text on the function dialog's line
};
void PrintTo(const FormulaCase& c, std::ostream* os) { *os << '"' << c.formula << '"'; }

class FormulaCheckTest : public EngineTest, public ::testing::WithParamInterface<FormulaCase> {};

TEST_P(FormulaCheckTest, GivesCodeAndShowsItOnlyInTheDialog) {
    const FormulaCase& c = GetParam();
    // Puts a result into the system variable X before the check runs.
    PushResult(3);
    EXPECT_EQ(CheckFormula(c.formula), c.code) << c.formula;
    EXPECT_EQ(dialogStatus.Last(), c.message) << c.formula;
    EXPECT_TRUE(mainStatus.texts.empty()) << c.formula;
    // The redirection must be switched off on the failing path too, or the next calculation would
    // report its fault in the dialog.
    EXPECT_FALSE(report.reportToFunctionDialog);
}

// Names are read whole and with their case: x1*2 is an unknown variable x1, not x followed by 1,
// and y is not the system variable Y.
INSTANTIATE_TEST_SUITE_P(
    Refused, FormulaCheckTest,
    ::testing::Values(FormulaCase{"sin(x", 4, "lack ')'"}, FormulaCase{"()", 17, "empty brackets "},
                      FormulaCase{"x x", 36, "a symbol must be before variable or constant"},
                      FormulaCase{"y+1", 16, "unknown variable: y"}, FormulaCase{"x1*2", 16, "unknown variable: x1"},
                      FormulaCase{"g(x)", 27, "unknown function: g"},
                      FormulaCase{"=x", 22, "there can be only one '=' in appropriation operation"},
                      FormulaCase{"x=1", 26, "unknown symbol: ="}, FormulaCase{"2e", 39, "incorrect number"},
                      FormulaCase{"x*/2", 12, "extra divide"},
                      FormulaCase{"2(x)", 13, "operator must be before bracket"}));

TEST_F(FormulaCheckTest, AcceptedFormulasLeaveBothLinesAlone) {
    // The formula g(x)*x needs g to exist; otherwise the check ends with code 27, as in the
    // refused table.
    DefineFunction("g", "x+1");
    PushResult(3);
    // Passing the check does not mean a body can be evaluated: x^, -sin(x) and 2sin(x) are
    // accepted here, although the evaluator refuses expressions of the same shape with codes 1, 9
    // and 2.
    for (const char* formula : {"x^2+1", "sin(x)*X", "g(x)*x", "-x", "(-x)+e", "x^", "-sin(x)", "2sin(x)"}) {
        EXPECT_EQ(CheckFormula(formula), kOk) << formula;
    }
    EXPECT_TRUE(dialogStatus.texts.empty());
    EXPECT_TRUE(mainStatus.texts.empty());
}

TEST_F(FormulaCheckTest, OnlyTheEvaluatorFindsAnOperatorStandingLast) {
    ASSERT_EQ(CheckFormula("x^"), kOk);
    DefineFunction("p", "x^");
    EXPECT_EQ(Calc("p(2)").error, 1);
}

TEST_F(FormulaCheckTest, StartsFromAClearCode) {
    // Stands for a code left over from earlier work. Were it not cleared, a correct formula would
    // be reported as a division by zero.
    report.errorCode = 7;
    EXPECT_EQ(CheckFormula("x+1"), kOk);
}

TEST_F(FormulaCheckTest, LaterMessagesGoToTheMainLineAgain) {
    ASSERT_EQ(CheckFormula("y"), 16);
    EXPECT_EQ(Calc("1+#").error, 26);
    EXPECT_EQ(mainStatus.Last(), "unknown symbol: #");
    // Still one text, the one from checking y: the fault of the later request was not added to the
    // dialog's line.
    EXPECT_EQ(dialogStatus.texts.size(), 1u);
}

TEST_F(FormulaCheckTest, ReadsAtMostHundredCharacters) {
    // The length grows by two from 1 through 99 to 101, so cutting back to 100 removes the last x
    // and leaves a "+" at the end.
    std::string formula = "x";
    while (formula.size() < 100) formula += "+x";
    formula.resize(100);  // ends with "+", which the check lets through
    formula += "#";       // the 101st character is never read
    EXPECT_EQ(CheckFormula(formula), kOk);
}

}  // namespace
}  // namespace vorbex::testing
