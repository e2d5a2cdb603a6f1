// The recursive evaluator: precedence, brackets, the power chain, user functions,
// the call limit and floating-point faults.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/numberformat.h"
#include "engine/evaluator.h"
#include "engine/scanner.h"
#include "engine/syntax.h"
#include "support/engine_fixture.h"

namespace vorbex::testing {
namespace {

// Runs calculator commands and checks the value, the error code, the status texts and what is left
// in FParam1. Table-driven cases go through Calc and compare either the formatted value or the
// code. The comparison tests load and scan a text themselves, then evaluate it by two routes and
// require the same outcome. Both routes work on the one shared engine, variable table, report and
// status log, so Evaluated resets these before each run. The order there is fixed: load the text,
// clear position and code, tokenize, then evaluate.
class EvaluatorTest : public EngineTest {
protected:
    // A failure comes back as words, so code 7 gives "error 7" and can't pass for the value "7" in
    // a table of expected strings.
    std::string Shown(const std::string& text) {
        const CalcResult& r = Calc(text);
        if (r.error != kOk) return "error " + std::to_string(r.error);
        return FormatNumber(r.value, 16);
    }
    long double FParam1() const { return varTable.records[kFParam1].value; }

    // Everything the two routes must agree on. Besides the result it holds the side effects: the
    // calls counted, the last argument stored and the texts shown.
    struct Steps {
        long double value;
        ErrorCode code;
        int calls;
        long double fParam1;
        std::vector<std::string> texts;
    };
    // `text` scanned and evaluated by the walk or by the ranges, from the same state.
    Steps Evaluated(const char* text, bool walk) {
        // The text doesn't go through Calc here, so the count is cleared by hand. Calls left from
        // the first run would bring the second to the call limit sooner.
        engine.callCount = 0;
        // Both runs start from the same known argument. If only one of them called a user
        // function, the values left in FParam1 could differ and show it.
        varTable.records[kFParam1].value = 0.5;
        mainStatus.texts.clear();
        LoadPrimer(text, static_cast<int>(std::strlen(text)));
        engine.scanPos = 0;
        report.errorCode = kOk;
        Tokenize();
        EXPECT_EQ(report.errorCode, kOk) << text;
        // The value is computed in its own statement because the code, count, argument and texts
        // collected on the next line are results of this evaluation.
        const long double value = walk ? EvaluateStream() : virazenie(0, engine.stream.tokenCount);
        return Steps{value, report.errorCode, engine.callCount, FParam1(), mainStatus.texts};
    }
    void ExpectSameSteps(const char* text) {
        const Steps split = Evaluated(text, false);
        const Steps walked = Evaluated(text, true);
        EXPECT_EQ(walked.code, split.code) << text;
        // After a fault only the code and the side effects are compared; the routes are free to
        // return different numbers.
        if (split.code == kOk) {
            EXPECT_EQ(walked.value, split.value) << text;
        }
        // The count is compared for failed texts too. A route that counted one call more or less
        // would meet the call limit on a different text.
        EXPECT_EQ(walked.calls, split.calls) << text;
        EXPECT_EQ(walked.fParam1, split.fParam1) << text;
        EXPECT_EQ(walked.texts, split.texts) << text;
    }
};

struct ValueCase {
    const char* text;
    const char* shown;
};
// GoogleTest finds this function by argument-dependent lookup and names the failing case by its
// text instead of dumping the bytes of the struct.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class EvaluatorValueTest : public EvaluatorTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(EvaluatorValueTest, Evaluates) { EXPECT_EQ(Shown(GetParam().text), GetParam().shown) << GetParam().text; }

// Equal operators group from the left: 1-2-3 is (1-2)-3 = -4, not 2. In 10-2*3^2/(1+2) the power
// gives 9, the product 18, the quotient 6 and the difference 4.
INSTANTIATE_TEST_SUITE_P(Precedence, EvaluatorValueTest,
                         ::testing::Values(ValueCase{"1+2*3", "7"}, ValueCase{"(1+2)*3", "9"}, ValueCase{"1-2-3", "-4"},
                                           ValueCase{"8/2/2", "2"}, ValueCase{"0/1", "0"},
                                           ValueCase{"10-2*3^2/(1+2)", "4"}, ValueCase{"2^(1+1)*3", "12"},
                                           ValueCase{"7-(2-(3-1))", "7"}));
// Powers also group from the left: 2^3^2 is 8^2 = 64, not 2^9 = 512, and 4^0.5^2 is 2^2 = 4. A
// leading sign belongs to the number, so -2^2 is (-2)^2 = 4.
INSTANTIATE_TEST_SUITE_P(PowerChain, EvaluatorValueTest,
                         ::testing::Values(ValueCase{"2^3^2", "64"}, ValueCase{"-2^2", "4"}, ValueCase{"2^-1", "0.5"},
                                           ValueCase{"(1+2^2)", "5"}, ValueCase{"3*(1+2^2)", "15"},
                                           ValueCase{"2*(3*2^2)", "24"}, ValueCase{"(2)^(3)", "8"},
                                           ValueCase{"4^0.5^2", "4"}));
// A sign before a bracket negates the whole group, also inside another group: 2-(-(3)) is 2-(-3) =
// 5.
INSTANTIATE_TEST_SUITE_P(Brackets, EvaluatorValueTest,
                         ::testing::Values(ValueCase{"((((5))))", "5"}, ValueCase{"2*(3)", "6"},
                                           ValueCase{"-(1+2)", "-3"}, ValueCase{"(-(1))", "-1"},
                                           ValueCase{"2-(-(3))", "5"}, ValueCase{"+(2)*3", "6"}));

struct CodeCase {
    const char* text;
    ErrorCode code;
};
void PrintTo(const CodeCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class EvaluatorCodeTest : public EvaluatorTest, public ::testing::WithParamInterface<CodeCase> {};

// Only the code is checked, so these cases promise nothing about the value returned with a fault.
TEST_P(EvaluatorCodeTest, Fails) { EXPECT_EQ(Calc(GetParam().text).error, GetParam().code) << GetParam().text; }

// The divisor is judged by its computed value, so 1/(1-1) fails like 1/0. A zero dividend makes no
// difference: 0/0 gives 7 as well.
INSTANTIATE_TEST_SUITE_P(DivisionByZero, EvaluatorCodeTest,
                         ::testing::Values(CodeCase{"1/0", 7}, CodeCase{"1/(1-1)", 7}, CodeCase{"2*3/0*4", 7},
                                           CodeCase{"0/0", 7}));
INSTANTIATE_TEST_SUITE_P(EmptyOperands, EvaluatorCodeTest,
                         ::testing::Values(CodeCase{"2+", 1}, CodeCase{"2*", 1}, CodeCase{"2^", 1},
                                           CodeCase{"2*(3)+", 1}, CodeCase{"(2^)", 1},
                                           // after an operand that begins with "(" the empty one counts as lacking ")"
                                           CodeCase{"(1)+", 4}, CodeCase{"(2)*", 4}, CodeCase{"(2)^", 4},
                                           CodeCase{"1+(2)^", 4}));
// The code depends on the operator: 5 for a leading "*", 6 for "/", 9 for "-" and 10 for "+"
// directly before a function name. Brackets around the faulty part don't change it.
INSTANTIATE_TEST_SUITE_P(MisplacedOperators, EvaluatorCodeTest,
                         ::testing::Values(CodeCase{"*2", 5}, CodeCase{"/2", 6}, CodeCase{"2*(*3)", 5},
                                           CodeCase{"2*(/3)", 6}, CodeCase{"-sin(1)", 9}, CodeCase{"+sin(1)", 10},
                                           CodeCase{"1+(-sin(1))", 9}, CodeCase{"2sin(1)", 2}));
// The first fault stays: later levels see it and return at once.
INSTANTIATE_TEST_SUITE_P(FirstFaultStays, EvaluatorCodeTest,
                         ::testing::Values(CodeCase{"(1/0)^(ln(0))", 7}, CodeCase{"(ln(0))^(1/0)", 32},
                                           CodeCase{"2^(1/0)", 7}, CodeCase{"(1/0)^2", 7},
                                           CodeCase{"sqrt(0-1)^acosh(0)", 33}));
// Apart from that, every operand of a power chain is evaluated and the last code raised stays.
INSTANTIATE_TEST_SUITE_P(PowerChainLastCode, EvaluatorCodeTest,
                         ::testing::Values(CodeCase{"(1/0)^(*2)", 5}, CodeCase{"(*2)^(/3)", 6},
                                           CodeCase{"(2^)^(1/0)", 1}));
// Faults a trap would have caught end the request with their own code.
INSTANTIATE_TEST_SUITE_P(
    FloatingPointFaults, EvaluatorCodeTest,
    ::testing::Values(CodeCase{"exp(20000)", 43}, CodeCase{"1e5000", 43}, CodeCase{"fact(2000)", 43},
                      CodeCase{"fact(1755)", 43}, CodeCase{"sinh(20000)", 43}, CodeCase{"cosh(0-20000)", 43},
                      CodeCase{"pow10(5000)", 43}, CodeCase{"1e4000*1e4000", 43}, CodeCase{"1e4000/1e-4000", 43},
                      CodeCase{"1e4932+1e4932", 43}, CodeCase{"0-1e4932-1e4932", 43}, CodeCase{"sqr(1e3000)", 43},
                      CodeCase{"recip(1e-4940)", 43}, CodeCase{"1e4000^2", 43}, CodeCase{"ctgh(0)", 44},
                      CodeCase{"0^(0-1)", 44}, CodeCase{"(0-8)^(1/3)", 45}, CodeCase{"exp(20000)+1/0", 43},
                      CodeCase{"1/0+exp(20000)", 7}));

// Only failure is required here, at the top level, in an argument and in a group; the code itself
// is left open.
TEST_F(EvaluatorTest, EmptyFirstOperandOfAPowerChainFails) {
    EXPECT_NE(Calc("^2").error, kOk);
    EXPECT_NE(Calc("sin(^2)").error, kOk);
    EXPECT_NE(Calc("1+(^2)").error, kOk);
}

TEST_F(EvaluatorTest, UnsplittableFactorIsReportedAtOnce) {
    EXPECT_EQ(Calc("2sin(1)").error, 2);
    EXPECT_EQ(mainStatus.Last(), "error!");
}

TEST_F(EvaluatorTest, BracketsAndSignsGiveTheExactValues) {
    const long double sine = Calc("sin(1)").value;
    EXPECT_EQ(Calc("-(sin(1))").value, -sine);
    EXPECT_EQ(Calc("0-sin(1)").value, -sine);
    EXPECT_EQ(Calc("sin(2^3)").value, Calc("sin(8)").value);
}

TEST_F(EvaluatorTest, ArithmeticAndPowersAreExtended) {
    EXPECT_EQ(Calc("1/3").value, 1.0L / 3.0L);
    EXPECT_EQ(Calc("2^64").value, 0x1p64L);
    // 2^53+1 needs 54 bits of mantissa. Rounding to double anywhere on the way would give
    // 9007199254740992.
    EXPECT_EQ(Calc("2^53+1").value, 9007199254740993.0L);
    // A negative base is accepted with a whole exponent, while (0-8)^(1/3) fails with 45.
    EXPECT_EQ(Calc("(0-2)^3").value, -8);
    // 1.1^100 to 19 digits of the true value at the extended 1.1 (mpmath).
    EXPECT_EQ(FormatNumber(Calc("1.1^100").value, 16), "13780.61233982227");
}

TEST_F(EvaluatorTest, UserFunctionSetsFParam1ToItsArgument) {
    DefineFunction("f", "x^2");
    EXPECT_EQ(Calc("f(5)").value, 25);
    EXPECT_EQ(FParam1(), 5);
    EXPECT_EQ(Calc("f(1+2)*2").value, 18);
    // The argument stays in FParam1 after the call returns; nothing puts the earlier value back.
    EXPECT_EQ(FParam1(), 3);
}

TEST_F(EvaluatorTest, NestedCallsScanEachBodyWithItsOwnArgument) {
    DefineFunction("f", "x+1");
    DefineFunction("g", "x*3");
    // The inner call runs first: g(2) stores 2 and gives 6, then f stores 6 and gives 7. That is
    // why 6 remains in FParam1.
    EXPECT_EQ(Calc("f(g(2))").value, 7);
    EXPECT_EQ(FParam1(), 6);
    // The caller's stream is whole again after each call.
    EXPECT_EQ(Calc("f(2)*g(2)+f(3)").value, 22);
    EXPECT_EQ(FParam1(), 3);
    EXPECT_EQ(Calc("f(1)^2+10").value, 14);
}

// A fault inside a body becomes the code of the whole command, and the "+1" after the call doesn't
// hide it.
TEST_F(EvaluatorTest, FunctionBodyFaultEndsTheRequest) {
    DefineFunction("d", "x/0");
    DefineFunction("p", "x^");
    EXPECT_EQ(Calc("d(1)+1").error, 7);
    EXPECT_EQ(Calc("p(1)").error, 1);
}

TEST_F(EvaluatorTest, BodyThatNoLongerScansShowsItsOwnFault) {
    DefineVariable("k", 2);
    DefineFunction("fk", "k*x");
    ASSERT_EQ(Calc("fk(3)").value, 6);
    // The stored body still names k, so calling fk now fails although the same call gave 6 a
    // moment ago.
    DeleteVariable(FindVariable("k"));
    // The call stands alone, as base, as exponent and as summand, since each position reaches the
    // body by another path and must report the same code.
    for (const char* text : {"fk(3)", "fk(3)^2", "2^fk(3)", "1+fk(3)"}) {
        const CalcResult& r = Calc(text);
        EXPECT_EQ(r.error, 16) << text;
        EXPECT_EQ(std::string(MessageOf(r.error).View()), "unknown variable: k") << text;
    }
    // The caller's six tokens are back in place.
    EXPECT_EQ(engine.stream.tokenCount, 6);
}

TEST_F(EvaluatorTest, BuiltinFactorOfTheWrongShapeInABodyFailsWithCode2) {
    DefineFunction("w", "sin(1)2");
    DefineFunction("v", "sin(1)(2)");
    DefineFunction("u", "2 3");
    EXPECT_EQ(Calc("w(0)").error, 2);
    EXPECT_EQ(Calc("v(0)").error, 2);
    EXPECT_EQ(Calc("u(0)").error, 2);
}

TEST_F(EvaluatorTest, SelfCallingFunctionStopsAtTheCallLimit) {
    DefineFunction("f", "f(x)");
    EXPECT_EQ(Calc("f(1)").error, 2);
    EXPECT_EQ(mainStatus.Last(), "error!");
    // The two functions call each other, which shows that the limit counts calls across functions
    // and not for each one separately.
    DefineFunction("a", "b(x)+1");
    DefineFunction("b", "a(x)+1");
    EXPECT_EQ(Calc("a(1)").error, 2);
}

// The one pass over the text takes a well-formed command without user
// functions and gives the walk's value to the bit; any other text it declines,
// raising and showing nothing.
TEST_F(EvaluatorTest, OnePassGivesTheWalksValueOrDeclines) {
    DefineVariable("v", 3);
    // With f defined, "f(2)" is declined because it calls a user function and not because the name
    // is unknown. The name k stays undefined for "k+1".
    DefineFunction("f", "x+1");
    struct Case {
        const char* text;
        bool taken;
    };
    // A sign after an operator is taken before a number, as in 2^-3, but declined before a
    // bracket, as in 2^-(3). Texts that would fault, such as 1/0, are declined too, which leaves
    // raising the code to the other route.
    const Case cases[] = {
        {"-2^2", true},      {"-(2)^2", true},    {"2^-3", true},    {" - 1 + ( - 2 ) * 3", true},
        {"(-(3))", true},    {"+(2)*3", true},    {"2--3", true},    {"2-+3", true},
        {"-v*pi+E", true},   {"sin(-(1))", true}, {"1.5e3/7", true}, {"((1))+(((2)))^2", true},
        {"1/3*3-1", true},   {"2^0.5^2", true},   {"2*-(3)", false}, {"--5", false},
        {"-sin(1)", false},  {"2^-(3)", false},   {"f(2)", false},   {"1/0", false},
        {"sqrt(-1)", false}, {"k+1", false},      {"1.2.3", false},  {"()", false},
        {"(1", false},       {"1)", false},       {"2pi", false},    {"sin (1)", false},
        {"1e99999", false},  {"", false},         {" ", false},      {"1 2", false},
    };
    for (const Case& c : cases) {
        LoadPrimer(c.text, static_cast<int>(std::strlen(c.text)));
        engine.scanPos = 0;
        report.errorCode = kOk;
        mainStatus.texts.clear();
        long double value = 0;
        EXPECT_EQ(EvaluateInOnePass(value), c.taken) << c.text;
        EXPECT_EQ(report.errorCode, kOk) << c.text;
        EXPECT_TRUE(mainStatus.texts.empty()) << c.text;
        // A declined text has no value to compare, and some of them wouldn't even scan without a
        // fault.
        if (!c.taken) continue;
        Tokenize();
        ASSERT_EQ(report.errorCode, kOk) << c.text;
        const long double walked = EvaluateStream();
        ASSERT_EQ(report.errorCode, kOk) << c.text;
        // An x87 extended value fills 10 bytes; the rest of the long double is padding with no
        // defined content. Comparing bytes also tells -0 from +0, which == doesn't.
        EXPECT_EQ(std::memcmp(&value, &walked, 10), 0) << c.text;
    }
}

TEST_F(EvaluatorTest, CallLimitFailsTheHundredthExpressionCall) {
    // One call of g costs its argument, its body and 47 power operands: 49 calls.
    std::string body = "x";
    // Starting at 1 adds 46 more operands to the first x, 47 in all. Any change here shifts the 99
    // and 100 calls the test relies on.
    for (int i = 1; i < 47; ++i) body += "^x";
    DefineFunction("g", body.c_str());
    // The top level plus two calls of g: 99 calls.
    const CalcResult& ok = Calc("g(1)+g(1)");
    EXPECT_EQ(ok.error, kOk);
    EXPECT_EQ(ok.value, 2);
    // A bracket group adds the hundredth.
    EXPECT_EQ(Calc("g(1)+g(1)+(1)").error, 2);
    EXPECT_EQ(mainStatus.Last(), "error!");
    // The count starts afresh with every request.
    EXPECT_EQ(Calc("g(1)+g(1)").error, kOk);
}

TEST_F(EvaluatorTest, FaultInAnArgumentKeepsTheFunctionFromBeingCalled) {
    DefineFunction("f", "x+1");
    // The successful call leaves 7 in FParam1 as a marker. If a later command called f in spite of
    // the fault, its argument would replace the 7.
    ASSERT_EQ(Calc("f(7)").value, 8);
    EXPECT_EQ(Calc("f(exp(20000))").error, 43);
    EXPECT_EQ(FParam1(), 7);
    // The fault is in the base here, and the exponent f(2) must not run: a 2 in FParam1 would give
    // it away.
    EXPECT_EQ(Calc("exp(20000)^f(2)").error, 43);
    EXPECT_EQ(FParam1(), 7);
    EXPECT_EQ(Calc("(1/0)^f(2)").error, 7);
    EXPECT_EQ(FParam1(), 7);
}

// fact(1754) is the largest factorial that fits, as fact(1755) overflows with code 43. 1e400 is
// far above the double limit of about 1.8e308, so passing through double would lose it.
TEST_F(EvaluatorTest, ExtendedRangeHoldsValuesBeyondDouble) {
    const CalcResult& r = Calc("fact(1754)");
    EXPECT_EQ(r.error, kOk);
    EXPECT_GT(r.value, 1e4930L);
    EXPECT_EQ(Shown("1e400/1e399"), "10");
    EXPECT_EQ(Shown("1e400"), "1e+400");
}

// A well-formed stream is walked once instead of split into ranges; the walk
// must take virazenie's steps: the same value, code, status texts, call count
// and FParam1, with faults, the power chain's last code and the call limit.
TEST_F(EvaluatorTest, WalkOfAWellFormedStreamTakesTheStepsOfVirazenie) {
    DefineFunction("f", "x^2+2*x+1");
    DefineFunction("d", "x/0");
    DefineFunction("p", "x^");  // not well-formed, so its body is split into ranges
    DefineFunction("s", "x+#");
    // This body calls itself, so both routes must stop at the limit with the same count.
    DefineFunction("r", "r(x)");
    // g again costs 49 calls, so g(1)+g(1) ends at 99. The texts built around it sit at the edge
    // of the limit, where a single call counted differently changes the outcome.
    std::string chain = "x";
    for (int i = 1; i < 47; ++i) chain += "^x";
    DefineFunction("g", chain.c_str());
    // No expected values are listed because the routes are only compared with each other. For
    // orientation, f(3)+f(2.5)*2-f(1) is 16+24.5-4 = 36.5.
    for (const char* text : {"2*(3+4)-17/5+2.5*(8-3)",
                             "((2+3)*(4-1))^2/(7+8)-pow10(2)/25",
                             "((((5))))",
                             "(2)^(3)^((2))",
                             "-2^2",
                             "2^-1*3",
                             "-(1+2)*(-(3))",
                             "sin(1)^2+cos(1)^2",
                             "1/0",
                             "2*3/0*4",
                             "(1/0)^(ln(0))",
                             "(ln(0))^(1/0)",
                             "sqrt(0-1)^acosh(0)",
                             "ln(0)^f(2)^(3)",
                             "exp(20000)^f(2)",
                             "(1/0)^f(2)",
                             "0^(0-1)",
                             "(0-8)^(1/3)",
                             "1e4000^2+1",
                             "exp(20000)+1/0",
                             "1/0+exp(20000)",
                             "fact(0-1)^fact(0.5)",
                             "f(3)+f(2.5)*2-f(1)",
                             "f(f(f(2)))",
                             "f(2)^f(1)",
                             "d(1)+1",
                             "p(1)+2",
                             "2^p(1)",
                             "s(1)",
                             "1+s(1)^2",
                             "r(1)",
                             "g(1)+g(1)",
                             "g(1)+g(1)+(1)",
                             "g(1)+g(1)+((1))",
                             "(g(1))+g(1)",
                             "g(1)+g(1)^1",
                             "g(1)*(g(1))",
                             "ln(0)^g(1)^g(1)",
                             "g(1)+ln(0)^(((1)))^(1)",
                             "g(1)+f(2)^f(3)"}) {
        ExpectSameSteps(text);
    }
}

// Every text of up to six pieces that scans to a well-formed stream, and a
// well-formed stream passes every syntax check.
TEST_F(EvaluatorTest, WalkTakesTheStepsOfVirazenieOnEveryShortStream) {
    DefineFunction("f", "x^2+2*x+1");
    DefineFunction("p", "x^");
    const char* const pieces[] = {"2", "0.5", "(", ")", "+", "-", "*", "/", "^", "ln", "f", "p"};
    constexpr int kPieces = static_cast<int>(std::size(pieces));
    int compared = 0;
    // With 12 pieces, length 6 alone gives 12^6 = 2985984 texts, so one more piece or a greater
    // length makes the test much slower. The numbers still fit an int.
    for (int length = 1; length <= 6; ++length) {
        int combinations = 1;
        for (int i = 0; i < length; ++i) combinations *= kPieces;
        // Each number is read as a base-12 numeral, lowest digit first, and each digit picks a
        // piece. For length 3, 48 has the digits 0, 4, 0 and gives "2 + 2 ".
        for (int number = 0; number < combinations; ++number) {
            std::string text;
            for (int i = 0, rest = number; i < length; ++i, rest /= kPieces) {
                text += pieces[rest % kPieces];
                // The blank keeps neighbouring pieces apart; without it "2" and "2" would run
                // together as 22.
                text += ' ';
            }
            LoadPrimer(text.data(), static_cast<int>(text.size()));
            engine.scanPos = 0;
            report.errorCode = kOk;
            Tokenize();
            std::uint8_t match[kMaxTokens];
            // The scan code is tested first, so WellFormed sees only streams that scanned without
            // a fault. The match array is there for WellFormed to fill and isn't read here.
            if (report.errorCode || !WellFormed(engine.stream, match)) continue;
            CheckSyntax();
            ASSERT_EQ(report.errorCode, kOk) << text;
            ExpectSameSteps(text.c_str());
            // The comparisons in ExpectSameSteps don't end the test by themselves. Leaving here
            // reports the first text that differs instead of flooding the log with later ones.
            if (HasFailure()) return;
            ++compared;
        }
    }
    // Without this floor the test would also pass if nearly every text were skipped, for example
    // after a change that made WellFormed reject too much.
    EXPECT_GT(compared, 1500);
}

}  // namespace
}  // namespace vorbex::testing
