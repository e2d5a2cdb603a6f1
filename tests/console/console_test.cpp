/*
 * Checks a line calculator's console front end in three ways: parsing argument lists in process,
 * running a Calculator over temporary streams, and starting the real program through a shell.
 * In-process runs follow one path: ParseArguments gives Options, a Calculator takes them with its
 * output streams, RunStream, RunTexts or RunFiles feeds it lines, and Finish, where it is called,
 * turns their status into the exit status. The streams are rewound and read back after the
 * Calculator is gone. The engine, the error report, the tables and CurrentDataFile outlive a test,
 * so the fixtures reset what their tests touch. Tests of the program compare its standard output,
 * standard error, exit status and the files it leaves behind.
 */
#include "console/console.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/state.h"
#include "support/folder_fixture.h"
#include "support/run_program.h"
#include "tables/datafile.h"
#include "tables/tables.h"

namespace vorbex::console {
namespace {

// Reads from the current position to the end, so callers rewind first. The text is appended by
// count, which keeps any zero bytes. fread gives 0 on a read error as well as at the end, so an
// error just ends the text early.
std::string ReadAll(std::FILE* f) {
    std::string s;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    return s;
}

// A fresh engine around every test, so state cannot leak from one to the next.
class ConsoleTest : public ::testing::Test {
protected:
    // The tables are left alone here and emptied in TearDown. A test that depends on what they
    // hold at its start empties them itself, as the completion test does.
    void SetUp() override {
        engine = EngineState{};
        report = ErrorReport{};
    }
    // Assignments such as a=5 stay in the tables after a Calculator is destroyed, and the name in
    // CurrentDataFile stays too. Without these resets a later test could find a variable that it
    // expects to be unknown.
    void TearDown() override {
        engine = EngineState{};
        report = ErrorReport{};
        ResetTables();
        CurrentDataFile = kDefaultDataFile;
    }

    // For rows whose arguments are meant to be good. A parse error is recorded as a failure but
    // does not stop the test, which then goes on with whatever options came back.
    static Options OptionsOf(const std::vector<const char*>& args) {
        ParsedArguments parsed = ParseArguments(args);
        EXPECT_EQ(parsed.error, "");
        return parsed.options;
    }

    struct Outcome {
        std::string output;
        int exit;
    };

