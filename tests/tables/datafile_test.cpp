// The data file: the writer byte for byte, the reader step by step with what it
// keeps and reports on damage, and the stored-number reader.
#include "tables/datafile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/filestore.h"
#include "base/numberformat.h"
#include "support/folder_fixture.h"
#include "tables/tables.h"

namespace vorbex::testing {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// These tests drive the data file's writer and reader through the tables, `report`,
// `CurrentDataFile` and the status lines, all of them shared by the whole program. A typical case
// fills the tables, turns them into text with `DataFileText` or `SaveDataFile`, resets them and
// reads the text back with `ParseDataFile` or `LoadDataFile`. The reset in between matters,
// because the reader merges into what is already there and old records could satisfy the checks.
// `Variables` and `Functions` flatten the tables into strings, so a whole table is compared in one
// expectation.
const std::string kLoadError = "loading data error!";

// Lines joined with CR LF, the last without a line end, as the writer does.
std::string Join(const Lines& lines, const std::string& end = "\r\n") {
    // The separator goes before each line but the first, so {"a", "b"} gives a, CR LF, b with
    // nothing after it, and an empty list gives an empty string.
    std::string s;
    for (std::size_t i = 0; i < lines.size(); ++i) s += (i ? end : "") + lines[i];
    return s;
}

// Record "a" carries the comment a variable has when none was set, blanks included. The digit
// after each closing quote is the record's kind mark, 0 for a user record.
const std::string kWorkedExample = Join({
    "Vorbex Calculator data file",
    "Please don't change!",
    "//V",
    ">a=2.5; \" no comments \"0",
    ">rate=0.000125; \"interest\"0",
    ">big=1.5e+20; \"distance\"0",
    "//",
    "//F",
    ">sq(x)=x^2; \"square\"0",
    "//",
});

class DataFileTest : public FolderTest {
protected:
    // Looks the name up in both tables and sets the comment wherever it is found. A name in
    // neither table is ignored without a failure, so define the record first. `CopyField` gets the
    // field size because the comment is a fixed array inside the record.
    static void SetComment(const char* name, const char* comment) {
        const int v = FindVariable(name);
        if (v >= 0) CopyField(varTable.records[v].comment, kCommentSize, comment);
        const int f = FindFunction(name);
        if (f >= 0) CopyField(funcTable.records[f].comment, kCommentSize, comment);
    }

    // Builds the tables that `kWorkedExample` describes. The order of the definitions counts,
    // since records are written in table order and the text is compared byte for byte. "a" gets no
    // comment on purpose, which covers the default one.
    void FillWorkedExample() {
        DefineVariable("a", 2.5L);
        DefineVariable("rate", 0.000125L);
        SetComment("rate", "interest");
        DefineVariable("big", 1.5e20L);
        SetComment("big", "distance");
        DefineFunction("sq", "x^2");
        SetComment("sq", "square");
    }

    // "name=value|comment|kind" for each variable from index `from` on.
    static Lines Variables(int from = kSystemVariables) {
        // Starting after the system variables keeps the expected lists to the test's own records;
        // pass 0 to see all of them. Values are shown with 16 digits, so two values that differ
        // only in later digits look the same here, and exact checks must use `VariableValue`.
        Lines rows;
        for (int i = from; i < VariableCount(); ++i) {
            rows.push_back(std::string(VariableName(i)) + "=" + FormatNumber(VariableValue(i), 16) + "|" +
                           VariableComment(i) + "|" + VariableKind(i));
        }
        return rows;
    }
    // Starts at 0 because a reset function table is empty, unlike the variable table with its
    // system records.
    static Lines Functions() {
        Lines rows;
        for (int i = 0; i < FunctionCount(); ++i) {
            rows.push_back(std::string(FunctionName(i)) + "=" + FunctionFormula(i) + "|" + FunctionComment(i) + "|" +
                           FunctionKind(i));
        }
        return rows;
    }

    // Fresh tables and status, then the text through the file.
    void Load(const std::string& text) {
        // The tables, error code and recorded messages are all cleared first, so that what a test
        // sees afterwards comes from this load alone. The result is dropped because callers judge
        // the load by those effects.
        ResetTables();
        report.errorCode = kOk;
        mainStatus.texts.clear();
        WriteRaw(CurrentDataFile, text);
        static_cast<void>(LoadDataFile());
    }

