#include "tables/datafile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

#include "base/errors.h"
#include "base/filestore.h"
#include "base/numberformat.h"
#include "base/numberread.h"
#include "tables/tables.h"

namespace vorbex {

std::string CurrentDataFile = kDefaultDataFile;
DataLoadResult currentDataLoad;
FileStamp currentDataStamp;
std::string currentDataText;

namespace {

constexpr std::string_view kBanner = "Vorbex Calculator data file\r\nPlease don't change!\r\n";
constexpr int kValueTextLimit = 59;
constexpr int kFormulaLimit = kFormulaSize - 1;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value text: the shortest that reads back to the same extended value.
// Values of up to 16 digits keep their 16-digit text; no value needs more than
// 21 digits, well inside the reader's field.
constexpr int kListedDigits = 16;
constexpr int kDistinctDigits = 21;
static_assert(kFormatBufferSize <= kValueTextLimit, "every value text fits the reader's field");

void AppendValue(std::string& out, long double value) {
    char buffer[kFormatBufferSize];
    int n = 0;
    for (int digits = kListedDigits; digits <= kDistinctDigits; ++digits) {
        n = FormatNumber(value, digits, buffer);
        const StoredNumber back = ParseStoredNumber({buffer, static_cast<std::size_t>(n)});
        if (!back.damaged && back.value == value) break;
    }
    out.append(buffer, static_cast<std::size_t>(n));
}

void AppendField(std::string& out, const char* field, int size) {
    out.append(field, strnlen(field, static_cast<std::size_t>(size)));
}

// The reader's cursor over the text; the end of the text ends every step.
struct Cursor {
    std::string_view text;
    std::size_t pos;

    bool AtEnd() const { return pos >= text.size(); }

    // Moves past the next `c`; false when the text ends first.
    bool SkipPast(char c) {
        while (!AtEnd() && text[pos] != c) ++pos;
        if (AtEnd()) return false;
        ++pos;
        return true;
    }

    // Stops at the next '>' or '/' (or the end), without moving past it.
    void SkipToRecordOrEnd() {
        while (!AtEnd() && text[pos] != '>' && text[pos] != '/') ++pos;
    }
};

enum class Collected { Whole, TooLong, Cut };

// Collects the characters up to `stop` and moves past it. A field that reaches
// limit + 1 characters first is TooLong, and `field` then holds those
// characters, so CopyField can cut it at a character boundary.
Collected Collect(Cursor& in, char stop, int limit, std::string_view& field) {
    const std::size_t start = in.pos;
    const auto room = static_cast<std::size_t>(limit);
    for (;;) {
        if (in.AtEnd()) {
            field = in.text.substr(start);
            return Collected::Cut;
        }
        if (in.text[in.pos] == stop) {
            field = in.text.substr(start, in.pos - start);
            ++in.pos;
            return Collected::Whole;
        }
        if (in.pos - start == room) {
            field = in.text.substr(start, room + 1);
            return Collected::TooLong;
        }
        ++in.pos;
    }
}

// Copies a collected text into a fixed field, cut to fit without splitting a character.
template <std::size_t Size>
void StoreField(char (&field)[Size], std::string_view text) {
    char buffer[Size + 1] = {};
    std::memcpy(buffer, text.data(), text.size() < Size ? text.size() : Size);
    CopyField(field, Size, buffer);
}

bool CollectName(Cursor& in, char stop, char (&name)[kNameSize]) {
    std::string_view text;
    if (Collect(in, stop, kNameLimit, text) != Collected::Whole) return false;
    if (text.find('\0') != std::string_view::npos) return false;
    std::memset(name, 0, kNameSize);
    std::memcpy(name, text.data(), text.size());
    return true;
}

// Where "/" followed by `letter` first stands at or after `from`: the position after
// the letter, or npos.
std::size_t AfterMarker(std::string_view text, std::size_t from, char letter) {
    for (std::size_t i = from; i + 1 < text.size(); ++i) {
        if (text[i] == '/' && text[i + 1] == letter) return i + 2;
    }
    return std::string_view::npos;
}

// A record beyond the tables lands in the spare slot, and the file did not load whole.
void NoteSlot(std::int32_t index, DataLoad& outcome) {
    if (index == kSpareSlot && outcome == DataLoad::kWhole) outcome = DataLoad::kTooMany;
}

// One variable record after its ">"; false on damage, where the cursor then stands.
bool ReadVariable(Cursor& in, DataLoad& outcome) {
    char name[kNameSize];
    if (!CollectName(in, '=', name)) return false;
    const std::int32_t index = FindOrAddVariable(name);
    NoteSlot(index, outcome);
    VarRecord& record = varTable.records[index];
    std::string_view text;
    if (Collect(in, ';', kValueTextLimit, text) != Collected::Whole) return false;
    const StoredNumber number = ParseStoredNumber(text);
    record.value = number.value;
    if (number.damaged) return false;
    if (!in.SkipPast('"')) return false;
    const Collected comment = Collect(in, '"', kCommentLimit, text);
    StoreField(record.comment, text);
    if (comment != Collected::Whole || in.AtEnd()) return false;
    record.kind = in.text[in.pos++];
    return true;
}

// The variable section from `in`; returns where it ended, the "/" that closed it
// or the place of the damage.
std::size_t ReadVariables(Cursor in, DataLoad& outcome) {
    for (;;) {
        in.SkipToRecordOrEnd();
        if (in.AtEnd() || in.text[in.pos] == '/') return in.pos;
        ++in.pos;
        if (!in.AtEnd() && in.text[in.pos] == '/') return in.pos;
        if (!ReadVariable(in, outcome)) {
            ReportError(kLoadingData);
            outcome = DataLoad::kDamaged;
            return in.pos;
        }
    }
}

// One function record after its ">"; false on damage.
bool ReadFunction(Cursor& in, DataLoad& outcome) {
    char name[kNameSize];
    if (!CollectName(in, '(', name)) return false;
    const std::int32_t index = FindOrAddFunction(name);
    NoteSlot(index, outcome);
    FuncRecord& record = funcTable.records[index];
    // Whatever stands between the brackets is not examined.
    if (!in.SkipPast('=')) return false;
    std::string_view text;
    const Collected formula = Collect(in, ';', kFormulaLimit, text);
    StoreField(record.formula, text);
    // A formula never holds a NUL; one here means the record was damaged.
    if (formula != Collected::Whole || text.find('\0') != std::string_view::npos || !in.SkipPast('"')) return false;
    const Collected comment = Collect(in, '"', kCommentLimit, text);
    StoreField(record.comment, text);
    if (comment != Collected::Whole || in.AtEnd()) return false;
    record.kind = in.text[in.pos++];
    return true;
}

void ReadFunctions(Cursor in, DataLoad& outcome) {
    for (;;) {
        in.SkipToRecordOrEnd();
        if (in.AtEnd() || in.text[in.pos] == '/') return;
        ++in.pos;
        if (!ReadFunction(in, outcome)) {
            ReportError(kLoadingData);
            outcome = DataLoad::kDamaged;
            return;
        }
    }
}

}  // namespace

StoredNumber ParseStoredNumber(std::string_view text) {
    constexpr StoredNumber kDamage{0, true};
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty() || !IsDigit(text[0])) return kDamage;
    // The whole text is one number; an overflow would put an infinity into a table.
    const NumberRead r = ReadNumber(text);
    if (r.status != NumberStatus::kOk || r.length != text.size()) return kDamage;
    return {negative ? -r.value : r.value, false};
}

