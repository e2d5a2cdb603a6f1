// The help file: every session example is what the Calculate command really
// lists or shows, and the help covers the anchors, built-in names and messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "engine/builtins.h"
#include "engine/state.h"
#include "session/calccommand.h"
#include "session/history.h"
#include "settings/settings.h"
#include "support/engine_fixture.h"
#include "tables/datafile.h"
#include "tables/tables.h"

namespace vorbex::testing {
namespace {

// The folder is a macro from the build and must be a string literal, as it is joined to the rest
// of the path at compile time.
const char kHelpPath[] = VORBEX_DATA_DIR "/help/vorbex-calculator-help.html";

// Reads in binary mode, so line ends arrive as they are in the file. A missing file gives an empty
// string and no exception; HelpFileIsThere turns that into a failure.
std::string ReadHelp() {
    std::ifstream in(kHelpPath, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The four entities the help may use in examples and messages.
std::string Decode(const std::string& html) {
    static const struct {
        const char* entity;
        char c;
    } kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}};
    std::string out;
    out.reserve(html.size());
    // One pass from left to right, and decoded characters are not looked at again: "&amp;lt;"
    // becomes "&lt;" and not "<". An entity outside the table is copied unchanged, character by
    // character.
    for (std::size_t i = 0; i < html.size();) {
        bool decoded = false;
        for (const auto& e : kEntities) {
            const std::string_view name(e.entity);
            if (html.compare(i, name.size(), name) == 0) {
                out.push_back(e.c);
                i += name.size();
                decoded = true;
                break;
            }
        }
        if (!decoded) out.push_back(html[i++]);
    }
    return out;
}

// For a success, text is the exact line the command must list. For an error line, input and
// message are its two halves and text only serves the failure output.
struct ExampleLine {
    int block = 0;
    std::string text;  // the help's line, decoded
    bool isError = false;
    std::string input;
    std::string message;  // for an error line
};

// The angle and digits given here hold for a block whose tag does not set them.
struct SessionBlock {
    int number = 0;
    std::string angle = "rad";
    int digits = 16;
    std::vector<ExampleLine> lines;
};

// Returns an empty string both for a missing attribute and for an empty one, and the caller then
// keeps its default. The name goes into the pattern unescaped, so it must hold no characters
// special to a regular expression.
std::string Attribute(const std::string& tag, const std::string& name) {
    const std::regex pattern("\\b" + name + "=\"([^\"]*)\"");
    std::smatch m;
    return std::regex_search(tag, m, pattern) ? m[1].str() : std::string();
}

// Tells the two kinds of line apart by their shape. An error line is the input, at least two
// spaces, then status bar: and the message in quotes; anything else is taken as a success.
ExampleLine ParseLine(const std::string& text, int block) {
    ExampleLine line;
    line.block = block;
    line.text = text;
    static const std::regex kError("^(.*\\S) {2,}status bar: \"(.*)\"$");
    std::smatch m;
    if (std::regex_match(text, m, kError)) {
        line.isError = true;
        line.input = m[1].str();
        line.message = m[2].str();
        return line;
    }
    // Searches from the end, because the input may hold an equals sign of its own: "a = 2 = 2"
    // gives the input "a = 2". A line without the separator is taken whole as input.
    const std::size_t separator = text.rfind(" = ");
    line.input = separator == std::string::npos ? text : text.substr(0, separator);
    return line;
}

// Finds the tags in the raw HTML and decodes only the text between them, so a "<" written as an
// entity in an example cannot be mistaken for markup. Blocks are numbered from 1 for the failure
// messages.
std::vector<SessionBlock> SessionBlocks(const std::string& html) {
    std::vector<SessionBlock> blocks;
    static const std::regex kOpening("<pre\\s+class=\"session\"[^>]*>");
    for (std::sregex_iterator it(html.begin(), html.end(), kOpening), end; it != end; ++it) {
        SessionBlock block;
        block.number = static_cast<int>(blocks.size()) + 1;
        const std::string tag = it->str();
        if (const std::string angle = Attribute(tag, "data-angle"); !angle.empty()) block.angle = angle;
        // std::stoi throws on text that is not a number, and as the blocks are a member of the
        // fixture, that would fail every test of it.
        if (const std::string digits = Attribute(tag, "data-digits"); !digits.empty()) block.digits = std::stoi(digits);
        const std::size_t start = static_cast<std::size_t>(it->position() + it->length());
        const std::size_t stop = html.find("</pre>", start);
        // Without a closing tag the block runs to the end of the file.
        const std::size_t length = stop == std::string::npos ? std::string::npos : stop - start;
        const std::string body = Decode(html.substr(start, length));
        std::istringstream lines(body);
        for (std::string text; std::getline(lines, text);) {
            // The file was read in binary mode, so a carriage return may still be at the end of a
            // line and would spoil the comparison with the engine's text.
            if (!text.empty() && text.back() == '\r') text.pop_back();
            if (text.find_first_not_of(" \t") == std::string::npos) continue;
            block.lines.push_back(ParseLine(text, block.number));
        }
        blocks.push_back(block);
    }
    return blocks;
}

// Gives -1 for an unknown name, which ThereAreEnoughExamplesOfBothKinds reports as a failure.
int AngleUnitOf(const std::string& name) {
    if (name == "rad") return kRad;
    if (name == "deg") return kDeg;
    if (name == "grad") return kGrad;
    return -1;
}

// GoogleTest builds a new fixture for each test, so the help is read and parsed anew every time
// and no test sees another's changes.
class HelpExamples : public EngineTest {
protected:
    // A fresh engine and fresh tables, as at a new start of the program.
    void StartBlock(const SessionBlock& block) {
        engine = EngineState{};
        report = ErrorReport{};
        // The fresh report above has lost its links to the status lines, so they are set again;
        // otherwise no message would reach mainStatus.
        report.mainStatus = &mainStatus;
        report.functionDialogStatus = &dialogStatus;
        ResetTables();
        engine.currentAngleUnit = AngleUnitOf(block.angle);
        mainStatus.texts.clear();
    }