    // Whatever the bytes were: the counts are in range and every field that the
    // loader may have written is still terminated inside itself.
    static void ExpectTablesSound() {
        // The counts are asserted, not just expected, because the loops below use them to decide
        // which slots to look at. The spare slot is the upper bound, so a full table still ends
        // before it.
        ASSERT_GE(varTable.count, kSystemVariables);
        ASSERT_LE(varTable.count, kSpareSlot);
        ASSERT_GE(funcTable.count, 0);
        ASSERT_LE(funcTable.count, kSpareSlot);
        for (int i = 0; i < kTableSlots; ++i) {
            // Slots past the count are skipped as unused, but the spare slot is always checked,
            // because the loader writes records there when a table is full.
            if (i >= varTable.count && i != kSpareSlot) continue;
            const VarRecord& v = varTable.records[i];
            // The search stops at the field size, so a field without a terminator gives a null
            // pointer here instead of a read into the next field.
            EXPECT_NE(std::memchr(v.name, 0, kNameSize), nullptr);
            EXPECT_NE(std::memchr(v.comment, 0, kCommentSize), nullptr);
            EXPECT_TRUE(std::isfinite(v.value));
        }
        for (int i = 0; i < kTableSlots; ++i) {
            if (i >= funcTable.count && i != kSpareSlot) continue;
            const FuncRecord& f = funcTable.records[i];
            EXPECT_NE(std::memchr(f.name, 0, kNameSize), nullptr);
            EXPECT_NE(std::memchr(f.comment, 0, kCommentSize), nullptr);
            EXPECT_NE(std::memchr(f.formula, 0, kFormulaSize), nullptr);
        }
    }
};

TEST_F(DataFileTest, WorkedExampleIsWrittenByteForByte) {
    FillWorkedExample();
    EXPECT_FALSE(SaveDataFile());
    EXPECT_EQ(mainStatus.texts, Lines{"OK"});
    EXPECT_EQ(ReadRaw("data.clc"), kWorkedExample);
    // The data file must be the only entry, which shows that the save leaves no temporary file
    // beside it.
    EXPECT_EQ(FolderEntries(), Lines{"data.clc"});
}

TEST_F(DataFileTest, WorkedExampleIsReadBackIntoTheSameTables) {
    Load(kWorkedExample);
    EXPECT_EQ(Variables(), (Lines{"a=2.5| no comments |0", "rate=0.000125|interest|0", "big=1.5e+20|distance|0"}));
    EXPECT_EQ(Functions(), Lines{"sq=x^2|square|0"});
    // The expected text is spelled exactly as the table holds it, so correcting a word here would
    // fail the test.
    EXPECT_EQ(Variables(0)[0], "FParam1=0|parametr of users' function|1");
    // Five system variables and the three from the file.
    EXPECT_EQ(VariableCount(), 8);
    EXPECT_EQ(mainStatus.texts, Lines{});
    EXPECT_EQ(report.errorCode, kOk);
    // And written again, the same bytes.
    EXPECT_FALSE(SaveDataFile());
    EXPECT_EQ(ReadRaw("data.clc"), kWorkedExample);
}

TEST_F(DataFileTest, SystemRecordsAloneGiveTheBannerAndEmptySections) {
    // X is changed to show that a system variable's value does not reach the file: both sections
    // still come out empty. The last "//" has no line end after it.
    varTable.records[kX].value = 42;
    EXPECT_FALSE(SaveDataFile());
    EXPECT_EQ(ReadRaw("data.clc"), "Vorbex Calculator data file\r\nPlease don't change!\r\n//V\r\n//\r\n//F\r\n//");
}

TEST_F(DataFileTest, OnlyUserRecordsAreWrittenAndTheirKindMarkIsZero) {
    FillWorkedExample();
    // The two marks differ from each other and from 0, and both records vanish from the text.
    // "rate" sits between "a" and "big", so the test also shows that a skipped record leaves its
    // neighbours and their order untouched.
    varTable.records[FindVariable("rate")].kind = 'h';
    funcTable.records[FindFunction("sq")].kind = '1';
    EXPECT_EQ(DataFileText(), Join({"Vorbex Calculator data file", "Please don't change!", "//V",
                                    ">a=2.5; \" no comments \"0", ">big=1.5e+20; \"distance\"0", "//", "//F", "//"}));
}

struct ValueCase {
    const char* name;
    long double value;
    const char* text;
};

// Each value is written as the shortest text that reads back to it bit for bit,
// 16 digits when they do. The expected texts are the exact binary values
// rounded to 16 to 21 digits (Python's integers and fractions), the fewest
// digits whose nearest extended value is the value again.
TEST_F(DataFileTest, ValuesComeBackBitForBitFromTheShortestText) {
    // The rows assume the 80-bit extended format with its 64-bit significand. For example,
    // 0x8.000000000000001p-3 is 1 + 2^-63, about 1 + 1.08e-19; at 16 digits it would collapse into
    // 1, so it needs the 20 digits of 1.0000000000000000001.
    const ValueCase rows[] = {
        // 16 digits or fewer: as always
        {"small in exponent form", 0.00001L, "1e-05"},
        {"large in exponent form", 1.5e20L, "1.5e+20"},
        {"negative", -2.5L, "-2.5"},
        {"sixteen typed digits", 73.40000000000001L, "73.40000000000001"},
        {"fraction", 0.000125L, "0.000125"},
        {"zero", 0, "0"},
        {"negative zero", -0.0L, "0"},
        {"smallest double exponent", 2.5e-300L, "2.5e-300"},
        {"beyond double range", 1e400L, "1e+400"},
        {"beyond double range negative", -1e400L, "-1e+400"},
        {"beyond double range, sixteen digits", 7.886578673647905e374L, "7.886578673647905e+374"},
        {"below double range", 1.25e-4000L, "1.25e-4000"},
        {"2^53 + 1", 9007199254740993.0L, "9007199254740993"},
        {"deep subnormal", 0x1p-16400L, "1.282540566677892e-4937"},
        {"smallest subnormal", LDBL_TRUE_MIN, "3.645199531882475e-4951"},
        // more digits where 16 lose bits
        {"a third", 1.0L / 3, "0.33333333333333333334"},
        {"two thirds", 2.0L / 3, "0.6666666666666666667"},
        {"square root of 2", 0xb.504f333f9de6484p-3L, "1.4142135623730950488"},
        {"minus ten thirds", -10.0L / 3, "-3.3333333333333333333"},
        {"eighteen digits", 123456789012345678.0L, "123456789012345678"},
        {"2^64 - 1", 18446744073709551615.0L, "18446744073709551615"},
        {"next above 1", 0x8.000000000000001p-3L, "1.0000000000000000001"},
        {"next below 1", 0xf.fffffffffffffffp-4L, "0.99999999999999999995"},
        {"largest extended value", LDBL_MAX, "1.189731495357231765e+4932"},
        {"largest extended value negative", -LDBL_MAX, "-1.189731495357231765e+4932"},
        {"next below the largest, 21 digits", 0xf.ffffffffffffffep+16380L, "1.18973149535723176496e+4932"},
        {"smallest normal", LDBL_MIN, "3.3621031431120935063e-4932"},
        {"largest subnormal", LDBL_MIN - LDBL_TRUE_MIN, "3.362103143112093506e-4932"},
    };
    for (const ValueCase& row : rows) {
        SCOPED_TRACE(row.name);
        ResetTables();
        DefineVariable("v", row.value);
        const std::string text = DataFileText();
        // The pattern runs from the name to the line end, so the number must match as a whole: a
        // text with one digit too many would not pass as a longer match.
        EXPECT_NE(text.find(">v="s + row.text + "; \" no comments \"0\r\n"), std::string::npos) << text;
        mainStatus.texts.clear();
        // Without this reset the variable would still hold the original value and the read below
        // would prove nothing.
        ResetTables();
        EXPECT_EQ(ParseDataFile(text), DataLoad::kWhole);
        EXPECT_EQ(mainStatus.texts, Lines{});
        // Index 5 is the first slot after the five system variables, where a new name lands in
        // fresh tables.
        ASSERT_EQ(FindVariable("v"), 5);
        // This compares with ==, under which 0 equals negative zero; that row is written as "0",
        // without its sign.
        EXPECT_EQ(VariableValue(5), row.value);
    }
}

// Random bit patterns over the whole range, subnormals included: each text
// reads back to the same bits and stays well inside the reader's field.
TEST_F(DataFileTest, EveryExtendedValueComesBackBitForBit) {
    // The seed is fixed, so a failure repeats with the same values on every run.
    std::mt19937_64 random(20270103);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = random();
        auto exponent = static_cast<std::uint16_t>(random() % 0x7fff);  // never the infinities' exponent
        // Every tenth value is forced to an end of the range, alternating between exponent 0
        // (subnormals) and 0x7ffe (the largest finite values). A random draw would hit either end
        // only about once in 32767 tries.
        if (i % 10 == 0) exponent = static_cast<std::uint16_t>(i % 20 == 0 ? 0 : 0x7ffe);  // the two ends
        // The extended format stores the significand's leading bit explicitly. It must be clear
        // for exponent 0 and set for the others, or the pattern would not be an ordinary number
        // and could not round-trip.
        if (exponent == 0)
            bits &= ~(std::uint64_t{1} << 63);
        else
            bits |= std::uint64_t{1} << 63;
        // The sign is the top bit of the 16-bit word. It is added after the exponent has been
        // tested for 0, since a negative subnormal would otherwise look like a normal number.
        if (random() % 2) exponent |= 0x8000;
        long double value = 0;
        std::memcpy(&value, &bits, sizeof bits);
        // The value is put together in its memory layout: eight bytes of significand, then two
        // bytes of sign and exponent. This holds for little-endian x86 long double.
        std::memcpy(reinterpret_cast<char*>(&value) + sizeof bits, &exponent, sizeof exponent);
        ResetTables();
        DefineVariable("v", value);
        const std::string text = DataFileText();
        const std::size_t start = text.find(">v=") + 3;
        const std::string written = text.substr(start, text.find(';', start) - start);
        const std::string mantissa = written.substr(0, written.find('e'));
        const std::size_t first = mantissa.find_first_of("123456789");
        // Counting starts at the first nonzero digit, so leading zeros are not taken as
        // significant: 0.000125 counts as 3 digits. The point is skipped, and the exponent was cut
        // off above.
        const auto digits = std::count_if(mantissa.begin() + static_cast<std::ptrdiff_t>(first), mantissa.end(),
                                          [](char c) { return c >= '0' && c <= '9'; });
        EXPECT_LE(digits, 21) << written;
        ResetTables();
        ASSERT_EQ(ParseDataFile(text), DataLoad::kWhole) << written;
        EXPECT_EQ(VariableValue(5), value) << written;
    }
}

