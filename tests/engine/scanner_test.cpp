// The scanner: number literals, name resolution, the token stream and its sign folding.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/numberformat.h"
#include "engine/builtins.h"
#include "engine/scanner.h"
#include "support/engine_fixture.h"

namespace vorbex::testing {
namespace {

using Token = std::pair<int, long double>;  // kind, value

// Gives the cases two depths to test at. Scan stops once the token stream is built, so a case can
// look at kinds and values; Shown and Calc run the whole calculation, so a case sees the result or
// the error code.
class ScannerTest : public EngineTest {
protected:
    // Resets the scan position and the error code itself, so a second Scan in one test starts at
    // the first character with no error left over. The tokens are copied out of the engine's
    // stream and outlive the next scan. It does not look at the error code, so a test that cares
    // must read report.errorCode afterwards.
    std::vector<Token> Scan(const std::string& text) {
        LoadPrimer(text.data(), static_cast<int>(text.size()));
        engine.scanPos = 0;
        report.errorCode = kOk;
        Tokenize();
        std::vector<Token> tokens;
        for (int i = 0; i < engine.stream.tokenCount; ++i) {
            tokens.emplace_back(engine.stream.tokenKind[i], engine.stream.tokenValue[i]);
        }
        return tokens;
    }
    // Sixteen digits are fewer than extended precision holds, so the tiny error in 0.1+0.2 is
    // rounded away and "0.3" is shown. A failure becomes text such as "error 39", which can never
    // equal an expected number.
    std::string Shown(const std::string& text) {
        const CalcResult& r = Calc(text);
        if (r.error != kOk) return "error " + std::to_string(r.error);
        return FormatNumber(r.value, 16);
    }
};

struct ShownCase {
    const char* text;
    const char* shown;
};
// GoogleTest finds this overload by argument-dependent lookup; without it a failing case would be
// listed as the raw bytes of its two pointers.
void PrintTo(const ShownCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class NumberLiteralTest : public ScannerTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(NumberLiteralTest, ReadsAsShown) { EXPECT_EQ(Shown(GetParam().text), GetParam().shown) << GetParam().text; }

// Several values are chosen for where double would fail: 9007199254740993 is 2^53+1, the first
// whole number a double cannot hold, and 1e400 is beyond its range, yet 1e400/1e300 must still
// give 1e+100. A lone sign in the brackets keeps the default exponent 1, so "2e(-)" is 2*10^-1 =
// 0.2. An exponent far too small gives 0 and no error.
INSTANTIATE_TEST_SUITE_P(
    Literals, NumberLiteralTest,
    ::testing::Values(
        ShownCase{"1.5e3", "1500"}, ShownCase{"1E3", "1000"}, ShownCase{"12e2", "1200"}, ShownCase{"1e-12", "1e-12"},
        ShownCase{"2E-2", "0.02"}, ShownCase{"2e+3", "2000"}, ShownCase{"2e(-3)", "0.002"}, ShownCase{"2e(+3)", "2000"},
        ShownCase{"2e(5", "200000"},  // an unclosed exponent bracket ends with the text
        ShownCase{"2e()", "20"},      // no digit before ")" means exponent 1
        ShownCase{"2e(-)", "0.2"}, ShownCase{"5.", "5"}, ShownCase{"007", "7"}, ShownCase{"123.456", "123.456"},
        // The fraction weight and the powers of ten are extended precision.
        ShownCase{"1-0.9", "0.1"}, ShownCase{"0.1+0.2", "0.3"}, ShownCase{"1-0.99", "0.01"},
        ShownCase{"1-0.999", "0.001"}, ShownCase{"0.07*100", "7"}, ShownCase{"1e400/1e300", "1e+100"},
        // Each literal is the extended value nearest to its decimal.
        ShownCase{"73.4", "73.4"}, ShownCase{"1e23", "1e+23"}, ShownCase{"9007199254740993", "9007199254740993"},
        ShownCase{"0.000000000000000000000000000001234", "1.234e-30"},
        ShownCase{"1234567890123456789012345", "1.234567890123457e+24"}, ShownCase{"1e400", "1e+400"},
        ShownCase{"1e-4930", "1e-4930"}, ShownCase{"0e99999", "0"}, ShownCase{"1e-99999", "0"}));

struct CodeCase {
    const char* text;
    ErrorCode code;
};
void PrintTo(const CodeCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class MalformedNumberTest : public ScannerTest, public ::testing::WithParamInterface<CodeCase> {};

// Checks both ways an error comes out: the code in the result and the last text on the main status
// line.
TEST_P(MalformedNumberTest, FailsAtOnceWithIncorrectNumber) {
    EXPECT_EQ(Calc(GetParam().text).error, GetParam().code) << GetParam().text;
    EXPECT_EQ(mainStatus.Last(), std::string(MessageOf(GetParam().code).View()));
}

// An e straight after a number is read as its exponent, so "3exp(1)" is a bad number and not 3
// followed by a function. An exponent must be whole, with or without brackets. "1+2e(" fails
// although "2e(5" and "2e()" are accepted, because the text ends before a digit or a closing
// bracket comes.
INSTANTIATE_TEST_SUITE_P(Exponents, MalformedNumberTest,
                         ::testing::Values(CodeCase{"2e", 39}, CodeCase{"2e+", 39}, CodeCase{"2e-*3", 39},
                                           CodeCase{"3exp(1)", 39}, CodeCase{"2e3.5", 39}, CodeCase{"2e(3.5)", 39},
                                           CodeCase{"2e.5", 39}, CodeCase{"1+2e(", 39}, CodeCase{"1.2.3", 39},
                                           CodeCase{"2*1..5", 39}, CodeCase{"5.5.", 39}));

// Blanks before the first token and after the last must add nothing to the stream. Only spaces are
// tried here; a tab is refused with code 26 in a later test.
TEST_F(ScannerTest, BlanksBetweenTokensAreSkipped) {
    const std::vector<Token> expected = {{kValue, 2}, {kAddSub, kPlus}, {kValue, 3}};
    EXPECT_EQ(Scan("2+3"), expected);
    EXPECT_EQ(Scan("  2 +   3  "), expected);
}

// Operators of equal rank share a kind and differ in value: * and / are both kMulDiv, + and - are
// both kAddSub. Brackets and the power sign need no such distinction and carry 0.
TEST_F(ScannerTest, OperatorsAndBracketsCarryTheirValues) {
    const std::vector<Token> expected = {{kOpen, 0},      {kValue, 1},      {kMulDiv, kMul}, {kValue, 2},
                                         {kMulDiv, kDiv}, {kValue, 3},      {kClose, 0},     {kPower, 0},
                                         {kValue, 4},     {kAddSub, kPlus}, {kValue, 5}};
    EXPECT_EQ(Scan("(1*2/3)^4+5"), expected);
}

// g is defined first so that h gets index 1; an index of 0 could not be told from the 0 that
// brackets carry.
TEST_F(ScannerTest, FunctionTokensCarryBuiltinIdOrTableIndex) {
    DefineFunction("g", "x");
    DefineFunction("h", "x");
    const std::vector<Token> expected = {{kBuiltin, 30}, {kOpen, 0},  {kUserFunction, 1}, {kOpen, 0},
                                         {kValue, 1},    {kClose, 0}, {kClose, 0}};
    EXPECT_EQ(Scan("exp(h(1))"), expected);
}

// The name becomes part of the test's name through the lambda at the end of the suite, so it must
// be unique and made of letters, digits or underscores.
struct FoldCase {
    const char* name;
    const char* text;
    std::vector<Token> tokens;
};
void PrintTo(const FoldCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class SignFoldTest : public ScannerTest, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(SignFoldTest, GivesTheStream) { EXPECT_EQ(Scan(GetParam().text), GetParam().tokens) << GetParam().text; }

// Shorthands that let an expected stream read like its expression: {V(2), kM, V(-3)} is 2 - -3.
const Token kO{kOpen, 0}, kC{kClose, 0}, kP{kAddSub, kPlus}, kM{kAddSub, kMinus}, kT{kMulDiv, kMul};
Token V(long double v) { return {kValue, v}; }

// A sign at the start, after an operator or after "(" goes into the number that follows it. Before
// a bracket there is no number to join, so at the start of the text or of a group a 0 is put in
// front: -(1+2) becomes 0-(1+2). In other places, and before a function, the sign stays a token of
// its own, and after ")" it is the ordinary operator.
INSTANTIATE_TEST_SUITE_P(
    Streams, SignFoldTest,
    ::testing::Values(FoldCase{"LeadingMinusJoinsTheNumber", "-5", {V(-5)}},
                      FoldCase{"LeadingPlusJoinsTheNumber", "+5", {V(5)}},
                      FoldCase{"SignAfterOperatorJoinsTheNumber", "2*-3", {V(2), kT, V(-3)}},
                      FoldCase{"SecondMinusJoinsTheNumber", "2--3", {V(2), kM, V(-3)}},
                      FoldCase{"SignAfterOpenBracket", "(-2)", {kO, V(-2), kC}},
                      FoldCase{"SignAfterCloseBracketStays", "(1)-2", {kO, V(1), kC, kM, V(2)}},
                      FoldCase{"LeadingSignBeforeBracketGetsAZero", "-(1+2)", {V(0), kM, kO, V(1), kP, V(2), kC}},
                      FoldCase{"SignBeforeBracketInsideBracket", "(-(1))", {kO, V(0), kM, kO, V(1), kC, kC}},
                      FoldCase{"LeadingPlusBeforeBracket", "+(2)", {V(0), kP, kO, V(2), kC}},
                      FoldCase{"SignBeforeBracketElsewhereStays", "2*-(1)", {V(2), kT, kM, kO, V(1), kC}},
                      FoldCase{"SignBeforeFunctionStays", "-sin(1)", {kM, {kBuiltin, 1}, kO, V(1), kC}},
                      FoldCase{"CloseBracketAfterExponentIsAToken", "2e5)", {V(200000), kC}}),
    [](const ::testing::TestParamInfo<FoldCase>& info) { return std::string(info.param.name); });

// The stream can be longer than the text. Each of the first 49 pairs "(-" stands before a bracket
// and gives three tokens, "(", 0 and "-"; the last pair has nothing after it and gives two, so 100
// characters make 49*3+2 = 149 tokens.
TEST_F(ScannerTest, HundredCharactersOfSignedBracketsFitTheStream) {
    std::string text;
    for (int i = 0; i < 50; ++i) text += "(-";
    Scan(text);
    EXPECT_EQ(report.errorCode, kOk);
    ASSERT_EQ(engine.stream.tokenCount, 149);
    EXPECT_EQ(engine.stream.tokenKind[0], kOpen);
    EXPECT_EQ(engine.stream.tokenKind[147], kOpen);
    EXPECT_EQ(engine.stream.tokenKind[148], kAddSub);
    // Unbalanced brackets are all that is wrong with it.
    EXPECT_EQ(Calc(text).error, 4);
}

// Only these spellings are constants. Any other, such as "pI", is looked up as a variable and
// fails with 16, unknown variable, when there is none.
TEST_F(ScannerTest, ConstantNamesGiveTheConstants) {
    for (const char* name : {"pi", "Pi", "PI"}) {
        EXPECT_EQ(Calc(name).value, kPi) << name;
    }
    for (const char* name : {"e", "E"}) {
        EXPECT_EQ(Calc(name).value, kE) << name;
    }
    EXPECT_EQ(Calc("pI").error, 16);
    EXPECT_EQ(Calc("pie").error, 16);
}

TEST_F(ScannerTest, VariableNamedPIIsNotTheConstant) {
    DefineVariable("pI", 7);
    EXPECT_EQ(Calc("pI").value, 7);
    EXPECT_EQ(Calc("pi").value, kPi);
}

// "SIN" would fold to "sIN", which is no built-in name, hence code 27. The sine is compared with
// the lower-case call and not with a number, so the test does not depend on the angle unit.
TEST_F(ScannerTest, OnlyTheFirstLetterOfAFunctionNameIsFolded) {
    const long double sine = Calc("sin(30)").value;
    EXPECT_EQ(Calc("Sin(30)").value, sine);
    EXPECT_EQ(Calc("Sqrt(4)").value, 2);
    EXPECT_EQ(Calc("SIN(30)").error, 27);
    EXPECT_EQ(Calc("SQRT(4)").error, 27);
    EXPECT_EQ(Calc("sIn(30)").error, 27);
}

// The user's version would give 100 for an argument of 1, so a result below 1 shows that the
// built-in one ran. The capital spelling folds to the built-in name before the user's table
// counts.
TEST_F(ScannerTest, BuiltinNamesWinOverUserFunctions) {
    DefineFunction("sin", "x*100");
    DefineFunction("Sin", "x*100");
    const long double sine = Calc("sin(1)").value;
    EXPECT_LT(sine, 1);
    EXPECT_EQ(Calc("Sin(1)").value, sine);
}

// The folding that finds built-in names does not apply here: "foo" does not find "Foo". "SIN" is
// free for the user because it matches no built-in name.
TEST_F(ScannerTest, UserFunctionNameKeepsTheCaseAsTyped) {
    DefineFunction("Foo", "x+1");
    DefineFunction("SIN", "x*2");
    EXPECT_EQ(Calc("Foo(1)").value, 2);
    EXPECT_EQ(Calc("SIN(4)").value, 8);
    EXPECT_EQ(Calc("foo(1)").error, 27);
}

// A bracket directly after the name makes it a function, so "sin(0)+sin" is 0+3. With a blank
// between them the name is a value.
TEST_F(ScannerTest, NameWithoutBracketIsAVariable) {
    DefineVariable("sin", 3);
    EXPECT_EQ(Calc("sin*2").value, 6);
    EXPECT_EQ(Calc("sin(0)+sin").value, 3);
    EXPECT_EQ(Calc("sin (0)").error, 13);  // the value sin, then a bracket group
}

TEST_F(ScannerTest, CharactersThatStartNoTokenFailAtOnce) {
    for (const char* text : {"2,5", "2!", "1+#", "2$", "2\t3", "1;2", "[1]"}) {
        // Cleared for each text so that the count below belongs to it alone. Exactly one message
        // means that the syntax checks did not run after the scanner's failure and add their own.
        mainStatus.texts.clear();
        EXPECT_EQ(Calc(text).error, 26) << text;
        EXPECT_EQ(mainStatus.texts.size(), 1u) << text;
    }
}

// With the pushed result 5 read as X, f(1) is 1+100+5 = 106. "x2" and "xy" are whole names and not
// the argument with something after it.
TEST_F(ScannerTest, FunctionBodyReadsLoneLowercaseXAsTheArgument) {
    PushResult(5);
    DefineVariable("x2", 100);
    DefineFunction("f", "x+x2+X");
    EXPECT_EQ(Calc("f(1)").value, 106);
    DefineFunction("g", "xy+1");
    EXPECT_EQ(Calc("g(1)").error, 16);
    // The text holds the name that failed last, so it must be read after the calculation.
    EXPECT_EQ(std::string(MessageOf(16).View()), "unknown variable: xy");
}

TEST_F(ScannerTest, BodyScannerFoldsSignsLikeTheCommandLine) {
    // TokenizeBody is called directly here, without a function call to pass an argument, so the
    // test stores the value of x itself. The scanner puts that value in the stream with the sign
    // already applied, so the seven characters become the five tokens (, -4, ), * and -4.
    varTable.records[kFParam1].value = 4;
    LoadPrimer("(-x)*-x", 7);
    engine.scanPos = 0;
    report.errorCode = kOk;
    TokenizeBody();
    ASSERT_EQ(report.errorCode, kOk);
    ASSERT_EQ(engine.stream.tokenCount, 5);
    EXPECT_EQ(engine.stream.tokenValue[1], -4);
    EXPECT_EQ(engine.stream.tokenValue[4], -4);
}

}  // namespace
}  // namespace vorbex::testing