    // Runs the whole input through one Calculator, so variables and earlier results carry from
    // line to line. The status that RunStream returns goes through Finish, and what Finish returns
    // is the exit status compared by the tests.
    static Outcome RunInput(const std::vector<const char*>& args, const std::string& input) {
        std::FILE* in = std::tmpfile();
        std::FILE* out = std::tmpfile();
        std::fwrite(input.data(), 1, input.size(), in);
        std::rewind(in);
        int exit;
        {
            // The inner block ends the Calculator's life before its output is read back and closed
            // below. Keep that order: the stream must stay open as long as the Calculator holds
            // it.
            Calculator calculator(OptionsOf(args), out);
            exit = calculator.Finish(RunStream(in, calculator));
        }
        std::rewind(out);
        Outcome o{ReadAll(out), exit};
        std::fclose(in);
        std::fclose(out);
        return o;
    }
};

// One command line with the options it must give. Rows spell out the defaults too, radians and 16
// digits, so an option that changes a setting it has no business with is noticed.
struct GoodArgs {
    const char* name;
    std::vector<const char*> args;
    AngleUnit unit;
    int digits;
    std::vector<std::string> texts;
    std::vector<std::string> files;
    bool terse;
    bool help;
    bool version;
};

// Each row runs right after the one before, so getopt's state must start afresh.
TEST_F(ConsoleTest, ParsesGoodArguments) {
    // A value is taken as it stands, even when it looks like an option: in "-e -u" the text is
    // "-u". In a bundle, the first letter that takes a value takes the rest of the word, so "-tp8"
    // is terse with 8 digits and "-tedeg" is terse with the text "deg", not a unit. When the unit
    // is given twice, the later one wins.
    const GoodArgs rows[] = {
        {"defaults", {}, kRad, 16, {}, {}, false, false, false},
        {"unit deg", {"-u", "deg"}, kDeg, 16, {}, {}, false, false, false},
        {"unit grad joined", {"-ugrad"}, kGrad, 16, {}, {}, false, false, false},
        {"unit rad after deg", {"-u", "deg", "-u", "rad"}, kRad, 16, {}, {}, false, false, false},
        // The unit in any case: the window spells it "Deg".
        {"unit as the window spells it", {"-u", "Deg"}, kDeg, 16, {}, {}, false, false, false},
        {"unit in capitals", {"-u", "DEG"}, kDeg, 16, {}, {}, false, false, false},
        {"unit rad capitalised after deg", {"-udeg", "--unit=Rad"}, kRad, 16, {}, {}, false, false, false},
        {"unit grad mixed", {"--unit", "gRaD"}, kGrad, 16, {}, {}, false, false, false},
        {"digits lowest", {"-p", "6"}, kRad, 6, {}, {}, false, false, false},
        {"digits highest joined", {"-p16"}, kRad, 16, {}, {}, false, false, false},
        {"texts in order",
         {"-e", "1+1", "-e", "r=2", "-e3*3"},
         kRad,
         16,
         {"1+1", "r=2", "3*3"},
         {},
         false,
         false,
         false},
        {"text that looks like an option",
         {"-e", "-u", "-e", "--help"},
         kRad,
         16,
         {"-u", "--help"},
         {},
         false,
         false,
         false},
        {"text with a leading minus", {"-e", "-5+2", "-e-1"}, kRad, 16, {"-5+2", "-1"}, {}, false, false, false},
        {"empty text", {"-e", ""}, kRad, 16, {""}, {}, false, false, false},
        {"long forms",
         {"--unit", "deg", "--digits=8", "--expr", "1", "--terse"},
         kDeg,
         8,
         {"1"},
         {},
         true,
         false,
         false},
        {"long forms with =", {"--unit=grad", "--expr=-2"}, kGrad, 16, {"-2"}, {}, false, false, false},
        {"bundled short options", {"-tu", "deg", "-tp8"}, kDeg, 8, {}, {}, true, false, false},
        {"bundle ending in a value", {"-tedeg"}, kRad, 16, {"deg"}, {}, true, false, false},
        {"files in order with standard input",
         {"a.vx", "-", "b.vx"},
         kRad,
         16,
         {},
         {"a.vx", "-", "b.vx"},
         false,
         false,
         false},
        {"options after a file", {"a.vx", "-t", "-p", "7"}, kRad, 7, {}, {"a.vx"}, true, false, false},
        {"files named like options after --",
         {"-t", "--", "-e", "--help", "-"},
         kRad,
         16,
         {},
         {"-e", "--help", "-"},
         true,
         false,
         false},
        {"texts and files", {"-e", "r=2", "s.vx"}, kRad, 16, {"r=2"}, {"s.vx"}, false, false, false},
        {"help", {"--help"}, kRad, 16, {}, {}, false, true, false},
        {"help short", {"-h"}, kRad, 16, {}, {}, false, true, false},
        {"version", {"--version"}, kRad, 16, {}, {}, false, false, true},
        {"version short", {"-V"}, kRad, 16, {}, {}, false, false, true},
        {"unique beginning of a long option", {"--vers"}, kRad, 16, {}, {}, false, false, true},
    };
    for (const GoodArgs& row : rows) {
        SCOPED_TRACE(row.name);
        const ParsedArguments parsed = ParseArguments(row.args);
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.angleUnit, row.unit);
        EXPECT_EQ(parsed.options.digits, row.digits);
        EXPECT_EQ(parsed.options.texts, row.texts);
        EXPECT_EQ(parsed.options.files, row.files);
        EXPECT_EQ(parsed.options.terse, row.terse);
        EXPECT_EQ(parsed.options.help, row.help);
        EXPECT_EQ(parsed.options.version, row.version);
    }
}

// The data file options apart from the others. An empty dataFile stands for no -d at all, which is
// possible because an empty name is refused as an argument.
struct DataFileArgs {
    std::vector<const char*> args;
    std::string dataFile;
    bool saveData;
};

TEST_F(ConsoleTest, ParsesDataFileArguments) {
    // A repeated -d keeps the last name. In "-e -s -d -s" the first -s is the text of -e and the
    // second is the file name, so saving stays off although -s appears twice.
    const DataFileArgs rows[] = {
        {{}, "", false},
        {{"-d", "my.clc"}, "my.clc", false},
        {{"-dmy.clc"}, "my.clc", false},
        {{"-d", "my.clc", "-s"}, "my.clc", true},
        {{"-s", "-d", "../x/my data"}, "../x/my data", true},
        {{"-d", "a.clc", "-d", "b.clc"}, "b.clc", false},
        {{"-e", "-s", "-d", "-s"}, "-s", false},
        {{"--data", "long.clc", "--save"}, "long.clc", true},
        {{"-sd", "bundled.clc"}, "bundled.clc", true},
    };
    for (const DataFileArgs& row : rows) {
        SCOPED_TRACE(row.dataFile);
        const ParsedArguments parsed = ParseArguments(row.args);
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.dataFile, row.dataFile);
        EXPECT_EQ(parsed.options.saveData, row.saveData);
    }
}