// Files written with 16 digits, and the largest values with 15, still load as
// the nearest extended values to their texts (the compiler's literals).
TEST_F(DataFileTest, SixteenDigitFilesStillLoad) {
    // The text starts at the //V marker without the banner, which the reader accepts. The expected
    // values are the literals with the same digits, not 1/3 or the root of 2, because the lost
    // digits cannot come back. The 15-digit top value lies just below the largest extended value,
    // so it stays finite.
    const std::string file = Join({"//V", ">third=0.3333333333333333; \"\"0", ">root=1.414213562373095; \"\"0",
                                   ">top=-1.18973149535723e+4932; \"\"0", "//", "//F", "//"});
    EXPECT_EQ(ParseDataFile(file), DataLoad::kWhole);
    EXPECT_EQ(VariableValue(FindVariable("third")), 0.3333333333333333L);
    EXPECT_EQ(VariableValue(FindVariable("root")), 1.414213562373095L);
    EXPECT_EQ(VariableValue(FindVariable("top")), -1.18973149535723e+4932L);
}

// The significant digits and the exponent of a decimal text, without leading
// or trailing zeros, so "1.50e+01" and "15" compare equal.
std::pair<std::string, int> Normalized(const std::string& text) {
    // Collects the digits without the point and remembers where the point stood, then gives the
    // exponent of the first nonzero digit. "1.50e+01" has digits 150, point at 1 and exponent 1,
    // so 1 + 1 - 0 - 1 = 1 and the result is {"15", 1}. "15" has its point at 2 and exponent 0, so
    // 0 + 2 - 0 - 1 = 1, the same pair. "0.05" gives {"5", -2}.
    std::string digits;
    int pointAt = -1;
    std::size_t i = text[0] == '-' ? 1 : 0;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.')
            pointAt = static_cast<int>(digits.size());
        else
            digits += text[i];
    }
    int exponent = i < text.size() ? std::stoi(text.substr(i + 1)) : 0;
    // A text without a point has it after its last digit.
    if (pointAt < 0) pointAt = static_cast<int>(digits.size());
    const std::size_t first = digits.find_first_not_of('0');
    // Zero has no first significant digit, so its every spelling, with any sign or exponent,
    // becomes this one pair.
    if (first == std::string::npos) return {"0", 0};
    exponent += pointAt - static_cast<int>(first) - 1;
    // Leading zeros go only after `first` has been used for the exponent. Trailing zeros do not
    // affect the exponent and can simply be cut.
    digits = digits.substr(first);
    digits.erase(digits.find_last_not_of('0') + 1);
    return {(text[0] == '-' ? "-" : "") + digits, exponent};
}

