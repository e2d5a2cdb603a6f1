#include "tables/datafile.h"

#include <cstdint>
#include <cstring>

#include "engine/errors.h"
#include "engine/numberformat.h"
#include "engine/numberread.h"
#include "tables/filestore.h"
#include "tables/tables.h"

namespace vorbex {

std::string CurrentDataFile = kDefaultDataFile;

namespace {

constexpr std::string_view kBanner = "Vorbex Calculator data file\r\nPlease don't change!\r\n";
constexpr int kNameLimit = kNameSize - 1;
constexpr int kValueTextLimit = 59;
constexpr int kCommentLimit = kCommentSize - 1;
constexpr int kFormulaLimit = kFormulaSize - 1;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value text: FormatNumber at 16 digits. The very largest extended values
// round up past the range at 16 digits but not at 15, so those get 15.
void AppendValue(std::string& out, long double value) {
    char buffer[kFormatBufferSize];
    int n = FormatNumber(value, 16, buffer);
    if (ParseStoredNumber({buffer, static_cast<std::size_t>(n)}).damaged) n = FormatNumber(value, 15, buffer);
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
template <int Size>
void StoreField(char (&field)[Size], std::string_view text) {
    char buffer[Size + 1] = {};
    std::memcpy(buffer, text.data(), text.size() < Size ? text.size() : Size);
    CopyField(field, Size, buffer);
}

bool CollectName(Cursor& in, char stop, char (&name)[kNameSize]) {
    std::string_view text;
    if (Collect(in, stop, kNameLimit, text) != Collected::Whole) return false;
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

// One variable record after its ">"; false on damage, where the cursor then stands.
bool ReadVariable(Cursor& in) {
    char name[kNameSize];
    if (!CollectName(in, '=', name)) return false;
    VarRecord& record = varTable.records[FindOrAddVariable(name)];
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
std::size_t ReadVariables(Cursor in) {
    for (;;) {
        in.SkipToRecordOrEnd();
        if (in.AtEnd() || in.text[in.pos] == '/') return in.pos;
        ++in.pos;
        if (!in.AtEnd() && in.text[in.pos] == '/') return in.pos;
        if (!ReadVariable(in)) {
            ReportError(kLoadingData);
            return in.pos;
        }
    }
}

// One function record after its ">"; false on damage.
bool ReadFunction(Cursor& in) {
    char name[kNameSize];
    if (!CollectName(in, '(', name)) return false;
    FuncRecord& record = funcTable.records[FindOrAddFunction(name)];
    // Whatever stands between the brackets is not examined.
    if (!in.SkipPast('=')) return false;
    std::string_view text;
    const Collected formula = Collect(in, ';', kFormulaLimit, text);
    StoreField(record.formula, text);
    if (formula != Collected::Whole || !in.SkipPast('"')) return false;
    const Collected comment = Collect(in, '"', kCommentLimit, text);
    StoreField(record.comment, text);
    if (comment != Collected::Whole || in.AtEnd()) return false;
    record.kind = in.text[in.pos++];
    return true;
}

void ReadFunctions(Cursor in) {
    for (;;) {
        in.SkipToRecordOrEnd();
        if (in.AtEnd() || in.text[in.pos] == '/') return;
        ++in.pos;
        if (!ReadFunction(in)) {
            ReportError(kLoadingData);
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
    out.reserve(kBanner.size() + 16 + (varTable.count + funcTable.count) * 96);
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

bool SaveDataFile() {
    ShowStatus("OK");
    return !WriteFileAtomically(CurrentDataFile, DataFileText());
}

void ParseDataFile(std::string_view text) {
    const std::size_t variables = AfterMarker(text, 0, 'V');
    if (variables == std::string_view::npos) {
        RaiseError(kLoadingData);
        return;
    }
    const std::size_t ended = ReadVariables({text, variables});
    const std::size_t functions = AfterMarker(text, ended, 'F');
    if (functions == std::string_view::npos) {
        RaiseError(kLoadingData);
        return;
    }
    ReadFunctions({text, functions});
}

void LoadDataFile() {
    std::string text;
    if (!ReadWholeFile(CurrentDataFile, text)) {
        RaiseError(kLoadingData);
        return;
    }
    ParseDataFile(text);
}

}  // namespace vorbex