TEST_F(ConsoleTest, RefusesBadArgumentsWithOneLine) {
    // Digits run from 6 to 16, so 5 and 17 are the nearest refused values. Signs, trailing
    // letters, an empty value and a number too big for a 32-bit int are refused as well. A unit
    // must be the whole word, so "Ra" fails although long option names may be shortened. Saving
    // without a data file is an error even when there is a text to calculate.
    const std::vector<std::vector<const char*>> rows = {
        {"-x"},
        {"--loud"},
        {"-u"},
        {"-u", "degrees"},
        {"-u", "DEGR"},
        {"-u", "Ra"},
        {"-u", ""},
        {"-p"},
        {"-p", "5"},
        {"-p", "17"},
        {"-p", "1x"},
        {"-p", ""},
        {"-p", "-6"},
        {"-p", "+8"},
        {"-e"},
        {"-p", "99999999999"},
        {"-e", "1", "-p", "4"},
        {"-s"},
        {"-s", "-e", "1"},
        {"-d"},
        {"-d", ""},
        {"-sx"},
        {"-d", "f.clc", "-s1"},
    };
    for (const auto& args : rows) {
        std::string joined;
        for (const char* a : args) joined.append(a).append(" ");
        SCOPED_TRACE(joined);
        const std::string error = ParseArguments(args).error;
        // The message holds the program's name and the synopsis but no line end. The program's own
        // output on standard error does end in one, as the test of bad options further down
        // checks.
        EXPECT_TRUE(error.starts_with("vorbex-console: ")) << error;
        EXPECT_NE(error.find("usage: vorbex-console"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// What the user is told, before the synopsis that every such line ends with.
TEST_F(ConsoleTest, NamesTheBadArgument) {
    // "--d" is refused because both --data and --digits begin with it. In "-tx" the letter at
    // fault is named, not the whole word. Complaints about a value or a missing -d use the short
    // name even when the long one was typed, while a missing value is reported under the name as
    // typed. The byte 0xFF comes out as the four characters \xFF.
    const std::pair<std::vector<const char*>, std::string> rows[] = {
        {{"-x"}, "unknown option '-x'"},
        {{"-tx"}, "unknown option '-x'"},
        {{"--unit=deg", "-xt"}, "unknown option '-x'"},
        {{"--loud"}, "unknown or ambiguous option '--loud'"},
        {{"--d", "f"}, "unknown or ambiguous option '--d'"},
        {{"--help=1"}, "option --help takes no value"},
        {{"-u"}, "option -u needs a value"},
        {{"-tu"}, "option -u needs a value"},
        {{"--unit"}, "option --unit needs a value"},
        {{"--digits", "5"}, "-p must be a number from 6 to 16, not '5'"},
        {{"--unit", "turns\xff"}, "-u must be rad, deg or grad, not 'turns\\xFF'"},
        {{"-d", ""}, "-d needs a file name"},
        {{"--save"}, "-s needs -d FILE"},
    };
    for (const auto& [args, what] : rows) {
        SCOPED_TRACE(what);
        const std::string error = ParseArguments(args).error;
        // Cuts the synopsis off before comparing. Should it be absent, find gives npos and the
        // whole line is compared; that the synopsis is there is checked by the test above.
        EXPECT_EQ(error.substr(0, error.find(" (usage: ")), "vorbex-console: " + what);
    }
}

struct StreamCase {
    const char* name;
    std::vector<const char*> args;
    std::string input;
    std::string output;
    int exit;
};

TEST_F(ConsoleTest, RunsLinesFromAStream) {
    // Sits exactly on the length limit: 49 times "1+" is 98 characters and "10" makes 100, with
    // the value 49 + 10 = 59. The last row adds one "0" to get 101 characters, and the line after
    // it must still be calculated.
    const std::string longest = [] {
        std::string s;
        for (int i = 0; i < 49; ++i) s += "1+";
        return s + "10";  // exactly 100 characters
    }();
    // In the X and Y row, 1 and 2 leave X=2 and Y=1. The line "Y" gives 1, which becomes the new
    // X, so r=X+10 is 11. The last line still shows X = 1, because an assignment does not shift
    // the results. Digits are significant digits, not decimals: with six of them 1234567 prints as
    // 1.23457e+06.
    const StreamCase rows[] = {
        {"state carries over", {}, "2*(3+4)\nr=X/4\n", "2*(3+4) = 14\nr = 3.5\n", kExitOk},
        {"results shift through X and Y", {}, "1\n2\nY\nr=X+10\nX\n", "1 = 1\n2 = 2\nY = 1\nr = 11\nX = 1\n", kExitOk},
        {"error lines", {}, "foo+1\n1/0\n", "error: unknown variable: foo\nerror: divide by zero\n", kExitFailed},
        {"one failure among successes",
         {},
         "1+1\nfoo\n3*3\n",
         "1+1 = 2\nerror: unknown variable: foo\n3*3 = 9\n",
         kExitFailed},
        {"failed assignment stores nothing",
         {},
         "a=5\na=foo\na\n",
         "a = 5\nerror: unknown variable: foo\na = 5\n",
         kExitFailed},
        {"empty lines print nothing", {}, "\n\n1+2\n\n\n", "1+2 = 3\n", kExitOk},
        {"only empty lines", {}, "\n\r\n\n", "", kExitOk},
        {"no input", {}, "", "", kExitOk},
        {"CR LF line ends", {}, "1+2\r\n\r\nr=X*2\r\n", "1+2 = 3\nr = 6\n", kExitOk},
        {"last line without line end", {}, "1+2\n2+2", "1+2 = 3\n2+2 = 4\n", kExitOk},
        {"blanks kept in the results line", {}, " 1 + 2\n", " 1 + 2 = 3\n", kExitOk},
        {"deg", {"-u", "deg"}, "sin(30)\nasin(1)\n", "sin(30) = 0.5\nasin(1) = 90\n", kExitOk},
        {"grad", {"-u", "grad"}, "asin(1)\n", "asin(1) = 100\n", kExitOk},
        {"rad by default", {}, "asin(1)*2\n", "asin(1)*2 = 3.141592653589793\n", kExitOk},
        {"six digits", {"-p", "6"}, "1/3\n1234567\n", "1/3 = 0.333333\n1234567 = 1.23457e+06\n", kExitOk},
        {"sixteen digits by default", {}, "1/3\n", "1/3 = 0.3333333333333333\n", kExitOk},
        {"100 characters are calculated", {}, longest + "\n", longest + " = 59\n", kExitOk},
        {"101 characters are refused",
         {},
         longest + "0\n1\n",
         "error: command line is longer than 100 characters\n1 = 1\n",
         kExitFailed},
    };
    for (const StreamCase& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome o = RunInput(row.args, row.input);
        EXPECT_EQ(o.output, row.output);
        EXPECT_EQ(o.exit, row.exit);
    }
}

// Lines cut by the ends of the read blocks must arrive whole, in order.
TEST_F(ConsoleTest, KeepsLinesWholeAcrossReadBlocks) {
    // Line lengths vary with k and every third line ends in CR LF, so block ends fall at many
    // different places in a line, between CR and LF included. For k = 9 the input is "9+2" with CR
    // LF and the expected line is "9+2 = 11".
    std::string input, expected;
    for (int k = 0; k < 30000; ++k) {
        const std::string text = std::to_string(k) + "+" + std::to_string(k % 7);
        input += text + (k % 3 == 0 ? "\r\n" : "\n");
        expected += text + " = " + std::to_string(k + k % 7) + "\n";
        // Placed in the middle so that lines on both sides are checked. The overlong line must
        // give a single error however many blocks it spans, and the line after it must start
        // cleanly.
        if (k == 15000) {
            input += std::string(70000, '1') + "\n";  // longer than any read block
            expected += "error: command line is longer than 100 characters\n";
        }
    }
    const Outcome o = RunInput({}, input);
    EXPECT_EQ(o.exit, kExitFailed);
    // Compared as a plain truth value so that a failure prints one byte offset instead of two
    // texts of several hundred thousand bytes. The mismatch call gets both ends, so it stops at
    // the shorter text when one is the beginning of the other.
    EXPECT_TRUE(o.output == expected)
        << "first difference at byte "
        << std::mismatch(o.output.begin(), o.output.end(), expected.begin(), expected.end()).first - o.output.begin();
}

TEST_F(ConsoleTest, RunsTextsInOrder) {
    std::FILE* out = std::tmpfile();
    int exit;
    {
        Calculator calculator(OptionsOf({"-p", "6"}), out);
        // The status is taken straight from RunTexts, without Finish, so the failure of "2#3" must
        // already show in it. The empty text prints nothing and leaves X at 14, which makes r
        // 14/3, or 4.66667 in six digits.
        exit = RunTexts({"2*(3+4)", "", "r=X/3", "2#3"}, calculator);
    }
    std::rewind(out);
    EXPECT_EQ(ReadAll(out), "2*(3+4) = 14\nr = 4.66667\nerror: unknown symbol: #\n");
    EXPECT_EQ(exit, kExitFailed);
    std::fclose(out);
}

// -t and comments, with the messages stream apart from the results.
TEST_F(ConsoleTest, TerseValuesCommentsAndNumberedErrors) {
    struct Case {
        const char* name;
        std::vector<const char*> args;
        std::string input;
        std::string output;
        std::string messages;
        int exit;
    };
    const Case rows[] = {
        {"terse values", {"-t"}, "2*(3+4)\nr=X/4\n", "14\n3.5\n", "", kExitOk},
        {"terse errors numbered by line",
         {"-t"},
         "1+1\n\nfoo\n# note\n1/0\n",
         "2\n",
         "<stdin>:3: error: unknown variable: foo\n<stdin>:5: error: divide by zero\n",
         kExitFailed},
        {"terse digits", {"-t", "-p", "6"}, "1/3\n", "0.333333\n", "", kExitOk},
        {"comments print nothing",
         {},
         "#!/usr/bin/env vorbex-console\n  # indented\n\t#tab\n1+1\n",
         "1+1 = 2\n",
         "",
         kExitOk},
        {"a # after the start is no comment", {}, "2#3\n", "error: unknown symbol: #\n", "", kExitFailed},
        {"without -t errors stay in the output", {}, "foo\n", "error: unknown variable: foo\n", "", kExitFailed},
        {"a byte that is not UTF-8",
         {},
         "2\xff"
         "3\n",
         "error: unknown symbol: \\xFF\n",
         "",
         kExitFailed},
        {"a character cut short",
         {"-t"},
         "1+\xe2\x82\n",
         "",
         "<stdin>:1: error: unknown symbol: \\xE2\\x82\n",
         kExitFailed},
        {"whole UTF-8 passes",
         {},
         "2\xc3\x97"
         "3\n",
         "error: unknown symbol: \xc3\x97\n",
         "",
         kExitFailed},
    };
    for (const Case& row : rows) {
        SCOPED_TRACE(row.name);
        std::FILE* in = std::tmpfile();
        std::FILE* out = std::tmpfile();
        std::FILE* messages = std::tmpfile();
        std::fwrite(row.input.data(), 1, row.input.size(), in);
        std::rewind(in);
        int exit;
        {
            // The third argument receives the messages. With two separate files, an error written
            // to the wrong stream fails both comparisons below.
            Calculator calculator(OptionsOf(row.args), out, messages);
            exit = calculator.Finish(RunStream(in, calculator));
        }
        std::rewind(out);
        std::rewind(messages);
        EXPECT_EQ(ReadAll(out), row.output);
        EXPECT_EQ(ReadAll(messages), row.messages);
        EXPECT_EQ(exit, row.exit);
        std::fclose(in);
        std::fclose(out);
        std::fclose(messages);
    }
}

TEST_F(ConsoleTest, ShowsEachByteThatIsNotUtf8AsHex) {
    // A sequence that is not valid UTF-8 is shown byte by byte in hex, and valid characters around
    // it stay as they are. C0 AF and E0 80 AF would both decode to 2F, the slash, in more bytes
    // than it needs. F4 90 80 80 would be 110000 hex, one past the last code point, and F5 cannot
    // start a character at all.
    const std::pair<std::string, std::string> rows[] = {
        {"plain", "plain"},
        {"\xc3\x97 \xe2\x82\xac \xf0\x9f\x98\x80", "\xc3\x97 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"\xff", "\\xFF"},
        {"a\x80z", "a\\x80z"},
        {"\xe2\x82", "\\xE2\\x82"},                    // cut short at the end
        {"\xe2\x82x", "\\xE2\\x82x"},                  // cut short by an ASCII byte
        {"\xc0\xaf", "\\xC0\\xAF"},                    // overlong "/"
        {"\xe0\x80\xaf", "\\xE0\\x80\\xAF"},           // overlong, three bytes
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},           // a UTF-16 surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // beyond U+10FFFF
        {"\xf5\x80", "\\xF5\\x80"},
        {"\xc3\xc3\x97", "\\xC3\xc3\x97"},  // a lead byte, then a whole character
        {"12345678\xff", "12345678\\xFF"},  // after a whole word of ASCII
        {"1234567\xff", "1234567\\xFF"},    // in the last byte of the first word
        {"0123456789abcdef\x80", "0123456789abcdef\\x80"},
        {"0123456789abcdefg", "0123456789abcdefg"},
    };
    for (const auto& [text, shown] : rows) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(Shown(text), shown);
    }
}

TEST_F(ConsoleTest, CompletesBuiltinsUserFunctionsAndVariables) {
    // The expected lists name every match, so a variable or function left in the tables would
    // break them.
    ResetTables();
    SetVariable("rate", 5);
    SetVariable("sqside", 2);
    SetFunction("sqx", "x*x");
    SetFunction("cube", "x^3");
    // Functions, built in or defined by the user, come with their opening bracket, while variables
    // and X come bare. For "sq" this gives two built-ins, the variable sqside and the function sqx
    // together. The lists are compared in order, and a prefix without a match gives an empty list.
    const std::pair<std::string, std::vector<std::string>> rows[] = {
        {"sq", {"sqr(", "sqrt(", "sqside", "sqx("}},
        {"fac", {"fac(", "fact("}},
        {"ra", {"rate"}},
        {"cu", {"cube("}},
        {"VP", {"VParam1"}},
        {"X", {"X"}},
        {"arcsi", {"arcsin(", "arcsinh("}},
        {"zz", {}},
    };
    for (const auto& [prefix, names] : rows) {
        SCOPED_TRACE(prefix);
        EXPECT_EQ(CompletionsOf(prefix), names);
    }
    // Every built-in name, and each once.
    const std::vector<std::string> all = CompletionsOf("");
    // An empty prefix matches everything, so one call covers the whole table. The bracket is part
    // of the name that is counted: "sqr(" cannot be mistaken for "sqrt(".
    for (const BuiltinName& builtin : kBuiltinNames)
        EXPECT_EQ(std::count(all.begin(), all.end(), std::string(builtin.name) + "("), 1) << builtin.name;
}

// A session with a data file, run in a fresh folder of its own.
class ConsoleDataFileTest : public vorbex::testing::FolderTest {
protected:
    // Overriding TearDown replaces the base version, so it has to be called by hand for the
    // folder's own cleanup to run.
    void TearDown() override {
        CurrentDataFile = kDefaultDataFile;
        FolderTest::TearDown();
    }

    struct Outcome {
        std::string output;
        std::string messages;
        int exit;
    };

    // Like RunInput, but for texts, and with the messages kept apart from the results. Complaints
    // about the data file arrive there, and Finish returns kExitFailed when the save fails even
    // though each text succeeded.
    static Outcome RunTextsWith(const std::vector<const char*>& args, const std::vector<std::string>& texts) {
        const ParsedArguments parsed = ParseArguments(args);
        EXPECT_EQ(parsed.error, "");
        std::FILE* out = std::tmpfile();
        std::FILE* messages = std::tmpfile();
        int exit;
        {
            Calculator calculator(parsed.options, out, messages);
            exit = calculator.Finish(RunTexts(texts, calculator));
        }
        std::rewind(out);
        std::rewind(messages);
        Outcome o{ReadAll(out), ReadAll(messages), exit};
        std::fclose(out);
        std::fclose(messages);
        return o;
    }
};

TEST_F(ConsoleDataFileTest, SavedTablesAreThereInTheNextRun) {
    const Outcome first = RunTextsWith({"-d", "my.clc", "-s"}, {"a=5", "rate=a/4"});
    EXPECT_EQ(first.output, "a = 5\nrate = 1.25\n");
    EXPECT_EQ(first.messages, "");  // no file yet: a new one
    EXPECT_EQ(first.exit, kExitOk);
    // The exact bytes are the file format: CR LF after each line but the last, variables between
    // //V and //, then the functions, none here. A variable without a comment of its own gets " no
    // comments ".
    EXPECT_EQ(ReadRaw("my.clc"),
              "Vorbex Calculator data file\r\nPlease don't change!\r\n//V\r\n>a=5; \" no comments \"0\r\n"
              ">rate=1.25; \" no comments \"0\r\n//\r\n//F\r\n//");

    const Outcome second = RunTextsWith({"-d", "my.clc"}, {"a*rate", "b=1"});
    EXPECT_EQ(second.output, "a*rate = 6.25\nb = 1\n");
    EXPECT_EQ(second.messages, "");
    EXPECT_EQ(second.exit, kExitOk);
    // Without -s the file stays as it was.
    EXPECT_EQ(ReadRaw("my.clc").find(">b="), std::string::npos);
}

TEST_F(ConsoleDataFileTest, FileThatDidNotLoadWholeIsNamedFailsTheRunAndIsNeverSaved) {
    // The bad record, with its name of 11 characters, stands between two good ones, so this file
    // is damaged only in part. It must still count as not loaded whole.
    const std::string damaged = "//V\n>k=3; \"\"0\n>toolongname=1; \"\"0\n>m=4; \"\"0\n//\n//F\n//";
    std::string tooMany = "//V\n";
    for (int i = 0; i < 120; ++i) tooMany += ">v" + std::to_string(i) + "=" + std::to_string(i) + "; \"\"0\n";
    tooMany += "//\n//F\n//";
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    for (const Case& c : {Case{"damaged record", damaged, "damaged record"},
                          Case{"not a data file", "shopping list\n", "not a data file"},
                          Case{"too many records", tooMany, "more records than the tables hold"}}) {
        SCOPED_TRACE(c.name);
        WriteRaw("f.clc", c.bytes);
        // A change, so that there would be something to save.
        const Outcome o = RunTextsWith({"-d", "f.clc", "-s"}, {"v0=5"});
        EXPECT_EQ(o.output, "v0 = 5\n");
        // Two messages are due, one for the failed load and one for the refused save, both with
        // the same reason. The calculation itself still runs and prints in between.
        EXPECT_EQ(o.messages, std::string("vorbex-console: cannot load 'f.clc': ") + c.why +
                                  "\nvorbex-console: 'f.clc' was not saved: it did not load whole (" + c.why + ")\n");
        EXPECT_EQ(o.exit, kExitFailed);
        // Saving after a partial load would replace the file with just the records that were
        // understood, and the rest would be lost. Comparing all the bytes shows that nothing was
        // written.
        EXPECT_EQ(ReadRaw("f.clc"), c.bytes);
    }
}

TEST_F(ConsoleDataFileTest, ReadsFilesInTurnAndNamesTheirLinesWithT) {
    WriteRaw("a.vx", "#!/usr/bin/env vorbex-console\nr=2\nfoo\n");
    WriteRaw("b.vx", "r*3\r\n1/0");
    // A folder can be opened for reading on Linux, and the failure comes with the first read. That
    // is why its message says "cannot read" where the missing file gets "cannot open".
    std::filesystem::create_directory("folder.vx");
    struct Case {
        std::vector<const char*> args;
        std::vector<std::string> files;
        std::string output;
        std::string messages;
    };
    // The variable r set in a.vx is used in b.vx, giving r*3 = 6, so the files share one session.
    // A missing file in between is reported and the next one still runs. Every row contains some
    // failure, hence the single expected status in the loop.
    const Case rows[] = {
        {{}, {"a.vx", "b.vx"}, "r = 2\nerror: unknown variable: foo\nr*3 = 6\nerror: divide by zero\n", ""},
        {{"-t"},
         {"a.vx", "missing.vx", "b.vx"},
         "2\n6\n",
         "a.vx:3: error: unknown variable: foo\nvorbex-console: cannot open 'missing.vx': No such file or directory\n"
         "b.vx:2: error: divide by zero\n"},
        {{"-t"}, {"folder.vx"}, "", "vorbex-console: cannot read 'folder.vx': Is a directory\n"},
    };
    for (const Case& row : rows) {
        SCOPED_TRACE(row.output);
        std::FILE* out = std::tmpfile();
        std::FILE* messages = std::tmpfile();
        int exit;
        {
            Calculator calculator(ParseArguments(row.args).options, out, messages);
            exit = calculator.Finish(RunFiles(row.files, calculator));
        }
        std::rewind(out);
        std::rewind(messages);
        EXPECT_EQ(ReadAll(out), row.output);
        EXPECT_EQ(ReadAll(messages), row.messages);
        EXPECT_EQ(exit, kExitFailed);
        std::fclose(out);
        std::fclose(messages);
        // Drops r, so that the next row's r*3 depends on its own run of a.vx.
        ResetTables();
    }
}

TEST_F(ConsoleDataFileTest, FailedSaveSaysWhichFileAndWhy) {
    // The missing folder is not created for the user. The result of a=5 is still printed, and the
    // run fails because of the save alone.
    const Outcome o = RunTextsWith({"-d", "no-such-folder/my.clc", "-s"}, {"a=5"});
    EXPECT_EQ(o.output, "a = 5\n");
    EXPECT_EQ(o.messages, "vorbex-console: 'no-such-folder/my.clc' was not saved: No such file or directory\n");
    EXPECT_EQ(o.exit, kExitFailed);
}

// The real program, as a script would run it.
class ConsoleProgramTest : public ::testing::Test {
protected:
    using Run = testing::ConsoleRun;

    // Runs the program in `folder` (the current one when empty).
    static Run Start(const std::string& args, const std::string& input, const std::string& folder = "") {
        // The arguments become part of a shell command line, so callers do their own quoting and
        // may add redirections such as ">/dev/full".
        return testing::RunConsole(args, input, folder);
    }
};

TEST_F(ConsoleProgramTest, CalculatesTextsInsteadOfInput) {
    // Once texts are given, piped input is left alone: 49 appears nowhere. The second text takes X
    // from the first, 0.5 * 3 = 1.5.
    const Run run = Start("-u deg -e 'sin(30)' -e 'r=X*3' -e ''", "7*7\n");
    EXPECT_EQ(run.out, "sin(30) = 0.5\nr = 1.5\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit, 0);
}

TEST_F(ConsoleProgramTest, ReadsPipedInputWithoutPrompt) {
    const Run run = Start("-p 6", "2*(3+4)\r\nr=X/4\n\nfoo\n1/3");
    EXPECT_EQ(run.out, "2*(3+4) = 14\nr = 3.5\nerror: unknown variable: foo\n1/3 = 0.333333\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit, 1);
}

// Only a terminal takes them as the end: in a script they are names like any other.
TEST_F(ConsoleProgramTest, QuitAndExitFromAPipeAreNames) {
    // The run fails because "quit" is unknown, not because of "exit", which is an ordinary
    // variable here. The last line shows that neither word ended the input early.
    const Run run = Start("", "quit\nexit=3\nexit\n1+1\n");
    EXPECT_EQ(run.out, "error: unknown variable: quit\nexit = 3\nexit = 3\n1+1 = 2\n");
    EXPECT_EQ(run.exit, 1);
}

TEST_F(ConsoleProgramTest, BadOptionGivesOneLineOnStandardError) {
    // Input is waiting in each case, and the empty output shows that none of it is calculated
    // after a bad option. Status 2 tells bad arguments from a failed calculation, which gives 1.
    for (const char* args : {"-p 5", "-u turns", "-q", "-e", "-s", "-s -e 1", "-d"}) {
        SCOPED_TRACE(args);
        const Run run = Start(args, "1+1\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.exit, 2);
        // Has to stop the test when the text is empty: size() - 1 would wrap round to npos, which
        // is also what find returns, and the comparison below would pass.
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

TEST_F(ConsoleProgramTest, HelpAndVersion) {
    const Run help = Start("--help", "");
    EXPECT_EQ(help.exit, 0);
    EXPECT_TRUE(
        help.out.starts_with("usage: vorbex-console [-t] [-u rad|deg|grad] [-p DIGITS] [-d FILE [-s]]\n"
                             "         [-f DEFINITION]... [-e TEXT]... [FILE]... [--help] [--version]\n"))
        << help.out;
    // The two leading spaces and the trailing one tie each match to an entry of the option list,
    // since the synopsis names the short options too.
    for (const char* option :
         {"  -t, --terse ", "  -u, --unit UNIT ", "  -p, --digits DIGITS ", "  -d, --data FILE ", "  -s, --save ",
          "  -f, --function DEFINITION ", "  -e, --expr TEXT ", "  -h, --help ", "  -V, --version "})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(Start("-h", "").out, help.out);
    EXPECT_EQ(Start("-V", "").out, std::string(VersionText()));
    const Run version = Start("--version", "1+1\n");
    EXPECT_EQ(version.exit, 0);
    EXPECT_EQ(version.out, std::string(VersionText()));
    EXPECT_TRUE(version.out.starts_with("vorbex-console 1.")) << version.out;
}

// A full disk is /dev/full; each way the program writes says what failed, as bc
// and python3 do, and fails the run.
TEST_F(ConsoleProgramTest, OutputThatCannotBeWrittenIsSaidOnStandardError) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    // Covers texts, terse output, piped input, "-" as a file, and the two options that print and
    // leave. The comparison is with the whole of standard error, so the message must come once
    // even when two results were due.
    const std::pair<const char*, const char*> rows[] = {
        {"-e 1+1", ""}, {"-t -e 1+1 -e 2+2", ""}, {"", "1+1\n"}, {"-", "1+1\n"}, {"--version", ""}, {"--help", ""},
    };
    for (const auto& [args, input] : rows) {
        SCOPED_TRACE(args);
        const Run run = Start(std::string(args) + " >/dev/full", input);
        EXPECT_EQ(run.err, "vorbex-console: cannot write to standard output: No space left on device\n");
        EXPECT_EQ(run.exit, 1);
    }
}

// What a script does with the program: a value taken by $(...), standard input
// as "-" among the files.
TEST_F(ConsoleProgramTest, TerseValueNeedsNothingElse) {
    // The shell strips the line end from $(...), and the brackets printed round the value would
    // expose any blank or extra text left over.
    const testing::ProgramRun shell = testing::RunShell("x=$(" + testing::ShellQuote(std::getenv("VORBEX_CONSOLE")) +
                                                        " -t -e '2*pi') && printf '[%s]' \"$x\"");
    EXPECT_EQ(shell.out, "[6.283185307179586]");
    EXPECT_EQ(shell.exit, 0);
    // Texts run before files wherever they stand on the command line. With r = 3 the texts print 3
    // and 6, and then "-" reads r+1 and prints 4, although it was written between them.
    const Run both = Start("-t -e r=3 - -e 'r*2'", "r+1\nfoo\n");
    EXPECT_EQ(both.out, "3\n6\n4\n");
    EXPECT_EQ(both.err, "<stdin>:2: error: unknown variable: foo\n");
    EXPECT_EQ(both.exit, 1);
}

// The program with a data file, each test in a fresh folder.
class ConsoleProgramDataTest : public ConsoleProgramTest {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorbex-console-XXXXXX").string();
        // mkdtemp writes the final name into the buffer it is given, so it needs the string's own
        // storage. The member is set after it has succeeded, which keeps TearDown from removing a
        // path that this test did not create.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string Read(const std::string& name) const { return testing::FileBytes(folder + "/" + name); }
    void Write(const std::string& name, const std::string& bytes) const {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before the program starts. Binary mode keeps CR LF as written.
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    }
    std::string folder;
};

TEST_F(ConsoleProgramDataTest, AssignmentsTypedInComeBackInTheNextRun) {
    const Run first = Start("-d my.clc -s", "a=5\nsq=a*a\n", folder);
    EXPECT_EQ(first.out, "a = 5\nsq = 25\n");
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(first.exit, 0);
    EXPECT_NE(Read("my.clc").find(">a=5; \" no comments \"0\r\n>sq=25; \" no comments \"0\r\n"), std::string::npos);

    // A new process starts without the variables of the first, so 25 - 5 = 20 can only come from
    // the file. It saves again with b added.
    const Run second = Start("-d my.clc -s", "sq-a\nb=1\n", folder);
    EXPECT_EQ(second.out, "sq-a = 20\nb = 1\n");
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(second.exit, 0);
    EXPECT_NE(Read("my.clc").find(">b=1; "), std::string::npos);
}

// The -s save keeps every bit: the next run computes as the first would have.
// b*b-2 at the extended root of 2, exactly in Python's fractions: -1.084202172485504434e-19.
TEST_F(ConsoleProgramDataTest, SavedValuesComeBackBitForBit) {
    const Run first = Start("-d my.clc -s", "a=1/3\nb=2^0.5\n", folder);
    EXPECT_EQ(first.exit, 0);
    EXPECT_NE(Read("my.clc").find(">a=0.33333333333333333334; "), std::string::npos) << Read("my.clc");
    const Run second = Start("-d my.clc -e 'a*3' -e 'b*b-2'", "", folder);
    // These two texts reveal lost digits. Had the file kept just the 16 digits that are displayed,
    // a*3 would be 0.9999999999999999 and b*b-2 would be about -1.4e-16, over a thousand times
    // larger than the expected value.
    EXPECT_EQ(second.out, "a*3 = 1\nb*b-2 = -1.084202172485504e-19\n");
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(second.exit, 0);
}

TEST_F(ConsoleProgramDataTest, HandEditedFunctionIsCallable) {
    // Written as an editor might leave it, with plain LF ends and a line end after the last //,
    // unlike a saved file. The function uses a variable from the same file: 4^2 + 3 = 19.
    Write("hand.clc", "//V\n>k=3; \"offset\"0\n//\n//F\n>sq(x)=x^2+k; \"square plus k\"0\n//\n");
    const Run run = Start("-d hand.clc -e 'sq(4)' -e 'k'", "", folder);
    EXPECT_EQ(run.out, "sq(4) = 19\nk = 3\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit, 0);
}

TEST_F(ConsoleProgramDataTest, WithoutDataFileNothingIsReadOrWritten) {
    const std::string saved = "//V\r\n>a=5; \"x\"0\r\n//\r\n//F\r\n//";
    Write("data.clc", saved);
    const Run run = Start("-e 'a' -e 'b=2'", "", folder);
    EXPECT_EQ(run.out, "error: unknown variable: a\nb = 2\n");
    EXPECT_EQ(run.exit, 1);
    EXPECT_EQ(Read("data.clc"), saved);
    // The iterator skips "." and "..", so a count of 1 means that the file written above is still
    // the only entry and b=2 left nothing behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST_F(ConsoleProgramDataTest, ScriptWithAnInterpreterLineRunsByItself) {
    std::filesystem::create_directory(folder + "/bin");
    // The interpreter line has env look for vorbex-console on the PATH, so the program is linked
    // under that name. The target is made absolute because a relative one would be resolved from
    // the link's own folder.
    std::filesystem::create_symlink(std::filesystem::absolute(std::getenv("VORBEX_CONSOLE")),
                                    folder + "/bin/vorbex-console");
    Write("interest.vx", "#!/usr/bin/env vorbex-console\n# a year at 3.5%\nrate=0.035\n1250*(1+rate)\n");
    // The system starts a script directly only when it has the execute permission, which a newly
    // written file lacks.
    std::filesystem::permissions(folder + "/interest.vx", std::filesystem::perms::owner_all);
    const testing::ProgramRun run =
        testing::RunShell("cd " + testing::ShellQuote(folder) + " && PATH=\"$PWD/bin:$PATH\" ./interest.vx 2>&1");
    EXPECT_EQ(run.out, "rate = 0.035\n1250*(1+rate) = 1293.75\n");
    EXPECT_EQ(run.exit, 0);
}

TEST_F(ConsoleProgramDataTest, OutputThatCannotBeWrittenStillSaves) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    const Run run = Start("-d my.clc -s >/dev/full", "a=5\nb=a+1\n", folder);
    // An exact match, so the save must add no complaint of its own. The failed output decides the
    // exit status but does not keep the variables from being written.
    EXPECT_EQ(run.err, "vorbex-console: cannot write to standard output: No space left on device\n");
    EXPECT_EQ(run.exit, 1);
    EXPECT_NE(Read("my.clc").find(">a=5; \" no comments \"0\r\n>b=6; "), std::string::npos) << Read("my.clc");
}

TEST_F(ConsoleProgramDataTest, FailedSaveGivesExitStatusOne) {
    // The same failure as in the in-process test, here seen by a shell: the result reaches
    // standard output, the reason standard error, and the status is 1 though the calculation
    // succeeded.
    const Run run = Start("-d missing/my.clc -s -e 'a=1'", "", folder);
    EXPECT_EQ(run.out, "a = 1\n");
    EXPECT_EQ(run.err, "vorbex-console: 'missing/my.clc' was not saved: No such file or directory\n");
    EXPECT_EQ(run.exit, 1);
}

}  // namespace
}  // namespace vorbex::console