// Typed decimals of up to 16 digits are listed as typed and come back from
// the data file bit for bit.
TEST_F(DataFileTest, TypedDecimalsAreListedAsTypedAndStoredExactly) {
    std::mt19937_64 random(20261222);
    for (int i = 0; i < 20000; ++i) {
        const int count = 1 + static_cast<int>(random() % 16);
        std::string digits;
        for (int d = 0; d < count; ++d) digits += static_cast<char>('0' + random() % 10);
        // The point may fall anywhere from before the first digit to after the last. With digits
        // 123, a point at 1 gives 1.23, at 3 gives 123 with no point written, and at 0 gives .123,
        // which gets a 0 in front below because the reader refuses a number that starts with a
        // point.
        const int point = static_cast<int>(random() % (count + 1));
        std::string text = digits.substr(0, point) + (point < count ? "." + digits.substr(point) : "");
        if (point == 0) text = "0" + text;
        // About a third of the texts get an exponent from -300 to 299, far inside the extended
        // range, so none can overflow into damage.
        if (random() % 3 == 0) text += "e" + std::to_string(static_cast<int>(random() % 600) - 300);
        const StoredNumber n = ParseStoredNumber(text);
        ASSERT_FALSE(n.damaged) << text;
        // Both sides are normalized because the listing may choose another form for the same
        // number, such as an exponent form or one without trailing zeros.
        EXPECT_EQ(Normalized(FormatNumber(n.value, 16)), Normalized(text)) << text;
        ResetTables();
        DefineVariable("v", n.value);
        const std::string file = DataFileText();
        ResetTables();
        ParseDataFile(file);
        ASSERT_EQ(FindVariable("v"), 5) << text;
        EXPECT_EQ(VariableValue(5), n.value) << text;
    }
}

struct NumberCase {
    const char* text;
    long double value;  // ignored when damaged
    bool damaged;
};

TEST_F(DataFileTest, StoredNumberReaderFollowsItsRule) {
    // The number starts with a digit after an optional minus. The exponent is plain digits with an
    // optional sign, or stands in parentheses with its sign inside. The closing parenthesis may be
    // missing, so 2e(+3 is 2000. Empty parentheses count as exponent 1: 2e() is 20 and 2e(-) is
    // 0.2, while 2e( alone is damage. Text left over is damage too. Overflow is damage, but a
    // value too small to hold is simply 0.
    const NumberCase rows[] = {
        {"2.5", 2.5L, false},
        {"-2.5", -2.5L, false},
        {"0", 0, false},
        {"5.", 5, false},
        {"1e-05", 0.00001L, false},
        {"1.5e+20", 1.5e20L, false},
        {"2E3", 2000, false},
        {"2e(3)", 2000, false},
        {"2e(-3)", 0.002L, false},
        {"2e(+3", 2000, false},
        {"2e()", 20, false},
        {"2e(-)", 0.2L, false},
        {"2e(", 0, true},
        {"2e(3)4", 0, true},
        {"2e3)", 0, true},
        {"2e", 0, true},
        {"2e+", 0, true},
        {"2e+-3", 0, true},
        {"2e-(3)", 0, true},
        {"2e1.5", 0, true},
        {"2e3e4", 0, true},
        {"", 0, true},
        {"-", 0, true},
        {"+5", 0, true},
        {".5", 0, true},
        {"-.5", 0, true},
        {"--5", 0, true},
        {"1,5", 0, true},
        {"1 ", 0, true},
        {" 1", 0, true},
        {"1x", 0, true},
        {"inf", 0, true},
        {"1e400", 1e400L, false},
        {"-1e4932", -1e4932L, false},
        {"1e5000", 0, true},
        {"-1e99999999999", 0, true},
        {"1e-99999999999", 0, false},
        {"0e5000", 0, false},  // zero, whatever the exponent
        {"1.2.3", 0, true},
        {"0.1", 0.1L, false},
        {"73.4", 73.4L, false},
        {"9007199254740993", 9007199254740993.0L, false},
        {"2e()", 20, false},
        {"2e(-)", 0.2L, false},
        {"2e(-3", 0.002L, false},
        {"2e(-3)", 0.002L, false},
        {"2e(-3))", 0, true},
        {"2e3)", 0, true},
        {"2e3.5", 0, true},
        {"2e", 0, true},
    };
    for (const NumberCase& row : rows) {
        SCOPED_TRACE(row.text);
        const StoredNumber n = ParseStoredNumber(row.text);
        EXPECT_EQ(n.damaged, row.damaged);
        // A damaged text must also give 0, since the loader leaves a record with value 0 when its
        // number cannot be read.
        if (row.damaged) {
            EXPECT_EQ(n.value, 0);
        } else if (row.value == 0) {
            EXPECT_EQ(n.value, 0);
        } else {
            EXPECT_EQ(n.value, row.value);  // the literal is the nearest extended value too
        }
    }
}

