// The variable and function tables: system variables, find-or-add with the
// spare slot, delete and duplicate, and the shift of X, Y and Z.
#include <gtest/gtest.h>

#include <ostream>

#include <cstring>
#include <string>
#include <vector>

#include "base/errors.h"
#include "support/engine_fixture.h"
#include "tables/tables.h"

namespace vorbex::testing {
namespace {

class TablesTest : public EngineTest {
protected:
    // FindOrAddVariable takes a writable buffer of kNameSize and clears what follows the name in
    // it, so a literal can't be passed. The zeroed local copy is what it gets instead.
    static int AddVariable(const char* name) {
        char buf[kNameSize] = {};
        CopyField(buf, kNameSize, name);
        return FindOrAddVariable(buf);
    }
    static int AddFunction(const char* name) {
        char buf[kNameSize] = {};
        CopyField(buf, kNameSize, name);
        return FindOrAddFunction(buf);
    }
    static std::vector<std::string> FunctionNames() {
        std::vector<std::string> names;
        for (int i = 0; i < FunctionCount(); ++i) names.emplace_back(FunctionName(i));
        return names;
    }
    static std::vector<std::string> VariableNames() {
        std::vector<std::string> names;
        for (int i = 0; i < VariableCount(); ++i) names.emplace_back(VariableName(i));
        return names;
    }
};

// The system variables take indexes 0 to 4, which is why the first variable a test adds gets index
// 5. Their kind is '1', while a newly added record starts with '0'.
TEST_F(TablesTest, FreshTablesHoldTheFiveSystemVariablesOnly) {
    struct {
        const char* name;
        const char* comment;
    } const expected[] = {{"FParam1", "parametr of users' function"},
                          {"VParam1", "given value"},
                          {"X", "last result"},
                          {"Y", "previous X"},
                          {"Z", "previous Y"}};
    ASSERT_EQ(VariableCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(VariableName(i), expected[i].name);
        EXPECT_STREQ(VariableComment(i), expected[i].comment);
        EXPECT_EQ(VariableKind(i), '1');
        EXPECT_EQ(VariableValue(i), 0);
    }
    EXPECT_EQ(FunctionCount(), 0);
}

TEST_F(TablesTest, NewVariableIsAppendedWithDefaults) {
    EXPECT_EQ(AddVariable("a"), 5);
    EXPECT_EQ(AddVariable("b"), 6);
    EXPECT_EQ(VariableCount(), 7);
    EXPECT_STREQ(VariableName(6), "b");
    EXPECT_EQ(VariableValue(6), 0);
    EXPECT_EQ(VariableKind(6), '0');
    EXPECT_STREQ(VariableComment(6), " no comments ");
    // A string comparison would stop at the first terminator. Comparing the kNameSize - 1 bytes
    // after "b" also proves that the rest of the name field is zero.
    const char zeros[kNameSize] = {};
    EXPECT_EQ(std::memcmp(varTable.records[6].name + 1, zeros, kNameSize - 1), 0);
}

TEST_F(TablesTest, ExistingVariableIsFoundAndLeftAlone) {
    AddVariable("a");
    // The value 4 marks the record. Had the second add reset it to defaults, the value read below
    // would be 0.
    varTable.records[5].value = 4;
    EXPECT_EQ(AddVariable("a"), 5);
    EXPECT_EQ(AddVariable("X"), kX);
    EXPECT_EQ(VariableCount(), 6);
    EXPECT_EQ(VariableValue(5), 4);
}

TEST_F(TablesTest, NamesAreCaseSensitive) {
    EXPECT_EQ(AddVariable("Abc"), 5);
    EXPECT_EQ(AddVariable("abc"), 6);
    EXPECT_EQ(FindVariable("ABC"), -1);
    EXPECT_EQ(FindVariable("abc"), 6);
    EXPECT_EQ(FindVariable("x"), -1);
}

TEST_F(TablesTest, FindOrAddClearsTheCallersBufferAfterTheName) {
    // Bytes are placed behind the terminator on purpose. After the call both the caller's buffer
    // and the stored name must hold "ab" followed by zeros only, so the whole field can be
    // compared with memcmp.
    char buf[kNameSize] = {'a', 'b', '\0', 'j', 'u', 'n', 'k', '!', '!', '!'};
    EXPECT_EQ(FindOrAddVariable(buf), 5);
    const char expected[kNameSize] = {'a', 'b'};
    EXPECT_EQ(std::memcmp(buf, expected, kNameSize), 0);
    EXPECT_EQ(std::memcmp(varTable.records[5].name, expected, kNameSize), 0);
    // Different bytes behind the same name must still find record 5, because only the part up to
    // the terminator counts as the name.
    char again[kNameSize] = {'a', 'b', '\0', 'x'};
    EXPECT_EQ(FindOrAddVariable(again), 5);
}

// With the 5 system variables, 94 more make 99 records at indexes 0 to 98. The slot at kSpareSlot
// lies behind them and is never counted.
TEST_F(TablesTest, VariableTableHolds94UserVariables) {
    int added = 0;
    for (int i = 0; i < 94; ++i) {
        char name[kNameSize] = {};
        CopyField(name, kNameSize, ("v" + std::to_string(i)).c_str());
        if (FindOrAddVariable(name) == 5 + i) ++added;
    }
    EXPECT_EQ(added, 94);
    EXPECT_EQ(VariableCount(), 99);
    EXPECT_TRUE(mainStatus.texts.empty());

    // A refused add doesn't return a negative index. It returns kSpareSlot, sets the error code
    // and writes to the main status line, so a caller has to compare the result with kSpareSlot.
    // The count stays at 99, so a search doesn't find the refused name.
    EXPECT_EQ(AddVariable("extra"), kSpareSlot);
    EXPECT_EQ(report.errorCode, 21);
    EXPECT_EQ(mainStatus.Last(), "maximum quantity of variables - 100");
    EXPECT_EQ(VariableCount(), 99);
    EXPECT_EQ(FindVariable("extra"), -1);

    // An existing name is still found, with no message.
    report.errorCode = kOk;
    // Emptied together with the error code, so that the checks below see only what the lookup of
    // "v50" leaves behind. That name was added at 5 + 50 = 55.
    mainStatus.texts.clear();
    EXPECT_EQ(AddVariable("v50"), 55);
    EXPECT_EQ(report.errorCode, kOk);
    EXPECT_TRUE(mainStatus.texts.empty());
}

// There are no system functions, so all 99 records are free for the user and the index equals the
// number in the name. The refusal works as for variables, with its own code and message.
TEST_F(TablesTest, FunctionTableHolds99Functions) {
    for (int i = 0; i < 99; ++i) {
        char name[kNameSize] = {};
        CopyField(name, kNameSize, ("f" + std::to_string(i)).c_str());
        ASSERT_EQ(FindOrAddFunction(name), i);
    }
    EXPECT_TRUE(mainStatus.texts.empty());
    EXPECT_EQ(AddFunction("extra"), kSpareSlot);
    EXPECT_EQ(report.errorCode, 37);
    EXPECT_EQ(mainStatus.Last(), "maximum quantitiy of functions - 100");
    EXPECT_EQ(FunctionCount(), 99);
    report.errorCode = kOk;
    EXPECT_EQ(AddFunction("f98"), 98);
    EXPECT_EQ(report.errorCode, kOk);
}

// A function added by name alone can already be evaluated in form, since its formula is "1" and
// not empty. Adding the same name again returns the same index.
TEST_F(TablesTest, NewFunctionHasFormulaOne) {
    EXPECT_EQ(AddFunction("sq"), 0);
    EXPECT_STREQ(FunctionName(0), "sq");
    EXPECT_STREQ(FunctionFormula(0), "1");
    EXPECT_STREQ(FunctionComment(0), " no comments ");
    EXPECT_EQ(FunctionKind(0), '0');
    EXPECT_EQ(FindFunction("sq"), 0);
    EXPECT_EQ(FindFunction("Sq"), -1);
    EXPECT_EQ(AddFunction("sq"), 0);
    EXPECT_EQ(FunctionCount(), 1);
}

TEST_F(TablesTest, DeleteClosesTheGapInOrder) {
    for (const char* name : {"a", "b", "c", "d", "e"}) AddVariable(name);
    // The letters a to e take indexes 5 to 9, so d is record 8 and e is record 9. After c at index
    // 7 is deleted, the value 8 must be found at index 7 and the value 9 at index 8, which shows
    // that values move with their names.
    varTable.records[8].value = 8;
    varTable.records[9].value = 9;
    DeleteVariable(7);
    EXPECT_EQ(VariableNames(), (std::vector<std::string>{"FParam1", "VParam1", "X", "Y", "Z", "a", "b", "d", "e"}));
    EXPECT_EQ(VariableValue(7), 8);
    EXPECT_EQ(VariableValue(8), 9);
}

// One added variable gives a count of 6 and one function a count of 1, so 6 and 1 are the first
// indexes past the records. These calls must change nothing and report nothing.
TEST_F(TablesTest, DeleteOutsideTheRecordsDoesNothing) {
    AddVariable("a");
    AddFunction("f");
    DeleteVariable(-1);
    DeleteVariable(6);
    DeleteVariable(kSpareSlot);
    DeleteFunction(-1);
    DeleteFunction(1);
    EXPECT_EQ(VariableCount(), 6);
    EXPECT_EQ(FunctionCount(), 1);
    EXPECT_TRUE(mainStatus.texts.empty());
}

TEST_F(TablesTest, DeleteFunctionMovesWholeRecords) {
    DefineFunction("f", "x+1");
    DefineFunction("g", "x*2");
    DefineFunction("h", "x^3");
    DeleteFunction(0);
    EXPECT_EQ(FunctionNames(), (std::vector<std::string>{"g", "h"}));
    EXPECT_STREQ(FunctionFormula(0), "x*2");
    EXPECT_STREQ(FunctionFormula(1), "x^3");
}

struct DuplicateCase {
    const char* name;
    const char* copy;
};
// GoogleTest finds this overload through the parameter's namespace and prints the function name
// for a failing case instead of raw bytes.
void PrintTo(const DuplicateCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class DuplicateNameTest : public TablesTest, public ::testing::WithParamInterface<DuplicateCase> {};

// The original stands at index 1 between two others. The copy must land at index 2 and push "z"
// from 2 to 3 with its formula intact.
TEST_P(DuplicateNameTest, CopyFollowsTheOriginalWithTheNextName) {
    DefineFunction("a", "x");
    DefineFunction(GetParam().name, "x*x");
    DefineFunction("z", "2");
    DuplicateFunction(1);
    EXPECT_EQ(FunctionNames(), (std::vector<std::string>{"a", GetParam().name, GetParam().copy, "z"}));
    EXPECT_STREQ(FunctionFormula(2), "x*x");
    EXPECT_STREQ(FunctionComment(2), " no comments ");
    EXPECT_EQ(FunctionKind(2), '0');
    EXPECT_STREQ(FunctionFormula(3), "2");
    // A nine-character name fills bytes 0 to 8, so byte 9 has to remain the terminator whatever
    // suffix was added.
    EXPECT_EQ(funcTable.records[2].name[9], '\0');
}

// A last digit below 9 is raised by one, so "sq1" gives "sq2" and "f0" gives "f1". After a letter
// or a 9 a "1" is appended, so "sq9" gives "sq91". A name that already has nine characters is
// copied unchanged, even when it ends in a digit.
INSTANTIATE_TEST_SUITE_P(Names, DuplicateNameTest,
                         ::testing::Values(DuplicateCase{"sq", "sq1"}, DuplicateCase{"sq1", "sq2"},
                                           DuplicateCase{"g8", "g9"}, DuplicateCase{"sq9", "sq91"},
                                           DuplicateCase{"f0", "f1"}, DuplicateCase{"abcdefgh", "abcdefgh1"},
                                           DuplicateCase{"abcdefgh1", "abcdefgh1"},  // nine characters stay
                                           DuplicateCase{"abcdefghi", "abcdefghi"}));

// The kind '7' is neither the default nor the system kind, so it can only come from the original
// record.
TEST_F(TablesTest, DuplicateKeepsTheKindOfTheOriginal) {
    DefineFunction("f", "x");
    funcTable.records[0].kind = '7';
    DuplicateFunction(0);
    EXPECT_EQ(FunctionKind(1), '7');
}

TEST_F(TablesTest, DuplicateDoesNotCheckForAnExistingName) {
    DefineFunction("f1", "x+1");
    DefineFunction("f", "x*10");
    DuplicateFunction(1);
    EXPECT_EQ(FunctionNames(), (std::vector<std::string>{"f1", "f", "f1"}));
    // The first record of a name is the one found.
    EXPECT_EQ(FindFunction("f1"), 0);
    // Record 0 gives 1 + 1 = 2, whereas the copy with the formula x*10 would give 10. Evaluation
    // therefore uses the first record as well.
    EXPECT_EQ(Calc("f1(1)").value, 2);
}

TEST_F(TablesTest, DuplicateInAFullTableKeepsItAt99) {
    for (int i = 0; i < 99; ++i) {
        char name[kNameSize] = {};
        CopyField(name, kNameSize, ("f" + std::to_string(i)).c_str());
        FindOrAddFunction(name);
    }
    // A copy placed at index 11 would push the later records up and leave "f97" at index 98.
    // Finding "f98" there shows that nothing was shifted or lost.
    DuplicateFunction(10);
    EXPECT_EQ(FunctionCount(), 99);
    EXPECT_STREQ(FunctionName(98), "f98");
}

// The one way every caller writes an entry.
TEST_F(TablesTest, WritingAnEntryAddsOrRenamesAndLeavesSystemVariablesAlone) {
    const std::int32_t a = SetVariable("a", 2.5L, "first");
    ASSERT_EQ(a, kSystemVariables);
    EXPECT_EQ(SetVariable("a", 3), a);  // found again; a null comment keeps the comment
    EXPECT_EQ(VariableValue(a), 3);
    EXPECT_STREQ(VariableComment(a), "first");

    char renamed[kNameSize] = "b";
    // A valid index selects the record to overwrite, name included, so this renames a to b in
    // place instead of adding a record.
    EXPECT_EQ(WriteVariable(a, renamed, 4, "second"), a);
    EXPECT_EQ(VariableNames().back(), "b");
    EXPECT_EQ(VariableValue(a), 4);
    EXPECT_STREQ(VariableComment(a), "second");

    char x[kNameSize] = "X";
    // With index -1 the record is chosen by name. X is a system variable, so the write returns -1
    // and leaves both value and comment as they were.
    EXPECT_EQ(WriteVariable(-1, x, 9, "no"), -1);
    EXPECT_EQ(VariableValue(kX), 0);
    EXPECT_STREQ(VariableComment(kX), "last result");

    const std::int32_t f = SetFunction("sq", "x^2", "square");
    EXPECT_STREQ(FunctionFormula(f), "x^2");
    char cube[kNameSize] = "cube";
    // Here too a null comment keeps the stored one, so "square" survives both the rename and the
    // new formula.
    EXPECT_EQ(WriteFunction(f, cube, "x^3", nullptr), f);
    EXPECT_EQ(FunctionNames(), std::vector<std::string>{"cube"});
    EXPECT_STREQ(FunctionFormula(f), "x^3");
    EXPECT_STREQ(FunctionComment(f), "square");

    for (const char* name : {"FParam1", "VParam1", "X", "Y", "Z"}) EXPECT_TRUE(IsSystemVariableName(name)) << name;
    // The match is on the whole name and its case: "XY" merely begins with a system name, and the
    // empty string matches none.
    for (const char* name : {"x", "Vparam1", "XY", ""}) EXPECT_FALSE(IsSystemVariableName(name)) << name;
}

// Three results are needed to fill all three. After 1 and 2, X is 2 and Y is 1; pushing 3 moves
// the 1 on to Z and the 2 to Y.
TEST_F(TablesTest, PushResultShiftsXYZ) {
    PushResult(1);
    PushResult(2);
    PushResult(3);
    EXPECT_EQ(varTable.records[kX].value, 3);
    EXPECT_EQ(varTable.records[kY].value, 2);
    EXPECT_EQ(varTable.records[kZ].value, 1);
    // Only the values move.
    EXPECT_STREQ(VariableName(kX), "X");
    EXPECT_STREQ(VariableComment(kY), "previous X");
    EXPECT_EQ(VariableKind(kZ), '1');
}

}  // namespace
}  // namespace vorbex::testing