std::string DataFileText() {
    std::string out;
    out.reserve(kBanner.size() + 16 + static_cast<std::size_t>(varTable.count + funcTable.count) * 96);
    out.append(kBanner).append("//V\r\n");
    for (std::int32_t i = 0; i < varTable.count; ++i) {
        const VarRecord& r = varTable.records[i];
        if (r.kind != '0') continue;
        out.push_back('>');
        AppendField(out, r.name, kNameSize);
        out.push_back('=');
        AppendValue(out, r.value);
        out.append("; \"");
        AppendField(out, r.comment, kCommentSize);
        out.append("\"0\r\n");
    }
    out.append("//\r\n//F\r\n");
    for (std::int32_t i = 0; i < funcTable.count; ++i) {
        const FuncRecord& r = funcTable.records[i];
        if (r.kind != '0') continue;
        out.push_back('>');
        AppendField(out, r.name, kNameSize);
        out.append("(x)=");
        AppendField(out, r.formula, kFormulaSize);
        out.append("; \"");
        AppendField(out, r.comment, kCommentSize);
        out.append("\"0\r\n");
    }
    out.append("//");
    return out;
}

std::string DataLoadText(const DataLoadResult& result) {
    switch (result.outcome) {
        case DataLoad::kWhole: return "loaded whole";
        case DataLoad::kNew: return "new file";
        case DataLoad::kUnreadable: return FileProblemText(result.problem);
        case DataLoad::kNotDataFile: return "not a data file";
        case DataLoad::kDamaged: return "damaged record";
        case DataLoad::kTooMany: return "more records than the tables hold";
    }
    return {};
}

FileProblem SaveDataFile() {
    ShowStatus(kStatusOk);
    std::string text = DataFileText();
    const FileProblem problem = WriteFileAtomically(CurrentDataFile, text);
    if (!problem) {
        currentDataLoad = {};
        currentDataStamp = StampOf({}, text);
        currentDataText = std::move(text);
    }
    return problem;
}

DataLoad ParseDataFile(std::string_view text) {
    const std::size_t variables = AfterMarker(text, 0, 'V');
    if (variables == std::string_view::npos) {
        RaiseError(kLoadingData);
        return text.empty() ? DataLoad::kNew : DataLoad::kNotDataFile;
    }
    DataLoad outcome = DataLoad::kWhole;
    const std::size_t ended = ReadVariables({text, variables}, outcome);
    const std::size_t functions = AfterMarker(text, ended, 'F');
    if (functions == std::string_view::npos) {
        RaiseError(kLoadingData);
        return DataLoad::kDamaged;
    }
    ReadFunctions({text, functions}, outcome);
    return outcome;
}

DataLoadResult LoadDataFile() {
    std::string text;
    DataLoadResult result;
    if (const FileProblem problem = ReadWholeFile(CurrentDataFile, text, kDataFileCap)) {
        RaiseError(kLoadingData);
        result = {problem == ENOENT ? DataLoad::kNew : DataLoad::kUnreadable, problem};
    } else {
        result.outcome = ParseDataFile(text);
    }
    currentDataLoad = result;
    currentDataStamp = StampOf(result.problem, text);
    currentDataText = DataFileText();
    return result;
}

}  // namespace vorbex
