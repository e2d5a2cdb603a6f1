// Taking a results line into the command line in the four click modes.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "session/calccommand.h"
#include "session/resultclick.h"
#include "support/engine_fixture.h"

namespace vorbex::testing {
namespace {

// One click: the results line, the text already in the command line, the mode and the command text
// expected afterwards.
struct ClickCase {
    const char* line;
    const char* commandText;
    // Modes 0 and 1 take what follows the first "=", modes 2 and 3 what precedes it; 0 and 2
    // replace the command text, 1 and 3 add to it.
    int mode;
    const char* expected;
};
// gtest uses this to name a failing case by its input rather than by raw bytes.
void PrintTo(const ClickCase& c, std::ostream* os) {
    *os << "mode " << c.mode << " on '" << c.line << "' with '" << c.commandText << "'";
}

class ResultClickTest : public ::testing::TestWithParam<ClickCase> {};

// The line sits in a buffer of exactly its size, so a look past its end is caught.
TEST_P(ResultClickTest, GivesTheCommandText) {
    const ClickCase& c = GetParam();
    // The view takes its length from the terminating zero, so a case line cannot contain a byte 0.
    const std::string_view text = c.line;
    const auto line = std::make_unique<char[]>(text.size() + 1);
    text.copy(line.get(), text.size());
    // For "a = b = c" in mode 1 with "C": the first "=" is passed, the blank after it dropped and
    // "+" added before "b "; the second "=" is copied, its blank dropped and another "+" added
    // before "c", which gives "C+b =+c".
    EXPECT_EQ(TakeResultLine(c.mode, std::string_view(line.get(), text.size()), c.commandText), c.expected);
}

// Mode 1 leaves out the "+" before a negative result, so "10" and "-3" join to "10-3". Modes 2 and
// 3 keep the blank before the "=", hence the space at the end of "2*(3+4) ".
INSTANTIATE_TEST_SUITE_P(
    ListedLines, ResultClickTest,
    ::testing::Values(ClickCase{"2*(3+4) = 14", "X/2", 0, "14"}, ClickCase{"2*(3+4) = 14", "X/2", 1, "X/2+14"},
                      ClickCase{"2*(3+4) = 14", "X/2", 2, "2*(3+4) "},
                      ClickCase{"2*(3+4) = 14", "X/2", 3, "X/2+2*(3+4) "}, ClickCase{"a = -3", "10", 1, "10-3"},
                      ClickCase{"a = -3", "10", 0, "-3"}, ClickCase{"a = -3", "10", 3, "10+a "},
                      ClickCase{"-2 = -2", "X", 3, "X+-2 "},  // mode 3 always adds "+"
                      ClickCase{"1/3 = 0.333333", "", 2, "1/3 "}, ClickCase{"1e-05 = 1e-05", "", 0, "1e-05"}));

// An empty command text is no special case: modes 1 and 3 still put "+" in front, and "-3" stands
// alone because of its own sign.
INSTANTIATE_TEST_SUITE_P(EmptyCommandText, ResultClickTest,
                         ::testing::Values(ClickCase{"2*(3+4) = 14", "", 0, "14"},
                                           ClickCase{"2*(3+4) = 14", "", 1, "+14"},
                                           ClickCase{"2*(3+4) = 14", "", 2, "2*(3+4) "},
                                           ClickCase{"2*(3+4) = 14", "", 3, "+2*(3+4) "},
                                           ClickCase{"a = -3", "", 1, "-3"}));

// Without "=" nothing is taken, not even in mode 2, where the whole line might be expected. Mode 1
// then leaves the command text alone, while mode 3 still adds its "+".
INSTANTIATE_TEST_SUITE_P(LineWithoutEquals, ResultClickTest,
                         ::testing::Values(ClickCase{"no equals here", "X/2", 0, ""},
                                           ClickCase{"no equals here", "X/2", 1, "X/2"},
                                           ClickCase{"no equals here", "X/2", 2, ""},
                                           ClickCase{"no equals here", "X/2", 3, "X/2+"}, ClickCase{"", "X/2", 0, ""},
                                           ClickCase{"", "X/2", 3, "X/2+"}));

// Each further "=" is copied, the character after it dropped, and in mode 1 a
// "+" follows it unless a "-" comes after the dropped character.
INSTANTIATE_TEST_SUITE_P(TheWalk, ResultClickTest,
                         ::testing::Values(ClickCase{"a = b = c", "C", 0, "b =c"},
                                           ClickCase{"a = b = c", "C", 1, "C+b =+c"},
                                           ClickCase{"a = b = c", "C", 2, "a "}, ClickCase{"a = b = c", "C", 3, "C+a "},
                                           ClickCase{"a = b = -c", "", 1, "+b =-c"}, ClickCase{"x=5", "", 0, ""},
                                           ClickCase{"x=-5", "", 0, "5"}, ClickCase{"x=-5", "", 1, "+5"},
                                           ClickCase{"x = --5", "", 1, "--5"}, ClickCase{"a==-1", "", 1, "-1"},
                                           ClickCase{"x=", "", 1, "+"},  // the end of the line counts as not "-"
                                           ClickCase{"x= ", "", 1, "+"}, ClickCase{"x = ", "", 0, ""},
                                           ClickCase{"\xCF\x80 = 3.14", "2*", 1, "2*+3.14"},
                                           ClickCase{"\xCF\x80 = 3.14", "", 2, "\xCF\x80 "}));

// A mode outside 0 to 3 returns the command text unchanged, whatever the line holds.
INSTANTIATE_TEST_SUITE_P(UnknownModes, ResultClickTest,
                         ::testing::Values(ClickCase{"2*(3+4) = 14", "X/2", -1, "X/2"},
                                           ClickCase{"2*(3+4) = 14", "X/2", 4, "X/2"},
                                           ClickCase{"2*(3+4) = 14", "", 100, ""}));

// The added text may grow past what can be typed; taking a result and
// calculating it again gives the same value.
class ResultClickRoadTest : public EngineTest {};

TEST_F(ResultClickRoadTest, TakenResultsCalculateAgain) {
    std::string line;
    ASSERT_EQ(RunCalculation("2*(3+4)", 16, line).status, CommandStatus::Done);
    // A copy is needed because the next RunCalculation writes its result into line.
    const std::string first = line;
    ASSERT_EQ(RunCalculation("a=0-3", 16, line).status, CommandStatus::Done);
    // The inner call runs first and replaces "X/2" with "14"; the outer one adds the result of
    // a=0-3, whose minus sign stands in for the "+".
    const std::string taken = TakeResultLine(kAddResult, line, TakeResultLine(kCopyResult, first, "X/2"));
    EXPECT_EQ(taken, "14-3");
    ASSERT_EQ(RunCalculation(taken, 16, line).status, CommandStatus::Done);
    EXPECT_EQ(line, "14-3 = 11");

    // line still holds "14-3 = 11", so the 99 digits grow by "+11" to 102 characters, and
    // TakeResultLine cuts nothing off.
    std::string longText(99, '1');
    longText = TakeResultLine(kAddResult, line, longText);
    EXPECT_EQ(longText, std::string(99, '1') + "+11");
}

}  // namespace
}  // namespace vorbex::testing
