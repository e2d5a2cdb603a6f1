// The calculation request: plain expressions, assignments, the target-name
// checks in their order, and the system variables.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/numberformat.h"
#include "engine/builtins.h"
#include "engine/engine.h"
#include "engine/request.h"
#include "support/engine_fixture.h"

namespace vorbex::testing {
namespace {

using RequestTest = EngineTest;

// A plain expression fills the value but leaves the assigned count at 0. X staying 0 shows that
// the request does not push its own result, so code calling the request directly must do that
// itself.
TEST_F(RequestTest, PlainExpressionGivesItsValueAndNoAssignment) {
    const CalcResult& r = Calc("2+3");
    EXPECT_EQ(r.error, kOk);
    EXPECT_EQ(r.value, 5);
    EXPECT_EQ(r.assigned, 0);
    // The request itself stores nothing; the command pushes the result.
    EXPECT_EQ(varTable.records[kX].value, 0);
}

// The fixture's table starts with five records, indices 0 to 4, so the first new name lands at
// index 5. The request adds that record and reports its index, and the caller uses the index to
// store the value.
TEST_F(RequestTest, AssignmentCreatesTheTargetButLeavesStoringToTheCaller) {
    const CalcResult& r = Calc("a=2+3");
    ASSERT_EQ(r.error, kOk);
    EXPECT_EQ(r.assigned, 1);
    EXPECT_EQ(r.value, 5);
    EXPECT_STREQ(r.name, "a");
    EXPECT_EQ(r.varIndex, 5);
    ASSERT_EQ(FindVariable("a"), 5);
    // The request worked out 5, yet the new record still holds 0, because writing the value is
    // left to the caller. X and VParam1 are checked below for the same reason.
    EXPECT_EQ(varTable.records[5].value, 0);
    EXPECT_EQ(varTable.records[5].kind, '0');
    EXPECT_STREQ(varTable.records[5].comment, " no comments ");
    EXPECT_EQ(varTable.records[kX].value, 0);
    EXPECT_EQ(varTable.records[kVParam1].value, 0);
}

// Five starting records plus q make six. A seventh would mean the target had been added again
// instead of found.
TEST_F(RequestTest, AssignmentToAnExistingVariableFindsIt) {
    DefineVariable("q", 7);
    const CalcResult& r = Calc("q=q*2");
    ASSERT_EQ(r.error, kOk);
    EXPECT_EQ(r.value, 14);
    EXPECT_EQ(r.varIndex, FindVariable("q"));
    EXPECT_EQ(VariableCount(), 6);
}

// The target is added with value 0 before the right side is read, so b+1 works out as 0+1. If the
// right side were read first, b would be an unknown variable.
TEST_F(RequestTest, NewTargetReadsAsZeroOnItsOwnRightSide) {
    const CalcResult& r = Calc("b=b+1");
    ASSERT_EQ(r.error, kOk);
    EXPECT_EQ(r.value, 1);
}

// The target is added before the right side turns out to be empty, so the error does not take the
// record away again. It keeps the starting value 0.
TEST_F(RequestTest, EmptyRightSideFailsButTheTargetStays) {
    EXPECT_EQ(Calc("a=").error, 8);
    const int i = FindVariable("a");
    ASSERT_NE(i, -1);
    EXPECT_EQ(varTable.records[i].value, 0);
}

// Spaces are skipped on the right side only. A space between the name and the equals sign is
// refused with 23, as the target cases below show.
TEST_F(RequestTest, SpacesAfterTheEqualsSignAreFine) {
    const CalcResult& r = Calc("a=  2 * 3 ");
    EXPECT_EQ(r.error, kOk);
    EXPECT_EQ(r.value, 6);
}

struct NameCase {
    const char* text;
    ErrorCode code;
};
// GoogleTest finds this through the argument's namespace and uses it to name a failing case, so it
// has to stay in the same namespace as NameCase. Without it the struct would be printed as raw
// bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

// EngineTest supplies the engine and its tables, WithParamInterface supplies GetParam, and each
// listed case gets a fixture of its own, so no case sees a table changed by another.
class TargetNameTest : public EngineTest, public ::testing::WithParamInterface<NameCase> {};

// Every refused target leaves the tables as they were and shows its message at once.
TEST_P(TargetNameTest, RefusedWithCodeAndMessage) {
    const NameCase& c = GetParam();
    const CalcResult& r = Calc(c.text);
    EXPECT_EQ(r.error, c.code);
    EXPECT_EQ(mainStatus.Last(), std::string(MessageOf(c.code).View()));
    // Five is the count of a fresh table, so a refused name must be turned away before any record
    // is added.
    EXPECT_EQ(VariableCount(), 5);
}

// Each group also breaks a later rule where it can, which pins the order. Two equals signs give 22
// even when the name is empty or has a space. Next comes length: "1bcdefghij" has ten characters
// and gives 38, although its first character alone would give 24. Then the first character is
// judged, then the rest of the name, and last the reserved names.
INSTANTIATE_TEST_SUITE_P(
    InCheckOrder, TargetNameTest,
    ::testing::Values(NameCase{"a=1=2", 22}, NameCase{"=5=", 22}, NameCase{"a b=c=1", 22}, NameCase{"abcdefghij=1", 38},
                      NameCase{"abc defghi=1", 38},  // length is checked before the characters
                      NameCase{"1bcdefghij=1", 38}, NameCase{" a=1", 24}, NameCase{"=5", 24}, NameCase{"1a=2", 24},
                      NameCase{"_a=2", 24}, NameCase{"a =1", 23}, NameCase{"a b=1", 23}, NameCase{"a_b=1", 23},
                      NameCase{"a.b=1", 23}, NameCase{"PI=3", 25}, NameCase{"Pi=3", 25}, NameCase{"pi=3", 25},
                      NameCase{"E=1", 25}, NameCase{"e=1", 25}, NameCase{"FParam1=2", 25}, NameCase{"VParam1=2", 25},
                      NameCase{"X=1", 25}, NameCase{"Y=1", 25}, NameCase{"Z=1", 25}));

// The field is a count and not a flag, and it is filled in even when the request is refused for
// having two signs.
TEST_F(RequestTest, CountsEveryEqualsSign) { EXPECT_EQ(Calc("a=1=2").assigned, 2); }

TEST_F(RequestTest, NineCharacterNameAndNearConstantNamesAreOrdinaryTargets) {
    // Nine characters is the longest name accepted. Reserved names are compared by exact spelling:
    // PI, Pi and pi are refused but pI is not, and x is an ordinary target while X is a system
    // variable.
    for (const char* text : {"abcdefghi=1", "pI=3", "PI2=3", "ee=1", "x=4", "Xa=1"}) {
        const CalcResult& r = Calc(text);
        EXPECT_EQ(r.error, kOk) << text;
        EXPECT_EQ(r.assigned, 1) << text;
    }
    EXPECT_NE(FindVariable("abcdefghi"), -1);
    EXPECT_NE(FindVariable("pI"), -1);
    EXPECT_NE(FindVariable("PI2"), -1);
    // Five starting records and the six new names make 11, so none of the six was merged with
    // another.
    EXPECT_EQ(VariableCount(), 11);
}

TEST_F(RequestTest, NamesDifferingInCaseAreDifferentTargets) {
    ASSERT_EQ(Calc("Abc=1").error, kOk);
    ASSERT_EQ(Calc("abc=2").error, kOk);
    EXPECT_NE(FindVariable("Abc"), FindVariable("abc"));
}

// Fills the variable table up to 99 records.
void FillVariables() {
    // The loop runs on the table's count and not on i, because a fresh table already holds five
    // records. Starting from there it adds 94 names, v0 to v93.
    for (int i = 0; VariableCount() < 99; ++i) {
        char name[kNameSize] = {};
        CopyField(name, kNameSize, ("v" + std::to_string(i)).c_str());
        FindOrAddVariable(name);
    }
}

TEST_F(RequestTest, FullTableEndsTheRequestWithCode21) {
    FillVariables();
    // Clearing the texts makes sure that the last one checked below was shown by this request.
    mainStatus.texts.clear();
    const CalcResult& r = Calc("zz=1");
    EXPECT_EQ(r.error, 21);
    EXPECT_EQ(mainStatus.Last(), "maximum quantity of variables - 100");
    // The refusal comes with 99 records present, and neither the count nor the lookup may show a
    // trace of zz.
    EXPECT_EQ(VariableCount(), 99);
    EXPECT_EQ(FindVariable("zz"), -1);
}

TEST_F(RequestTest, FullTableGivesCode21WhateverTheSpareSlotHolds) {
    FillVariables();
    // The literal is ten bytes long with its closing zero, so the copy stays inside it only while
    // kNameSize is at most ten. The slot is given a system name and another kind to show that the
    // full-table check does not depend on what lies there.
    std::memcpy(varTable.records[kSpareSlot].name, "X\0\0\0\0\0\0\0\0", kNameSize);
    varTable.records[kSpareSlot].kind = '1';
    EXPECT_EQ(Calc("zz=1").error, 21);
}

// The lookup comes before the check for room, so a full table stops new names but not assignments
// to known ones.
TEST_F(RequestTest, FullTableStillAcceptsAnExistingTarget) {
    FillVariables();
    const CalcResult& r = Calc("v3=5");
    EXPECT_EQ(r.error, kOk);
    EXPECT_EQ(r.varIndex, FindVariable("v3"));
}

// The second push moves 0.25 on to Y and leaves 4 in X, so the sum is 4*0.25+10+100 = 111.
TEST_F(RequestTest, SystemVariablesReadByTheirExactNames) {
    PushResult(0.25L);
    PushResult(4);
    varTable.records[kVParam1].value = 10;
    varTable.records[kFParam1].value = 100;
    EXPECT_EQ(Calc("X*Y+VParam1+FParam1").value, 111);
    EXPECT_EQ(Calc("x").error, 16);  // no parameter outside a function body
}

TEST_F(RequestTest, VariableValueIsTakenWhenTheTextIsScanned) {
    DefineVariable("a", 3);
    EXPECT_EQ(Calc("a*a").value, 9);
    // The change goes straight into the record between two requests with the same text. 25 instead
    // of 9 shows that the value is read afresh and not kept from the first scan.
    varTable.records[FindVariable("a")].value = 5;
    EXPECT_EQ(Calc("a*a").value, 25);
}

// The failing division must not inherit the count 1 from the assignment before it, and the request
// after it must not inherit its error.
TEST_F(RequestTest, ResultIsRewrittenWholeByTheNextRequest) {
    ASSERT_EQ(Calc("a=1").assigned, 1);
    const CalcResult& r = Calc("1/0");
    EXPECT_EQ(r.error, 7);
    EXPECT_EQ(r.assigned, 0);
    EXPECT_EQ(Calc("2").error, kOk);
}

TEST_F(RequestTest, OnlyTheFirstHundredCharactersAreRead) {
    // 100 characters that make a sum of 50 ones, then text that would fail if read.
    std::string text = "1";
    while (text.size() < 99) text += "+1";
    // The loop stops at 99 characters: one "1" and 49 times "+1". The space is character 100 and
    // the "#" is character 101, just past the limit.
    text += " #";
    report.errorCode = kOk;
    LoadPrimer(text.data(), static_cast<int>(text.size()));
    Calculate();
    EXPECT_EQ(engine.calcResult.error, kOk);
    EXPECT_EQ(engine.calcResult.value, 50);
}

// The function tools work a body out at a point as a call in a text would.
TEST_F(RequestTest, FunctionAtAPointIsTheCallInAText) {
    // The set covers a plain body, a nested call, a fault while calculating, a body that ends in
    // an operator, endless recursion and an unknown name, so errors are compared as well as
    // values.
    DefineFunction("f", "x^2+1");
    DefineFunction("g", "f(x)*2-x");
    DefineFunction("d", "x/0");
    DefineFunction("p", "x^");
    DefineFunction("r", "r(x)");
    DefineFunction("k", "k0+1");  // no variable k0
    struct Point {
        const char* name;
        const char* x;
        long double value;
    };
    for (const Point& c : {Point{"f", "3", 3}, Point{"f", "0.5", 0.5L}, Point{"g", "2", 2}, Point{"g", "-2", -2},
                           Point{"d", "1", 1}, Point{"p", "1", 1}, Point{"r", "1", 1}, Point{"k", "1", 1}}) {
        const std::string text = std::string(c.name) + "(" + c.x + ")";
        // This is a copy and not a reference, so the later calculation cannot change what it is
        // compared with.
        const CalcResult called = Calc(text);
        const long double fParam1 = varTable.records[kFParam1].value;
        const std::vector<std::string> texts = mainStatus.texts;
        // FParam1 is zeroed and the texts are cleared so that the second calculation has to
        // produce both by itself. Otherwise the checks could pass on what the call in the text
        // left behind.
        varTable.records[kFParam1].value = 0;
        mainStatus.texts.clear();
        report.errorCode = kDivideByZero;  // left by an earlier request
        const FunctionValue at = CalculateFunctionAt(FindFunction(c.name), c.value);
        EXPECT_EQ(at.error, called.error) << text;
        EXPECT_EQ(at.value, called.value) << text;
        EXPECT_EQ(varTable.records[kFParam1].value, fParam1) << text;
        EXPECT_EQ(mainStatus.texts, texts) << text;
        mainStatus.texts.clear();
    }
    // Fixed values catch the case where both ways agree but are wrong: f(3) = 9+1 = 10, and g(2) =
    // 5*2-2 = 8.
    EXPECT_EQ(CalculateFunctionAt(FindFunction("f"), 3).value, 10);
    EXPECT_EQ(CalculateFunctionAt(FindFunction("g"), 2).value, 8);
    EXPECT_EQ(CalculateFunctionAt(FindFunction("d"), 1).error, kDivideByZero);
    EXPECT_EQ(CalculateFunctionAt(FindFunction("r"), 1).error, kGeneralError);
    // The call limit counts the calls of one point only.
    for (int i = 0; i < 2 * kCallLimit; ++i) ASSERT_EQ(CalculateFunctionAt(FindFunction("f"), i).error, kOk) << i;
}

TEST_F(RequestTest, AngleUnitIsSetAndRead) {
    SetAngleUnit(kDeg);
    EXPECT_EQ(CurrentAngleUnit(), kDeg);
    EXPECT_EQ(Calc("sin(90)").value, 1);
    SetAngleUnit(kGrad);
    EXPECT_EQ(CurrentAngleUnit(), kGrad);
    // A quarter turn is 100 grads, so the same sine of 1 needs a different argument than in
    // degrees.
    EXPECT_EQ(Calc("sin(100)").value, 1);
    SetAngleUnit(kRad);
    EXPECT_EQ(Calc("sin(90)").value, std::sin(90.0L));
}

}  // namespace
}  // namespace vorbex::testing
