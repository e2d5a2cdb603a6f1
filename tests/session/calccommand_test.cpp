// The Calculate command's text rules: status line, stored values and the results line.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <string>
#include <vector>

#include "base/errors.h"
#include "session/calccommand.h"
#include "support/engine_fixture.h"

namespace vorbex::testing {
namespace {

// Each test sends text through RunCalculation and then checks what it left behind: the returned
// CommandResult, the results line, the messages in mainStatus and the values in varTable.
class CalcCommandTest : public EngineTest {
protected:
    // Clearing the line first keeps the result of an earlier call from satisfying a later
    // expectation. A test that must see the line left alone has to call RunCalculation itself.
    CommandResult Run(const std::string& text, int digits = 16) {
        line.clear();
        return RunCalculation(text, digits, line);
    }
    // The index is used unchecked. FindVariable gives -1 for a name that isn't in the table, so
    // rule that out first where the name may be absent.
    long double Value(int index) const { return varTable.records[index].value; }
    // X, Y, Z, VParam1 and FParam1 with the table sizes, to see that nothing moved.
    std::vector<long double> Snapshot() const {
        // The counts are cast so that one vector comparison covers values and table sizes. A newly
        // created variable shows up in the count even if its value is 0, but a changed value in a
        // user's own variable doesn't show up here.
        return {Value(kFParam1),
                Value(kVParam1),
                Value(kX),
                Value(kY),
                Value(kZ),
                static_cast<long double>(VariableCount()),
                static_cast<long double>(FunctionCount())};
    }
    std::string line;
};

// A plain expression stores its result in X, while an assignment stores it in the target and
// VParam1 and leaves X alone. Here 2*(3+4) puts 14 in X, then r=X/4 gives 14/4 = 3.5, which binary
// floating point holds exactly, so plain equality works.
TEST_F(CalcCommandTest, ExpressionThenAssignmentAsInTheWorkedExample) {
    CommandResult r = Run("2*(3+4)");
    EXPECT_EQ(r.status, CommandStatus::Done);
    EXPECT_FALSE(r.assigned);
    EXPECT_EQ(line, "2*(3+4) = 14");
    EXPECT_EQ(mainStatus.Last(), "OK");
    EXPECT_EQ(Value(kX), 14);
    EXPECT_EQ(Value(kY), 0);
    EXPECT_EQ(Value(kZ), 0);

    r = Run("r=X/4");
    EXPECT_EQ(r.status, CommandStatus::Done);
    EXPECT_TRUE(r.assigned);
    EXPECT_EQ(line, "r = 3.5");
    EXPECT_EQ(mainStatus.Last(), "OK");
    EXPECT_EQ(Value(FindVariable("r")), 3.5);
    EXPECT_EQ(Value(kVParam1), 3.5);
    EXPECT_EQ(Value(kX), 14);
}

// Each expression pushes X to Y and Y to Z, so after 1, 2, 3 the oldest result, 1, is in Z. The
// sum 3+2+1 = 6 then replaces the 9 in VParam1 without another shift.
TEST_F(CalcCommandTest, ExpressionsShiftXYZAndLeaveVParam1) {
    ASSERT_EQ(Run("a=9").status, CommandStatus::Done);
    for (const char* text : {"1", "2", "3"}) ASSERT_EQ(Run(text).status, CommandStatus::Done);
    EXPECT_EQ(Value(kX), 3);
    EXPECT_EQ(Value(kY), 2);
    EXPECT_EQ(Value(kZ), 1);
    EXPECT_EQ(Value(kVParam1), 9);
    ASSERT_EQ(Run("b=X+Y+Z").status, CommandStatus::Done);
    EXPECT_EQ(line, "b = 6");
    EXPECT_EQ(Value(kX), 3);
    EXPECT_EQ(Value(kVParam1), 6);
}

// The digits are significant digits, not decimal places: with 6, 1234567 is listed as 1.23457e+06.
struct LineCase {
    const char* text;
    int digits;
    const char* line;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// WithParamInterface adds only the parameter; TestWithParam would bring in a second Test base
// beside the fixture's own.
class ResultsLineTest : public CalcCommandTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ResultsLineTest, IsListedAs) {
    const LineCase& c = GetParam();
    EXPECT_EQ(Run(c.text, c.digits).status, CommandStatus::Done) << c.text;
    EXPECT_EQ(line, c.line);
}

// An expression is echoed as typed, but an assignment lists only the target's name. Values such as
// 1e400 lie beyond the range of a 64-bit double, so these cases need a wider long double. In IEEE
// arithmetic 0*(0-1) is negative zero, which must still be listed as 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, ResultsLineTest,
    ::testing::Values(LineCase{" 1 + 2", 16, " 1 + 2 = 3"},  // typed blanks stay
                      LineCase{"a=2+3", 16, "a = 5"}, LineCase{"abc=  1+1 ", 16, "abc = 2"},
                      LineCase{"1/3", 6, "1/3 = 0.333333"}, LineCase{"1/3", 16, "1/3 = 0.3333333333333333"},
                      LineCase{"1234567", 6, "1234567 = 1.23457e+06"}, LineCase{"1-0.9", 16, "1-0.9 = 0.1"},
                      LineCase{"tail(-3.7)", 16, "tail(-3.7) = -0.7"},
                      LineCase{"int(1.5e20)", 16, "int(1.5e20) = 1.5e+20"}, LineCase{"1e400", 16, "1e400 = 1e+400"},
                      LineCase{"v=-1e400", 16, "v = -1e+400"}, LineCase{"fact(1754)", 6, "fact(1754) = 1.97926e+4930"},
                      LineCase{"1e400/1e300", 16, "1e400/1e300 = 1e+100"}, LineCase{"0*(0-1)", 16, "0*(0-1) = 0"},
                      LineCase{"-0", 16, "-0 = 0"}, LineCase{"fact(170)", 16, "fact(170) = 7.257415615307999e+306"}));

TEST_F(CalcCommandTest, EmptyTextTouchesNothing) {
    ASSERT_EQ(Run("1/0").status, CommandStatus::Failed);
    ASSERT_EQ(Run("5").status, CommandStatus::Done);
    // The failure comes last so that an error is showing when the empty text arrives; a stray "OK"
    // or a cleared status would then be noticed.
    ASSERT_EQ(Run("1+#").status, CommandStatus::Failed);
    const std::vector<std::string> shown = mainStatus.texts;
    const std::vector<long double> before = Snapshot();
    line = "untouched";
    const CommandResult r = RunCalculation("", 16, line);
    EXPECT_EQ(r.status, CommandStatus::Empty);
    EXPECT_EQ(mainStatus.texts, shown);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(line, "untouched");
}

// The status is compared in full, so the blank that ends "empty brackets " and the one that starts
// " '*' not here" both count.
struct FailCase {
    const char* text;
    ErrorCode code;
    const char* status;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class FailedCommandTest : public CalcCommandTest, public ::testing::WithParamInterface<FailCase> {};

// The status line ends with the final code's message and nothing is stored.
TEST_P(FailedCommandTest, ShowsTheMessageAndStoresNothing) {
    const FailCase& c = GetParam();
    DefineFunction("f", "x+1");
    ASSERT_EQ(Run("f(7)").status, CommandStatus::Done);  // X is 8, FParam1 is 7
    // Creating v beforehand matters for cases such as v=sqrt(-1): a failed assignment to a new
    // name would add a variable and change the count in the snapshot.
    ASSERT_EQ(Run("v=2").status, CommandStatus::Done);   // VParam1 is 2
    const std::vector<long double> before = Snapshot();
    // The setup commands succeeded, so their messages are dropped before counting "OK" below. That
    // count also catches an "OK" shown briefly before the error, which Last() would miss.
    mainStatus.texts.clear();
    const CommandResult r = Run(c.text);
    EXPECT_EQ(r.status, CommandStatus::Failed) << c.text;
    EXPECT_EQ(r.error, c.code) << c.text;
    EXPECT_EQ(mainStatus.Last(), c.status) << c.text;
    EXPECT_EQ(std::count(mainStatus.texts.begin(), mainStatus.texts.end(), "OK"), 0) << c.text;
    EXPECT_EQ(Snapshot(), before) << c.text;
    EXPECT_EQ(Value(FindVariable("v")), 2) << c.text;
}

// An unknown name is reported by its first nine characters. The literal after \x97 is split
// because the hex escape would otherwise take in the 3 as another digit.
INSTANTIATE_TEST_SUITE_P(EngineCodes, FailedCommandTest,
                         ::testing::Values(FailCase{"1+foo", 16, "unknown variable: foo"},
                                           FailCase{"abcdefghijkl", 16, "unknown variable: abcdefghi"},
                                           FailCase{"Foo(1)", 27, "unknown function: Foo"},
                                           FailCase{"1+#", 26, "unknown symbol: #"},
                                           FailCase{"2\xC3\x97"
                                                    "3",
                                                    26, "unknown symbol: \xC3\x97"},
                                           FailCase{"()", 17, "empty brackets "}, FailCase{"*2", 5, " '*' not here"},
                                           FailCase{"2+", 1, "error in bracket structure"},
                                           FailCase{"1/0", 7, "divide by zero"},
                                           FailCase{"ln(0)", 32, "logoriphm argument must be >0"},
                                           FailCase{"v=sqrt(-1)", 33, "sq.root argument must be >0 or =0"},
                                           FailCase{"X=1", 25, "meaning of this variable mustn't be changed"},
                                           FailCase{"2e", 39, "incorrect number"}));
// fact(1755) is the first factorial to overflow, as fact(1754) is still listed above. In
// f(exp(20000)) the argument itself fails, so FParam1 must keep its 7. The 1/0 case above has its
// own code, 7, while 0^(0-1) reports 44.
INSTANTIATE_TEST_SUITE_P(FloatingPointFaults, FailedCommandTest,
                         ::testing::Values(FailCase{"exp(20000)", 43, "floating point overflow"},
                                           FailCase{"f(exp(20000))", 43, "floating point overflow"},
                                           FailCase{"v=1e5000", 43, "floating point overflow"},
                                           FailCase{"ctgh(0)", 44, "floating point division by zero"},
                                           FailCase{"0^(0-1)", 44, "floating point division by zero"},
                                           FailCase{"(0-8)^(1/3)", 45, "invalid floating point operation"},
                                           FailCase{"fact(1755)", 43, "floating point overflow"},
                                           FailCase{"1e5000", 43, "floating point overflow"}));

// The target is created even though the right side fails, and it stays in the table with the value
// 0. VParam1 is not touched.
TEST_F(CalcCommandTest, FailedAssignmentLeavesItsNewTargetAtZero) {
    for (const char* text : {"q=1/0", "big=fact(1755)", "ov=exp(20000)"}) {
        EXPECT_EQ(Run(text).status, CommandStatus::Failed) << text;
    }
    for (const char* name : {"q", "big", "ov"}) {
        const int i = FindVariable(name);
        ASSERT_NE(i, -1) << name;
        EXPECT_EQ(Value(i), 0) << name;
    }
    EXPECT_EQ(Value(kVParam1), 0);
}

// The length grows 1, 3, 5 and so on to 99 after 49 additions, which makes 50 ones; the final
// blank brings it to exactly 100.
std::string HundredCharacterSum() {
    std::string text = "1";
    while (text.size() < 99) text += "+1";
    return text + " ";  // 50 ones in 100 characters
}

TEST_F(CalcCommandTest, HundredCharactersAreCalculated) {
    const std::string text = HundredCharacterSum();
    ASSERT_EQ(text.size(), 100u);
    EXPECT_EQ(Run(text).status, CommandStatus::Done);
    EXPECT_EQ(line, text + " = 50");
}

// The texts have 101, 109 and 102 characters. The "#" would otherwise give code 26 and the
// assignment would create longname, so code 46 and the missing variable show that length is
// checked first.
TEST_F(CalcCommandTest, LongerTextIsRefusedBeforeAnythingIsCalculated) {
    const std::vector<long double> before = Snapshot();
    for (const std::string& text :
         {HundredCharacterSum() + "#", "longname=" + HundredCharacterSum(), HundredCharacterSum() + "+1"}) {
        const CommandResult r = Run(text);
        EXPECT_EQ(r.status, CommandStatus::Failed);
        EXPECT_EQ(r.error, 46);
        EXPECT_EQ(mainStatus.Last(), "command line is longer than 100 characters");
    }
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(FindVariable("longname"), -1);
}

TEST_F(CalcCommandTest, NulInTheTextIsAnUnknownSymbolNotItsEnd) {
    // The explicit lengths keep the text from ending at the NUL. The literals are split because \0
    // followed by 2 or 5 would be read as one octal escape.
    for (const std::string_view text : {std::string_view("1+1\0"
                                                         "2",
                                                         5),
                                        std::string_view("w=1\0"
                                                         "5",
                                                         5),
                                        std::string_view("\0", 1)}) {
        const CommandResult r = Run(std::string(text));
        EXPECT_EQ(r.status, CommandStatus::Failed);
        EXPECT_EQ(r.error, 26);
        EXPECT_EQ(mainStatus.Last(), "unknown symbol: ^@");
    }
    // Had the NUL ended the text, 1+1 would have succeeded and left 2 in X.
    EXPECT_EQ(Value(kX), 0);
    EXPECT_EQ(Value(FindVariable("w")), 0);  // created as any failed assignment's target is
}

TEST_F(CalcCommandTest, LaterSuccessReplacesAnErrorMessage) {
    ASSERT_EQ(Run("1/0").status, CommandStatus::Failed);
    EXPECT_EQ(mainStatus.Last(), "divide by zero");
    ASSERT_EQ(Run("2").status, CommandStatus::Done);
    EXPECT_EQ(mainStatus.Last(), "OK");
}

}  // namespace
}  // namespace vorbex::testing