TEST_F(DataFileTest, StoredNumberReaderTakesLongDigitStrings) {
    // The result is about 1.11e999. The literal below has only 40 of the 1000 digits, which is
    // more than enough to pick the same extended value.
    const StoredNumber thousand = ParseStoredNumber(std::string(1000, '1'));
    EXPECT_FALSE(thousand.damaged);
    EXPECT_EQ(thousand.value, 1.111111111111111111111111111111111111111e999L);
    // This is close to 1e5000, above the largest extended value of about 1.19e4932. The next text
    // is 1e-5001, below the smallest subnormal, and must read as 0 without damage.
    EXPECT_TRUE(ParseStoredNumber(std::string(5000, '9')).damaged);
    const StoredNumber tiny = ParseStoredNumber("0." + std::string(5000, '0') + "1");
    EXPECT_FALSE(tiny.damaged);
    EXPECT_EQ(tiny.value, 0);
}

// `messages` is the full sequence on the main status line, empty for a load without complaint.
// `error` is separate: a damaged record gives a message but leaves the code at kOk, while a
// missing //V or //F marker sets kLoadingData.
struct LoadCase {
    const char* name;
    std::string text;
    Lines variables;  // the user records afterwards
    Lines functions;
    Lines messages;
    ErrorCode error;
};

// Ends the variable section and adds a function section with one intact function. Rows put it
// after damaged variables, so that "f" in the result shows the reader found its way to the next
// section.
const std::string kFunctions = Join({"//", "//F", ">f(x)=x+1; \"c\"0", "//"});

