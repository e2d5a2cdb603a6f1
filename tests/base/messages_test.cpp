// The message of every code, the name or character some codes carry, and
// which status line shows a message.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "base/errors.h"
#include "support/engine_fixture.h"

namespace vorbex::testing {
namespace {

// One code with its complete text. For 16, 26 and 27 the text stops after the colon and blank,
// where a scanned name or character would follow.
struct CodeText {
    ErrorCode code;
    const char* text;
};

// Letter for letter, with the leading and trailing blanks of 5, 6, 17 and 20.
constexpr CodeText kAllMessages[] = {
    {0, "OK"},
    {1, "error in bracket structure"},
    {2, "error!"},
    {3, "lack '('"},
    {4, "lack ')'"},
    {5, " '*' not here"},
    {6, " '/' not here"},
    {7, "divide by zero"},
    {8, "expression must have at least 1 number or variable"},
    {9, "extra minus"},
    {10, "extra plus"},
    {11, "extra multiply"},
    {12, "extra divide"},
    {13, "operator must be before bracket"},
    {14, "operator must be after bracket"},
    {15, "the example can't start from ')'"},
    {16, "unknown variable: "},
    {17, "empty brackets "},
    {18, "operator can't be before closing bracket"},
    {19, "there should be at least 1 number or var. in brackets"},
    {20, "misusing '^' "},
    {21, "maximum quantity of variables - 100"},
    {22, "there can be only one '=' in appropriation operation"},
    {23, "variable name must be only of letters and digits"},
    {24, "variable name must start with a letter"},
    {25, "meaning of this variable mustn't be changed"},
    {26, "unknown symbol: "},
    {27, "unknown function: "},
    {28, "parametr for arcsin and arccos must be in interval [-1,1]"},
    {29, "catangens in zero is indefinite"},
    {30, "factorial argument must be >0 or =0"},
    {31, "factorial argument must be integer"},
    {32, "logoriphm argument must be >0"},
    {33, "sq.root argument must be >0 or =0"},
    {34, "zero has no reverse number"},
    {35, "loading data error!"},
    {36, "a symbol must be before variable or constant"},
    {37, "maximum quantitiy of functions - 100"},
    {38, "variable name mustn't be more then 9 symbols"},
    {39, "incorrect number"},
    {40, "ArcCosh argument mast be >1 or =1"},
    {41, "ArcTanh argument must be in interval (-1,1)"},
    {42, "ArcCoth argument must be >1 or <-1"},
    {43, "floating point overflow"},
    {44, "floating point division by zero"},
    {45, "invalid floating point operation"},
    {46, "command line is longer than 100 characters"},
};

using MessageTest = EngineTest;

TEST_F(MessageTest, EveryCodeHasItsExactText) {
    // A fresh engine has scanned no name and no character yet.
    for (const CodeText& c : kAllMessages) {
        // The code goes into the failure text, since one loop checks the whole table and the line
        // alone would not tell which entry failed.
        EXPECT_EQ(std::string(MessageOf(c.code).View()), c.text) << "code " << c.code;
    }
}

// Tries both edges of the table: -1 lies just below code 0 and 47 just above the last code, 46.
// The result is an empty text.
TEST_F(MessageTest, CodesOutsideTheTableHaveNoText) {
    EXPECT_EQ(MessageOf(-1).View(), "");
    EXPECT_EQ(MessageOf(47).View(), "");
    EXPECT_EQ(MessageOf(1000).View(), "");
}

// An input, the code it must give, and the whole message including the part taken from the input.
struct CarriedCase {
    const char* text;
    ErrorCode code;
    const char* message;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CarriedCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const CarriedCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// Takes only the parameter interface, because EngineTest already brings the test base class; a
// second one through TestWithParam would make the base ambiguous.
class CarriedTextTest : public EngineTest, public ::testing::WithParamInterface<CarriedCase> {};

// The order matters: Calc has to scan the input first, as MessageOf gets only the code and takes
// the name or character from what was scanned.
TEST_P(CarriedTextTest, MessageShowsTheNameOrCharacterScanned) {
    const CarriedCase& c = GetParam();
    const CalcResult& r = Calc(c.text);
    EXPECT_EQ(r.error, c.code);
    EXPECT_EQ(std::string(MessageOf(r.error).View()), c.message);
}

// A "(" directly after a short name makes it a function, so "Foo(1)" gives 27, while the blank in
// "sin (30)" leaves a variable and gives 16. Names are cut to nine characters: "abcdefghij(1)"
// reports "abcdefghi" as a variable. Case counts, as "pI" and "SIN(30)" show. The literal around
// "\x97" is split because a following 3 would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Scanner, CarriedTextTest,
    ::testing::Values(CarriedCase{"1+#", 26, "unknown symbol: #"}, CarriedCase{".5", 26, "unknown symbol: ."},
                      CarriedCase{"2\t3", 26, "unknown symbol: ^I"},  // controls as a terminal shows them
                      CarriedCase{"2\x7f", 26, "unknown symbol: ^?"},
                      CarriedCase{"2\xC3\x97"
                                  "3",
                                  26, "unknown symbol: \xC3\x97"},  // '2×3'
                      CarriedCase{"1+foo", 16, "unknown variable: foo"}, CarriedCase{"pI", 16, "unknown variable: pI"},
                      CarriedCase{"abcdefghijkl", 16, "unknown variable: abcdefghi"},
                      CarriedCase{"abcdefghij(1)", 16, "unknown variable: abcdefghi"},
                      CarriedCase{"sin (30)", 16, "unknown variable: sin"},
                      CarriedCase{"Foo(1)", 27, "unknown function: Foo"},
                      CarriedCase{"SIN(30)", 27, "unknown function: SIN"}));

// Both lines are checked, so a message written to the two at once would fail too.
TEST_F(MessageTest, ReportErrorWritesTheMainLineOutsideAFormulaCheck) {
    ReportError(7);
    EXPECT_EQ(mainStatus.texts, std::vector<std::string>{"divide by zero"});
    EXPECT_TRUE(dialogStatus.texts.empty());
}

// The expected text keeps the trailing blank of code 17.
TEST_F(MessageTest, ReportErrorWritesTheDialogLineWhileItsFlagIsSet) {
    report.reportToFunctionDialog = true;
    ReportError(17);
    EXPECT_EQ(dialogStatus.texts, std::vector<std::string>{"empty brackets "});
    EXPECT_TRUE(mainStatus.texts.empty());
}

// Showing a message and recording an error are separate: 7 is reported, yet the recorded 4 must
// remain.
TEST_F(MessageTest, ReportErrorLeavesTheCurrentCodeAlone) {
    report.errorCode = 4;
    ReportError(7);
    EXPECT_EQ(report.errorCode, 4);
}

// With both pointers null, two failing inputs come before a good one, so reporting must cope with
// the missing lines and the next calculation must still give 6.
TEST_F(MessageTest, EngineWorksWithoutAnyStatusLine) {
    report.mainStatus = nullptr;
    report.functionDialogStatus = nullptr;
    EXPECT_EQ(Calc("1+#").error, 26);
    EXPECT_EQ(Calc("()").error, 17);
    EXPECT_EQ(Calc("2*3").value, 6);
}

}  // namespace
}  // namespace vorbex::testing