    // Must stay the first of the three: members are initialised in the order of declaration, and
    // the other two are built from this one.
    const std::string html = ReadHelp();
    const std::string text = Decode(html);
    const std::vector<SessionBlock> blocks = SessionBlocks(html);
};

TEST_F(HelpExamples, HelpFileIsThere) {
    ASSERT_FALSE(html.empty()) << kHelpPath;
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
}

// The minimum counts matter: if a change of markup hid the blocks from the parser, the test of
// every line would pass with nothing to check.
TEST_F(HelpExamples, ThereAreEnoughExamplesOfBothKinds) {
    int success = 0, failure = 0;
    for (const SessionBlock& block : blocks) {
        SCOPED_TRACE("session block " + std::to_string(block.number));
        EXPECT_FALSE(block.lines.empty());
        EXPECT_NE(AngleUnitOf(block.angle), -1) << "data-angle=\"" << block.angle << '"';
        EXPECT_GE(block.digits, 6);
        EXPECT_LE(block.digits, 16);
        for (const ExampleLine& line : block.lines) (line.isError ? failure : success) += 1;
    }
    EXPECT_GE(success + failure, 30);
    EXPECT_GE(success, 10);
    EXPECT_GE(failure, 10);
}

// The engine is reset once for each block and not for each line, so a later example may use
// variables, functions and results from the lines above it. That makes the order of lines within a
// block significant.
TEST_F(HelpExamples, EveryLineIsWhatTheCalculateCommandGives) {
    for (const SessionBlock& block : blocks) {
        StartBlock(block);
        for (const ExampleLine& example : block.lines) {
            SCOPED_TRACE("session block " + std::to_string(block.number) + ", help line: " + example.text);
            std::string line;
            mainStatus.texts.clear();
            const CommandResult result = RunCalculation(example.input, block.digits, line);
            if (example.isError) {
                EXPECT_NE(result.status, CommandStatus::Done);
                // A failed calculation must leave the line empty, so nothing is listed for it.
                EXPECT_EQ(line, "");
                EXPECT_EQ(mainStatus.Last(), example.message);
            } else {
                EXPECT_EQ(result.status, CommandStatus::Done) << "status bar: " << mainStatus.Last();
                // The whole help line is compared, including the result and its number of digits,
                // and not just the value.
                EXPECT_EQ(line, example.text);
                EXPECT_EQ(mainStatus.Last(), "OK");
            }
        }
    }
}

TEST_F(HelpExamples, TopicAnchorsStandBeforeTheirHeadings) {
    for (const char* anchor :
         {"context-10", "context-30", "context-50", "context-60", "context-80", "windows", "reference"}) {
        // Only white space may stand between the anchor and its heading.
        const std::regex pattern(std::string("<a name=\"") + anchor + "\"></a>\\s*<h[123]>");
        EXPECT_TRUE(std::regex_search(html, pattern)) << anchor;
    }
}

TEST_F(HelpExamples, EveryLinkLeadsToAnAnchor) {
    static const std::regex kLink("<a href=\"([^\"]*)\">");
    int links = 0;
    for (std::sregex_iterator it(html.begin(), html.end(), kLink), end; it != end; ++it) {
        const std::string target = (*it)[1].str();
        ++links;
        ASSERT_FALSE(target.empty());
        // Every link must stay within the page: its target is "#" and a name, and the name without
        // the "#" must have an anchor.
        EXPECT_EQ(target[0], '#') << target;
        EXPECT_NE(html.find("<a name=\"" + target.substr(1) + "\"></a>"), std::string::npos) << target;
    }
    // Guards against a pattern that no longer matches the markup, which would leave the loop with
    // nothing to test.
    EXPECT_GT(links, 0);
}

// The part of the help from the anchor to the next topic anchor.
std::string Section(const std::string& html, const std::string& anchor) {
    const std::size_t start = html.find("<a name=\"" + anchor + "\"></a>");
    if (start == std::string::npos) return {};
    // Starts one character further on so as not to find the section's own anchor again. The last
    // section runs to the end of the file, and an unknown anchor gives an empty string.
    const std::size_t stop = html.find("<a name=", start + 1);
    return html.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
}

TEST_F(HelpExamples, ReferenceNamesEveryBuiltinFunction) {
    // When the anchor is missing, find gives npos, and substr would throw on it. Cut down to the
    // size it yields an empty string, which the next line reports.
    const std::string reference = html.substr(std::min(html.find("<a name=\"reference\"></a>"), html.size()));
    ASSERT_FALSE(reference.empty());
    for (const BuiltinName& builtin : kBuiltinNames) {
        EXPECT_NE(reference.find("<code>" + std::string(builtin.name) + "</code>"), std::string::npos) << builtin.name;
    }
}

// The names in the first column of the function table are exactly the engine's.
TEST_F(HelpExamples, FunctionTableListsOnlyBuiltinNames) {
    const std::string section = Section(html, "functions");
    ASSERT_FALSE(section.empty());
    // The class [\s\S] also matches line breaks, which a dot does not, and the lazy *? stops at
    // the first closing tag, so only the first cell of each row is taken.
    static const std::regex kFirstCell("<tr><td>([\\s\\S]*?)</td>");
    static const std::regex kCode("<code>([A-Za-z0-9]+)</code>");
    std::set<std::string> listed;
    for (std::sregex_iterator row(section.begin(), section.end(), kFirstCell), end; row != end; ++row) {
        const std::string cell = (*row)[1].str();
        for (std::sregex_iterator name(cell.begin(), cell.end(), kCode); name != end; ++name) {
            const std::string n = (*name)[1].str();
            char key[10] = {};
            // Leaves room for the terminating zero: the key holds at most nine characters, and the
            // rest of the array is already zero.
            ASSERT_LT(n.size(), sizeof key) << n;
            n.copy(key, n.size());
            EXPECT_NE(FindBuiltin(key), 0) << n << " is not a built-in function";
            EXPECT_TRUE(listed.insert(n).second) << n << " is listed twice";
        }
    }
    // Each listed name is known and none is there twice, so equal counts mean that no built-in
    // name is missing from the table.
    EXPECT_EQ(listed.size(), std::size(kBuiltinNames));
}

TEST_F(HelpExamples, EveryEngineMessageIsExplained) {
    // Codes without a text are skipped. The search is in the decoded help because a message may
    // hold quotes or angle brackets; tags are not removed, so a message must stand in the help
    // unbroken by markup.
    for (ErrorCode code = 1; code <= kLastErrorCode; ++code) {
        const std::string message(MessageOf(code).View());
        if (message.empty()) continue;
        EXPECT_NE(text.find(message), std::string::npos) << "code " << code << ": \"" << message << '"';
    }
}

TEST_F(HelpExamples, FilesAndTheirMessagesAreNamed) {
    for (const std::string& name : {kDefaultDataFile, kHistoryFile, kSettingsFile, kLayoutFile}) {
        EXPECT_NE(Section(html, "files").find("<code>" + name + "</code>"), std::string::npos) << name;
    }
    for (std::string_view message : {kHistorySavingError, kHistoryLoadingError, kHistoryStartupError}) {
        EXPECT_NE(text.find(message), std::string::npos) << message;
    }
    // This message is put together with the file name. The apostrophes must be plain characters in
    // the help, as Decode knows no entity for them.
    EXPECT_NE(text.find("Can't open file '" + kLayoutFile + "'"), std::string::npos);
}

}  // namespace
}  // namespace vorbex::testing
