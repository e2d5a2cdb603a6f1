// The nine neighbour checks: which code stays, and the messages shown on the way.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "base/errors.h"
#include "support/engine_fixture.h"

namespace vorbex::testing {
namespace {

// Shared by two suites: one where the syntax check finds the fault, and one where it lets the text
// through and the code comes from the evaluator.
struct SyntaxCase {
    const char* text;
    ErrorCode code;
};
void PrintTo(const SyntaxCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class SyntaxCodeTest : public EngineTest, public ::testing::WithParamInterface<SyntaxCase> {};

// The returned code and the last message shown must name the same fault, even when earlier checks
// have shown messages of their own.
TEST_P(SyntaxCodeTest, FinalCodeAndItsMessageOnTheMainLine) {
    const SyntaxCase& c = GetParam();
    EXPECT_EQ(Calc(c.text).error, c.code) << c.text;
    EXPECT_EQ(mainStatus.Last(), std::string(MessageOf(c.code).View())) << c.text;
}

// "a=" has a target but nothing to assign, and a lone operator has no operand: none of them holds
// a value.
INSTANTIATE_TEST_SUITE_P(NoValue, SyntaxCodeTest,
                         ::testing::Values(SyntaxCase{"a=", 8}, SyntaxCase{"+", 8}, SyntaxCase{"*", 8}));
// A constant counts as a value just as a number does.
INSTANTIATE_TEST_SUITE_P(AdjacentValues, SyntaxCodeTest,
                         ::testing::Values(SyntaxCase{"2 3", 36}, SyntaxCase{"2 pi", 36}, SyntaxCase{"e pi", 36}));
// In these pairs a / gives 12, otherwise a * gives 11, otherwise a ^ gives 20; two signs go by the
// first, 9 for minus and 10 for plus. The sign stands before sin(1) because before a number it
// would be folded in, and 2*-3 is valid.
INSTANTIATE_TEST_SUITE_P(AdjacentOperators, SyntaxCodeTest,
                         ::testing::Values(SyntaxCase{"2*/3", 12}, SyntaxCase{"2-/3", 12}, SyntaxCase{"2+*3", 11},
                                           SyntaxCase{"2^*3", 11}, SyntaxCase{"2*-sin(1)", 11},
                                           SyntaxCase{"2/-sin(1)", 12}, SyntaxCase{"2^-sin(1)", 20},
                                           SyntaxCase{"2^^3", 20}, SyntaxCase{"2--", 9}, SyntaxCase{"2++", 10},
                                           SyntaxCase{"2-+sin(1)", 9}, SyntaxCase{"2+-sin(1)", 10},
                                           SyntaxCase{"2*/3-+", 12}));  // only the first pair counts
// 4 is an unclosed bracket, 3 one closed too often, 17 an empty pair and 18 an operator right
// before ")". In "2e5)" the bracket is not taken as part of the exponent, so it counts as one too
// many.
INSTANTIATE_TEST_SUITE_P(Brackets, SyntaxCodeTest,
                         ::testing::Values(SyntaxCase{"(", 4}, SyntaxCase{"2*(3", 4}, SyntaxCase{"(2))", 3},
                                           SyntaxCase{"2e5)", 3}, SyntaxCase{"()", 17}, SyntaxCase{"(sin())", 17},
                                           SyntaxCase{"1+()", 17}, SyntaxCase{"(2+)", 18}, SyntaxCase{"(2-)", 18},
                                           SyntaxCase{"(2*)", 18}, SyntaxCase{"(2/)", 18}));
// 13 is a value before "(", 14 something other than an operator after ")", and 15 a text that
// begins with ")". The blank in "e (2)" matters, since a name directly before a bracket is read as
// a function.
INSTANTIATE_TEST_SUITE_P(BracketNeighbours, SyntaxCodeTest,
                         ::testing::Values(SyntaxCase{"2(3)", 13}, SyntaxCase{"e (2)", 13}, SyntaxCase{"(1)(2)", 14},
                                           SyntaxCase{"(1)2", 14}, SyntaxCase{"(1)sin(2)", 14}, SyntaxCase{")", 15},
                                           SyntaxCase{")1(", 15}));

// The codes stand in the order they are shown. The list must not be empty, because its last entry
// is the expected result.
struct SequenceCase {
    const char* text;
    std::vector<ErrorCode> reported;
};
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class SyntaxSequenceTest : public EngineTest, public ::testing::WithParamInterface<SequenceCase> {};

// All checks run and each failure is shown at once; the last one stays.
TEST_P(SyntaxSequenceTest, ShowsEveryFailingCheckInOrder) {
    const SequenceCase& c = GetParam();
    std::vector<std::string> expected;
    // The texts are looked up before the calculation runs, so a code whose message carries a name
    // from the input, such as 16, does not fit in these cases.
    for (ErrorCode code : c.reported) expected.emplace_back(MessageOf(code).View());
    EXPECT_EQ(Calc(c.text).error, c.reported.back());
    EXPECT_EQ(mainStatus.texts, expected) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Checks, SyntaxSequenceTest,
                         ::testing::Values(SequenceCase{"(", {8, 4}}, SequenceCase{"()", {8, 19, 17}},
                                           SequenceCase{"(sin())", {8, 19, 17}}, SequenceCase{")", {8, 19, 3, 15}},
                                           SequenceCase{"(1)(2)", {13, 14}}, SequenceCase{"2 3+*4", {36, 11}},
                                           SequenceCase{"2*/3-+", {12}}));

class SyntaxPassTest : public EngineTest, public ::testing::WithParamInterface<SyntaxCase> {};

// Shapes the check lets through; only the evaluator can refuse them.
TEST_P(SyntaxPassTest, ReachesTheEvaluator) {
    const SyntaxCase& c = GetParam();
    EXPECT_EQ(Calc(c.text).error, c.code) << c.text;
    // No syntax message was shown; code 2 of an unsplittable factor is shown at once.
    for (const std::string& t : mainStatus.texts) {
        EXPECT_EQ(t, std::string(MessageOf(c.code).View())) << c.text;
    }
}

// The check for an operator before ")" does not cover ^, so "(2^)" gets code 1 from the evaluator
// where "(2+)" gets 18. An operator at the very end and a number directly before a function also
// pass. "-(2)" has a value because the scanner puts a 0 in front.
INSTANTIATE_TEST_SUITE_P(Shapes, SyntaxPassTest,
                         ::testing::Values(SyntaxCase{"2*+3", kOk}, SyntaxCase{"sin(1)", kOk},
                                           SyntaxCase{"2^(1+1)", kOk}, SyntaxCase{"-(2)", kOk},
                                           SyntaxCase{"(2)^(3)", kOk}, SyntaxCase{"(2^)", 1}, SyntaxCase{"2+", 1},
                                           SyntaxCase{"2^", 1}, SyntaxCase{"2sin(1)", 2}));

}  // namespace
}  // namespace vorbex::testing