TEST_F(DataFileTest, ReaderKeepsAndReportsAsItsStepsSay) {
    // An intact record placed ahead of the damage in many rows, to show that what was read earlier
    // is kept.
    const std::string a = ">a=1; \"x\"0";
    // Damage ends its section, but the next section is still read. A name that is too long adds no
    // record; later damage keeps the fields read so far, so b=1x leaves b at 0 with the default
    // comment and drops c. The longest accepted texts are 9 characters for a name, 59 for a value,
    // 39 for a comment and 99 for a formula. A longer comment or formula is cut, and a comment
    // never in the middle of a UTF-8 character: 38 letters and a two-byte one keep 38.
    const LoadCase rows[] = {
        {"no banner", Join({"//V", a, kFunctions}), {"a=1|x|0"}, {"f=x+1|c|0"}, {}, kOk},
        {"any text before the marker",
         "garbage >b=2; \"y\"0\r\n//V\r\n" + a + "\r\n" + kFunctions,
         {"a=1|x|0"},
         {"f=x+1|c|0"},
         {},
         kOk},
        {"LF line ends",
         Join({"//V", a, "//", "//F", ">f(x)=x+1; \"c\"0", "//"}, "\n"),
         {"a=1|x|0"},
         {"f=x+1|c|0"},
         {},
         kOk},
        {"(y)= instead of (x)=", Join({"//V", "//", "//F", ">g(y)=y*2; \"c\"0", "//"}), {}, {"g=y*2|c|0"}, {}, kOk},
        {"empty fields",
         Join({"//V", ">e=3; \"\"0", "//", "//F", ">h(x)=; \"\"0", "//"}),
         {"e=3||0"},
         {"h=||0"},
         {},
         kOk},
        {"kind mark from the file", Join({"//V", ">a=1; \"x\"7", kFunctions}), {"a=1|x|7"}, {"f=x+1|c|0"}, {}, kOk},
        {"comment with a double quote",
         Join({"//V", ">q=1; \"say \"hi\"\"0", ">r=2; \"y\"0", kFunctions}),
         {"q=1|say |h", "r=2|y|0"},
         {"f=x+1|c|0"},
         {},
         kOk},
        {"bytes 0 and 26, a NUL in a formula is damage",
         Join({"//V",
               ">p=1; \"a\x1a"
               "b\"0",
               ">z=2; \"c\0d\"0"s, "//", "//F", ">f(x)=x\x1a; \"c\"0", ">g(x)=x\0+1; \"e\"0"s, ">h(x)=1; \"e\"0",
               "//"}),
         {"p=1|a\x1a"
          "b|0",
          "z=2|c|0"},
         {"f=x\x1a|c|0", "g=x| no comments |0"},
         {kLoadError},
         kOk},
        {"a NUL in a name is damage",
         Join({"//V", ">a\0b=1; \"x\"0"s, ">c=2; \"y\"0", kFunctions}),
         {},
         {"f=x+1|c|0"},
         {kLoadError},
         kOk},
        {"nine-character names",
         Join({"//V", ">abcdefghi=1; \"x\"0", "//", "//F", ">ninechars(x)=x; \"c\"0", "//"}),
         {"abcdefghi=1|x|0"},
         {"ninechars=x|c|0"},
         {},
         kOk},
        {"longest fields",
         Join({"//V", ">v=1." + std::string(57, '0') + "; \"" + std::string(39, 'c') + "\"0", "//", "//F",
               ">f(x)=" + std::string(99, '1') + "; \"" + std::string(39, 'd') + "\"0", "//"}),
         {"v=1|" + std::string(39, 'c') + "|0"},
         {"f=" + std::string(99, '1') + "|" + std::string(39, 'd') + "|0"},
         {},
         kOk},
        {"empty file", "", {}, {}, {kLoadError}, kLoadingData},
        {"no //V", Join({a, kFunctions}), {}, {}, {kLoadError}, kLoadingData},
        {"no //F", Join({"//V", a, "//"}), {"a=1|x|0"}, {}, {kLoadError}, kLoadingData},
        {"slash right after > ends the variables",
         Join({"//V", a, ">/", ">b=2; \"y\"0", kFunctions}),
         {"a=1|x|0"},
         {"f=x+1|c|0"},
         {},
         kOk},
        {"variable name of ten characters",
         Join({"//V", a, ">abcdefghij=2; \"y\"0", ">b=3; \"z\"0", kFunctions}),
         {"a=1|x|0"},
         {"f=x+1|c|0"},
         {kLoadError},
         kOk},
        {"unparseable value",
         Join({"//V", a, ">b=1x; \"y\"0", ">c=3; \"z\"0", kFunctions}),
         {"a=1|x|0", "b=0| no comments |0"},
         {"f=x+1|c|0"},
         {kLoadError},
         kOk},
        {"value text of 60 characters",
         Join({"//V", a, ">b=1." + std::string(58, '0') + "; \"y\"0", kFunctions}),
         {"a=1|x|0", "b=0| no comments |0"},
         {"f=x+1|c|0"},
         {kLoadError},
         kOk},
        {"value text of 1000 digits",
         Join({"//V", a, ">b=" + std::string(1000, '7') + "; \"y\"0", kFunctions}),
         {"a=1|x|0", "b=0| no comments |0"},
         {"f=x+1|c|0"},
         {kLoadError},
         kOk},
        {"value beyond the extended range",
         Join({"//V", a, ">b=1e9999; \"y\"0", ">c=3; \"z\"0", kFunctions}),
         {"a=1|x|0", "b=0| no comments |0"},
         {"f=x+1|c|0"},
         {kLoadError},
         kOk},
        {"comment of 40 characters",
         Join({"//V", ">b=2; \"" + std::string(40, 'c') + "\"0", ">c=3; \"z\"0", kFunctions}),
         {"b=2|" + std::string(39, 'c') + "|0"},
         {"f=x+1|c|0"},
         {kLoadError},
         kOk},
        {"comment of 40 bytes ending inside a character",
         Join({"//V", ">b=2; \"" + std::string(38, 'c') + "\xc3\xa9\"0", kFunctions}),
         {"b=2|" + std::string(38, 'c') + "|0"},
         {"f=x+1|c|0"},
         {kLoadError},
         kOk},
        {"comment far over its limit",
         Join({"//V", ">b=2; \"" + std::string(5000, 'c'), kFunctions}),
         {"b=2|" + std::string(39, 'c') + "|0"},
         {"f=x+1|c|0"},
         {kLoadError},
         kOk},
        {"text ends inside a name", Join({"//V", a, ">bb"}), {"a=1|x|0"}, {}, {kLoadError, kLoadError}, kLoadingData},
        {"text ends inside a comment",
         Join({"//V", a, ">b=2; \"unfini"}),
         {"a=1|x|0", "b=2|unfini|0"},
         {},
         {kLoadError, kLoadError},
         kLoadingData},
        {"text ends before the kind mark",
         Join({"//V", a, ">b=2; \"y\""}),
         {"a=1|x|0", "b=2|y|0"},
         {},
         {kLoadError, kLoadError},
         kLoadingData},
        {"function name of ten characters",
         Join({"//V", "//", "//F", ">f(x)=x; \"c\"0", ">abcdefghij(x)=1; \"d\"0", ">g(x)=2; \"e\"0", "//"}),
         {},
         {"f=x|c|0"},
         {kLoadError},
         kOk},
        {"formula of 100 characters",
         Join({"//V", "//", "//F", ">f(x)=" + std::string(100, '1') + "; \"d\"0", ">g(x)=2; \"e\"0", "//"}),
         {},
         {"f=" + std::string(99, '1') + "| no comments |0"},
         {kLoadError},
         kOk},
        {"function comment of 40 characters",
         Join({"//V", "//", "//F", ">f(x)=x; \"" + std::string(40, 'd') + "\"0", ">g(x)=2; \"e\"0", "//"}),
         {},
         {"f=x|" + std::string(39, 'd') + "|0"},
         {kLoadError},
         kOk},
        {"text ends inside a formula",
         Join({"//V", "//", "//F", ">f(x)=x; \"c\"0", ">g(x)=x*"}),
         {},
         {"f=x|c|0", "g=x*| no comments |0"},
         {kLoadError},
         kOk},
        {"text ends before the =", Join({"//V", "//", "//F", ">g(x"}), {}, {"g=1| no comments |0"}, {kLoadError}, kOk},
        {"text ends after a function", Join({"//V", "//", "//F", ">f(x)=x; \"c\"0"}), {}, {"f=x|c|0"}, {}, kOk},
    };
    for (const LoadCase& row : rows) {
        SCOPED_TRACE(row.name);
        Load(row.text);
        EXPECT_EQ(Variables(), row.variables);
        EXPECT_EQ(Functions(), row.functions);
        EXPECT_EQ(mainStatus.texts, row.messages);
        EXPECT_EQ(report.errorCode, row.error);
        // Loading reports on the main status line alone, so the function dialog's line must stay
        // empty in every row.
        EXPECT_EQ(dialogStatus.texts, Lines{});
        ExpectTablesSound();
    }
}

TEST_F(DataFileTest, MissingOrUnreadableFileLeavesTheTablesAlone) {
    DefineVariable("a", 3);
    // One path that does not exist, one that is a directory and one inside a missing folder. Each
    // must give the error and leave "a" in place.
    for (const char* path : {"absent.clc", ".", "no-such-folder/data.clc"}) {
        SCOPED_TRACE(path);
        CurrentDataFile = path;
        mainStatus.texts.clear();
        report.errorCode = kOk;
        static_cast<void>(LoadDataFile());
        EXPECT_EQ(mainStatus.texts, Lines{kLoadError});
        EXPECT_EQ(report.errorCode, kLoadingData);
        EXPECT_EQ(Variables(), Lines{"a=3| no comments |0"});
    }
}

