// The variable and user-function tables: fixed arrays of 100 slots, 99 usable.
#pragma once

#include <cstdint>
#include <string_view>

namespace vorbex {

constexpr int kTableSlots = 100;
constexpr int kSpareSlot = 99;
constexpr int kNameSize = 10;
constexpr int kNameLimit = kNameSize - 1;  // the longest name; the last place ends it
constexpr int kCommentSize = 40;
constexpr int kCommentLimit = kCommentSize - 1;
constexpr int kFormulaSize = 100;
constexpr int kSystemVariables = 5;

enum SystemVariable : std::int32_t { kFParam1 = 0, kVParam1 = 1, kX = 2, kY = 3, kZ = 4 };

struct VarRecord {
    char name[kNameSize];
    long double value;
    char kind;  // '0' user, '1' system
    char comment[kCommentSize];
};

struct FuncRecord {
    char name[kNameSize];
    char comment[kCommentSize];
    char kind;
    char formula[kFormulaSize];
};

struct VarTable {
    VarRecord records[kTableSlots];
    std::int32_t count;
};

struct FuncTable {
    FuncRecord records[kTableSlots];
    std::int32_t count;
};

extern VarTable varTable;
extern FuncTable funcTable;

// The system variables alone and no functions, as at a fresh start.
void ResetTables();
// Start-up: ResetTables, then the current data file.
void InitTables();

std::int32_t FindVariable(const char* name);
std::int32_t FindFunction(const char* name);
// Normalises the caller's 10-byte buffer; a full table raises 21 (37) and yields the spare slot.
std::int32_t FindOrAddVariable(char (&name)[kNameSize]);
std::int32_t FindOrAddFunction(char (&name)[kNameSize]);

// The one way to write a user entry. With `index` -1 the entry named `name` is
// found or added (a full table raises 21 or 37 and yields the spare slot, which
// is written all the same); otherwise the entry at `index` is written and
// renamed to `name`. A system entry is left alone and gives -1; a null
// comment leaves the comment as it is. Returns the index written.
std::int32_t WriteVariable(std::int32_t index, const char (&name)[kNameSize], long double value, const char* comment);
std::int32_t WriteFunction(std::int32_t index, const char (&name)[kNameSize], const char* formula, const char* comment);
// The same for a plain name, cut to fit: found or added.
std::int32_t SetVariable(const char* name, long double value, const char* comment = nullptr);
std::int32_t SetFunction(const char* name, const char* formula, const char* comment = nullptr);

// What a calculation leaves in the tables. A text without "=" pushes its value:
// Z takes Y, Y takes X, X takes value. An assignment's target (found or added
// by the request) and VParam1 take the value. A user function's argument goes
// into FParam1.
void PushResult(long double value);
void StoreAssignment(std::int32_t index, long double value);
void SetFunctionArgument(long double x);

// FParam1, VParam1, X, Y or Z.
bool IsSystemVariableName(std::string_view name);

void DeleteVariable(std::int32_t index);
void DeleteFunction(std::int32_t index);
void DuplicateFunction(std::int32_t index);

std::int32_t VariableCount();
std::int32_t FunctionCount();
const char* VariableName(std::int32_t index);
const char* VariableComment(std::int32_t index);
long double VariableValue(std::int32_t index);
char VariableKind(std::int32_t index);
const char* FunctionName(std::int32_t index);
const char* FunctionFormula(std::int32_t index);
const char* FunctionComment(std::int32_t index);
char FunctionKind(std::int32_t index);

// Copies text into a fixed field, cut to fit (never mid-character) and zero-padded.
void CopyField(char* field, int size, const char* text);

}  // namespace vorbex
