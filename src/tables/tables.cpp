/*
 * Keeps the variables and the user functions in two global arrays and finds, adds, writes, deletes
 * and duplicates their entries. Live entries fill each array from index 0 up to count without
 * gaps, so inserting or deleting one shifts the indexes after it. Writes by name go through
 * FindOrAdd, which settles the slot before WriteVariable or WriteFunction fills it. ResetTables
 * has to come before any result is stored, because it puts the system variables in the fixed
 * places that PushResult and its neighbours write to directly.
 */
#include "tables/tables.h"

#include <cstring>

#include "base/errors.h"
#include "tables/datafile.h"

namespace vorbex {

VarTable varTable;
FuncTable funcTable;

namespace {

const char* const kNoComments = " no comments ";

// Zeroes everything from the first zero byte on, so that copying all ten bytes into a record
// carries no leftovers from behind the name.
void Normalise(char (&name)[kNameSize]) {
    bool ended = false;
    for (char& c : name) {
        ended = ended || c == '\0';
        if (ended) c = '\0';
    }
}

// Searches the live entries only, so the spare slot is never found. Where two entries share a
// name, the lower index wins.
template <typename Table>
std::int32_t Find(const Table& table, const char* name) {
    // The first byte tells most names apart without a call.
    for (std::int32_t i = 0; i < table.count; ++i) {
        if (table.records[i].name[0] == name[0] && std::strncmp(table.records[i].name, name, kNameSize) == 0) return i;
    }
    return -1;
}

// Closes the gap by moving each later entry down one place; an index outside the live range does
// nothing. The kind is not looked at, so callers must keep system variables out: removing one
// would shift the fixed places.
template <typename Table>
void Delete(Table& table, std::int32_t index) {
    if (index < 0 || index >= table.count) return;
    --table.count;
    for (std::int32_t i = index; i < table.count; ++i) table.records[i] = table.records[i + 1];
}

}  // namespace

void CopyField(char* field, int size, const char* text) {
    int n = static_cast<int>(strnlen(text, static_cast<std::size_t>(size)));
    // A result equal to size means the text does not fit with its ending zero. The cut starts at
    // size - 1 and backs up while the first dropped byte is a UTF-8 continuation byte. With size
    // 10, eight ASCII letters and a two-byte letter give n = 9, then 8, and the split letter is
    // dropped whole.
    if (n >= size) {
        n = size - 1;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    // The field is cleared before the copy, so text must not point into it.
    std::memset(field, 0, static_cast<std::size_t>(size));
    std::memcpy(field, text, static_cast<std::size_t>(n));
}

namespace {

// The system variables, in their places (SystemVariable), listed once.
constexpr struct {
    const char* name;
    const char* comment;
} kSystem[kSystemVariables] = {
    {"FParam1", "parametr of users' function"},
    {"VParam1", "given value"},
    {"X", "last result"},
    {"Y", "previous X"},
    {"Z", "previous Y"},
};

}  // namespace

// Oldest first, or a value would be overwritten before it moves on: with X = 3 and Y = 2, pushing
// 7 leaves Z = 2, Y = 3 and X = 7.
void PushResult(long double value) {
    varTable.records[kZ].value = varTable.records[kY].value;
    varTable.records[kY].value = varTable.records[kX].value;
    varTable.records[kX].value = value;
}

void StoreAssignment(std::int32_t index, long double value) {
    varTable.records[index].value = value;
    varTable.records[kVParam1].value = value;
}

void SetFunctionArgument(long double x) { varTable.records[kFParam1].value = x; }

bool IsSystemVariableName(std::string_view name) {
    for (const auto& system : kSystem) {
        if (name == system.name) return true;
    }
    return false;
}

void ResetTables() {
    std::memset(&varTable, 0, sizeof varTable);
    std::memset(&funcTable, 0, sizeof funcTable);
    for (int i = 0; i < kSystemVariables; ++i) {
        VarRecord& r = varTable.records[i];
        CopyField(r.name, kNameSize, kSystem[i].name);
        CopyField(r.comment, kCommentSize, kSystem[i].comment);
        r.kind = '1';
        r.value = 0;
    }
    varTable.count = kSystemVariables;
    funcTable.count = 0;
}

void InitTables() {
    ResetTables();
    static_cast<void>(LoadDataFile());  // kept in currentDataLoad for the saves
}

std::int32_t FindVariable(const char* name) { return Find(varTable, name); }
std::int32_t FindFunction(const char* name) { return Find(funcTable, name); }

namespace {

// Finds `name` (normalised in the caller's buffer) or adds it as a user entry
// with no comment, which `fill` completes; a full table raises `full` and
// yields the spare slot.
template <typename Table, typename Fill>
std::int32_t FindOrAdd(Table& table, char (&name)[kNameSize], ErrorCode full, Fill fill) {
    Normalise(name);
    const std::int32_t found = Find(table, name);
    if (found >= 0) return found;
    // At count 99 only the spare slot is left. It is handed out without raising count, so what is
    // written there is never listed or found.
    if (table.count == kSpareSlot) {
        RaiseError(full);
        return kSpareSlot;
    }
    auto& r = table.records[table.count];
    std::memcpy(r.name, name, kNameSize);
    r.kind = '0';
    CopyField(r.comment, kCommentSize, kNoComments);
    fill(r);
    // The record is complete before count takes it in, and the old count is its index: after a
    // reset the first user variable gets 5.
    return table.count++;
}

}  // namespace

std::int32_t FindOrAddVariable(char (&name)[kNameSize]) {
    return FindOrAdd(varTable, name, kTooManyVariables, [](VarRecord& r) { r.value = 0; });
}

std::int32_t FindOrAddFunction(char (&name)[kNameSize]) {
    return FindOrAdd(funcTable, name, kTooManyFunctions,
                     [](FuncRecord& r) { CopyField(r.formula, kFormulaSize, "1"); });
}

// An index of 0 or more must already be a valid slot, as it is not checked here.
std::int32_t WriteVariable(std::int32_t index, const char (&name)[kNameSize], long double value, const char* comment) {
    // Works on a copy, because FindOrAddVariable normalises the buffer it is given and name is
    // const.
    char key[kNameSize];
    std::memcpy(key, name, kNameSize);
    const bool renamed = index >= 0;
    if (!renamed) index = FindOrAddVariable(key);
    VarRecord& record = varTable.records[index];
    // Tested before the first field is written, so a refused system entry stays wholly unchanged.
    if (record.kind == '1') return -1;
    record.value = value;
    if (renamed) std::memcpy(record.name, key, kNameSize);
    if (comment) CopyField(record.comment, kCommentSize, comment);
    return index;
}

std::int32_t WriteFunction(std::int32_t index, const char (&name)[kNameSize], const char* formula,
                           const char* comment) {
    char key[kNameSize];
    std::memcpy(key, name, kNameSize);
    const bool renamed = index >= 0;
    if (!renamed) index = FindOrAddFunction(key);
    FuncRecord& record = funcTable.records[index];
    if (record.kind == '1') return -1;
    if (renamed) std::memcpy(record.name, key, kNameSize);
    CopyField(record.formula, kFormulaSize, formula);
    if (comment) CopyField(record.comment, kCommentSize, comment);
    return index;
}

std::int32_t SetVariable(const char* name, long double value, const char* comment) {
    char key[kNameSize] = {};
    CopyField(key, kNameSize, name);
    return WriteVariable(-1, key, value, comment);
}

std::int32_t SetFunction(const char* name, const char* formula, const char* comment) {
    char key[kNameSize] = {};
    CopyField(key, kNameSize, name);
    return WriteFunction(-1, key, formula, comment);
}

void DeleteVariable(std::int32_t index) { Delete(varTable, index); }
void DeleteFunction(std::int32_t index) { Delete(funcTable, index); }

void DuplicateFunction(std::int32_t index) {
    if (index < 0 || index >= funcTable.count) return;
    if (funcTable.count == kSpareSlot) {
        RaiseError(kTooManyFunctions);
        return;
    }
    // Runs from the end down, so each record is copied before it is overwritten. The original
    // stays at index and its copy lands at index + 1.
    for (std::int32_t i = funcTable.count; i > index; --i) funcTable.records[i] = funcTable.records[i - 1];
    char* name = funcTable.records[index + 1].name;
    const int length = static_cast<int>(strnlen(name, kNameSize));
    // A last digit from 0 to 8 is raised, otherwise a 1 is appended: f becomes f1, f1 becomes f2,
    // and f9 becomes f91. An empty or nine-byte name is kept.
    if (length > 0 && length < 9) {
        char& last = name[length - 1];
        if (last >= '0' && last <= '8') {
            ++last;
        } else {
            name[length] = '1';
        }
    }
    name[kNameSize - 1] = '\0';
    ++funcTable.count;
}

std::int32_t VariableCount() { return varTable.count; }
std::int32_t FunctionCount() { return funcTable.count; }
// These accessors do not check the index, and the text pointers lead into the table itself, so a
// later write, delete or duplicate can change what they show.
const char* VariableName(std::int32_t index) { return varTable.records[index].name; }
const char* VariableComment(std::int32_t index) { return varTable.records[index].comment; }
long double VariableValue(std::int32_t index) { return varTable.records[index].value; }
char VariableKind(std::int32_t index) { return varTable.records[index].kind; }
const char* FunctionName(std::int32_t index) { return funcTable.records[index].name; }
const char* FunctionFormula(std::int32_t index) { return funcTable.records[index].formula; }
const char* FunctionComment(std::int32_t index) { return funcTable.records[index].comment; }
char FunctionKind(std::int32_t index) { return funcTable.records[index].kind; }

}  // namespace vorbex