// What a load says of the file decides whether the save at exit may replace it.
TEST_F(DataFileTest, EachLoadSaysWhetherTheTablesHoldTheWholeFile) {
    // One hundred records are too many for either table. The variables have room for 94 beside the
    // five system ones, so six are refused; the functions have room for 99, so one is.
    std::string tooMany = "//V\r\n";
    for (int i = 0; i < 100; ++i) tooMany += ">v" + std::to_string(i) + "=1; \"\"0\r\n";
    tooMany += "//\r\n//F\r\n//";
    std::string tooManyFunctions = "//V\r\n//\r\n//F\r\n";
    for (int i = 0; i < 100; ++i) tooManyFunctions += ">f" + std::to_string(i) + "(x)=x; \"\"0\r\n";
    tooManyFunctions += "//";
    // An ordinary open of a pipe that has no writer would wait forever, so this case also shows
    // that the load turns it down without hanging.
    ASSERT_EQ(::mkfifo("pipe.clc", 0600), 0);
    // `problem` holds an errno value or one of the program's own file codes, and is 0 when the
    // file was read and its content alone decided. An absent and an empty file both count as new,
    // but only the absent one carries ENOENT.
    const struct {
        const char* path;
        std::string bytes;  // written first unless empty and the path is not "empty.clc"
        DataLoad outcome;
        int problem;
        const char* text;
    } cases[] = {
        {"absent.clc", "", DataLoad::kNew, ENOENT, "new file"},
        {"empty.clc", "", DataLoad::kNew, 0, "new file"},
        {"whole.clc", kWorkedExample, DataLoad::kWhole, 0, "loaded whole"},
        {"notes.txt", "meeting at ten", DataLoad::kNotDataFile, 0, "not a data file"},
        {"damaged.clc", "//V\r\n>a=1; \"\"0\r\n>b=x; \"\"0\r\n//\r\n//F\r\n//", DataLoad::kDamaged, 0,
         "damaged record"},
        {"nofunctions.clc", "//V\r\n>a=1; \"\"0\r\n//\r\n", DataLoad::kDamaged, 0, "damaged record"},
        {"many.clc", tooMany, DataLoad::kTooMany, 0, "more records than the tables hold"},
        {"manyf.clc", tooManyFunctions, DataLoad::kTooMany, 0, "more records than the tables hold"},
        {"huge.clc", kWorkedExample + std::string(kDataFileCap, ' '), DataLoad::kUnreadable, kFileTooLarge,
         "file too large"},
        {".", "", DataLoad::kUnreadable, EISDIR, "Is a directory"},
        {"pipe.clc", "", DataLoad::kUnreadable, kNotRegularFile, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The empty file has to be created although it has no bytes. The other rows without bytes
        // are left alone, because the absent file must stay absent and the directory and the pipe
        // must stay what they are.
        if (!c.bytes.empty() || std::string_view(c.path) == "empty.clc") WriteRaw(c.path, c.bytes);
        ResetTables();
        CurrentDataFile = c.path;
        const DataLoadResult result = LoadDataFile();
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.problem, c.problem);
        EXPECT_EQ(DataLoadText(result), c.text);
        EXPECT_EQ(currentDataLoad.outcome, c.outcome);
        // A new file counts as whole because there is nothing in it that a later save could lose.
        EXPECT_EQ(LoadedWhole(result), c.outcome == DataLoad::kWhole || c.outcome == DataLoad::kNew);
    }
    // A save writes what the tables hold, and the file is whole again.
    CurrentDataFile = "damaged.clc";
    // The load that found damage is repeated first, so the state changed by the save is known to
    // have been a damaged one.
    ASSERT_FALSE(LoadedWhole(LoadDataFile()));
    ASSERT_EQ(SaveDataFile(), 0);
    EXPECT_EQ(currentDataLoad.outcome, DataLoad::kWhole);
}

TEST_F(DataFileTest, StartUpPutsTheSystemVariablesFirstThenLoadsTheDefaultFile) {
    DefineVariable("stale", 1);
    InitTables();
    EXPECT_EQ(VariableCount(), kSystemVariables);
    // The folder has no data file yet, so the first start reports the error and still leaves the
    // system variables in place, with "stale" gone.
    EXPECT_EQ(mainStatus.Last(), kLoadError);

    WriteRaw(kDefaultDataFile, kWorkedExample);
    InitTables();
    ASSERT_EQ(VariableCount(), kSystemVariables + 3);
    EXPECT_STREQ(VariableName(0), "FParam1");
    EXPECT_STREQ(VariableName(kSystemVariables), "a");
    EXPECT_EQ(FunctionCount(), 1);
}

TEST_F(DataFileTest, ExistingNamesAreUpdatedInPlace) {
    DefineVariable("a", 7);
    SetComment("a", "old");
    DefineVariable("k", 1);
    DefineFunction("sq", "x*3");
    SetComment("sq", "old");
    // There is no reset before this read, so the records merge by name. "a" and "sq" keep their
    // places and take the value or formula and the comment from the file, "k" is untouched, and
    // the new names are added at the end.
    ParseDataFile(kWorkedExample);
    EXPECT_EQ(Variables(), (Lines{"a=2.5| no comments |0", "k=1| no comments |0", "rate=0.000125|interest|0",
                                  "big=1.5e+20|distance|0"}));
    EXPECT_EQ(Functions(), Lines{"sq=x^2|square|0"});
}

TEST_F(DataFileTest, RecordNamedLikeASystemVariableOverwritesIt) {
    // System variables are matched by name like the others and keep their index. The kind mark
    // comes from the file as well, so X becomes a user record with mark 0, while FParam1 keeps its
    // mark 1.
    Load(Join({"//V", ">X=4; \"mine\"0", ">FParam1=-1; \"p\"1", kFunctions}));
    EXPECT_EQ(Variables(0), (Lines{"FParam1=-1|p|1", "VParam1=0|given value|1", "X=4|mine|0", "Y=0|previous X|1",
                                   "Z=0|previous Y|1"}));
    EXPECT_EQ(mainStatus.texts, Lines{});
}

TEST_F(DataFileTest, FullTablesDropNewNamesAndStillUpdateExistingOnes) {
    // With the five system variables these 94 bring the count to 99, the most the table takes, as
    // do the 99 functions.
    for (int i = 1; i <= 94; ++i) DefineVariable(("v" + std::to_string(i)).c_str(), i);
    for (int i = 1; i <= 99; ++i) DefineFunction(("f" + std::to_string(i)).c_str(), "x");
    ASSERT_EQ(VariableCount(), 99);
    ASSERT_EQ(FunctionCount(), 99);
    // The refused names stand between two existing ones on purpose: a full table drops just the
    // new record and the reader goes on, unlike damage, which ends the section.
    ParseDataFile(Join({"//V", ">v1=-1; \"one\"0", ">n1=5; \"new\"0", ">n2=6; \"newer\"0", ">v94=-94; \"last\"0", "//",
                        "//F", ">g(x)=x*2; \"new\"0", ">f99(x)=x^3; \"last\"0", "//"}));
    // One message for each dropped record, two variables and one function. The wording matches the
    // program's own spelling.
    EXPECT_EQ(mainStatus.texts, (Lines{"maximum quantity of variables - 100", "maximum quantity of variables - 100",
                                       "maximum quantitiy of functions - 100"}));
    EXPECT_EQ(VariableCount(), 99);
    EXPECT_EQ(FunctionCount(), 99);
    EXPECT_EQ(FindVariable("n1"), -1);
    EXPECT_EQ(FindFunction("g"), -1);
    EXPECT_EQ(Variables(5).front(), "v1=-1|one|0");
    EXPECT_EQ(Variables(5).back(), "v94=-94|last|0");
    EXPECT_EQ(Functions().back(), "f99=x^3|last|0");
    // The dropped records went to the spare slot, which nothing counts.
    EXPECT_STREQ(varTable.records[kSpareSlot].comment, "newer");
    // Both n1 and n2 were written to the same slot, so the later one, n2 with 6, is what remains.
    EXPECT_EQ(varTable.records[kSpareSlot].value, 6);
    EXPECT_STREQ(funcTable.records[kSpareSlot].formula, "x*2");
}

TEST_F(DataFileTest, CutFilesAndRandomBytesNeverBreakTheTables) {
    // The closing "//" is taken off so that a function with a formula and a comment over their
    // limits can follow inside the section. Cutting this text at every length then also stops the
    // reader in the middle of oversized fields.
    const std::string damaged = kWorkedExample.substr(0, kWorkedExample.size() - 2) +
                                ">long(x)=" + std::string(150, 'x') + "; \"" + std::string(60, 'c') + "\"0\r\n//";
    for (const std::string& whole : {kWorkedExample, damaged}) {
        for (std::size_t n = 0; n <= whole.size(); ++n) {
            ResetTables();
            // The view ends at the cut with no terminator there, and the rest of the text follows
            // in memory, so the reader has to go by the length alone.
            ParseDataFile(std::string_view(whole).substr(0, n));
            ExpectTablesSound();
        }
    }
    // Bytes drawn mostly from the format's own characters, so the reader goes deep.
    const std::string alphabet = ">/VF=;\"(x)0123456789.e-+\r\nab\0\x1a\xc3\xa9\xff"s;
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(random() % 400, '\0');
        for (char& c : bytes) {
            // About three bytes in four come from the alphabet and the rest are any value.
            c = random() % 4 ? alphabet[random() % alphabet.size()] : static_cast<char>(random() % 256);
        }
        // Random bytes would rarely contain the first marker, so every odd round is given it to
        // get into the variable section. Even rounds mostly exercise the search for it.
        if (round % 2) bytes = "//V" + bytes;
        ResetTables();
        ParseDataFile(bytes);
        ExpectTablesSound();
    }
}

// A write that really fails: the file size limit stops it after a few bytes.
TEST_F(DataFileTest, FailedSaveLeavesTheOldFileAsItWas) {
    // Sixty records make the old file well over 1000 bytes and different from the new content, so
    // a truncated or replaced file could not pass for it.
    for (int i = 0; i < 60; ++i) DefineVariable(("old" + std::to_string(i)).c_str(), i);
    ASSERT_FALSE(SaveDataFile());
    const std::string old = ReadRaw("data.clc");
    ASSERT_GT(old.size(), 1000u);
    ResetTables();
    FillWorkedExample();
    mainStatus.texts.clear();

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, which lets the process raise the soft
    // one again afterwards without privileges.
    small.rlim_cur = 64;
    // Going over the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write fails with an error instead and the save can report it.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileProblem failed = SaveDataFile();
    // The limit applies to the whole process, so it is lifted before any expectation runs;
    // otherwise other file output, such as a test report, could fail too.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(failed);
    // The status line reads OK in this case as well, so a caller learns of the failure from the
    // returned value alone.
    EXPECT_EQ(mainStatus.texts, Lines{"OK"});
    EXPECT_EQ(ReadRaw("data.clc"), old);
    // The partly written new file must be gone, leaving just the old one.
    EXPECT_EQ(FolderEntries(), Lines{"data.clc"});
}

TEST_F(DataFileTest, SaveIntoAMissingFolderFails) {
    FillWorkedExample();
    CurrentDataFile = "no-such-folder/data.clc";
    EXPECT_TRUE(SaveDataFile());
    EXPECT_EQ(mainStatus.texts, Lines{"OK"});
    // The save must not create the missing folder or put the file somewhere else.
    EXPECT_EQ(FolderEntries(), Lines{});
}

}  // namespace
}  // namespace vorbex::testing
