// The manual page of vorbex-console against the program itself: its options,
// version, exit statuses and the sessions shown in its examples.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_program.h"

namespace vorbex::console {
namespace {

using testing::ProgramRun;
using testing::RunShell;
using testing::ShellQuote;

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string ReadManPage() {
    std::ifstream file(VORBEX_DATA_DIR "/man/vorbex-console.1", std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " VORBEX_DATA_DIR "/man/vorbex-console.1";
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string Program() {
    const char* program = std::getenv("VORBEX_CONSOLE");
    if (!program) ADD_FAILURE() << "VORBEX_CONSOLE is not set";
    return program ? program : "false";
}

ProgramRun RunProgram(const std::string& args) { return RunShell(ShellQuote(Program()) + " " + args + " </dev/null"); }

// The text a reader sees for roff source: escapes resolved, font changes dropped.
std::string Unescape(const std::string& roff) {
    static const std::pair<const char*, const char*> kEscapes[] = {
        {"\\-", "-"},  {"\\(aq", "'"}, {"\\(ha", "^"}, {"\\(ti", "~"}, {"\\(lq", "\""}, {"\\(rq", "\""},
        {"\\e", "\\"}, {"\\&", ""},    {"\\%", ""},    {"\\|", ""},    {"\\~", " "},    {"\\fB", ""},
        {"\\fI", ""},  {"\\fR", ""},   {"\\fP", ""},   {"\\c", ""},
    };
    std::string text;
    for (std::size_t i = 0; i < roff.size();) {
        bool replaced = false;
        for (const auto& [escape, plain] : kEscapes) {
            if (roff.compare(i, std::char_traits<char>::length(escape), escape) == 0) {
                text += plain;
                i += std::char_traits<char>::length(escape);
                replaced = true;
                break;
            }
        }
        if (!replaced) text += roff[i++];
    }
    return text;
}

// The arguments of a macro line such as `.BI \-u " unit"`, joined as they print.
std::string MacroText(const std::string& line) {
    std::string text;
    std::size_t i = line.find(' ');
    bool quoted = false;
    for (i = i == std::string::npos ? line.size() : i + 1; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] != ' ' || quoted)
            text += line[i];
    }
    return Unescape(text);
}

// The source lines of section `name`, up to the next section.
std::vector<std::string> Section(const std::string& page, const std::string& name) {
    std::vector<std::string> lines;
    bool inside = false;
    for (const std::string& line : LinesOf(page)) {
        if (line.starts_with(".SH ")) {
            std::string title = line.substr(4);
            if (title.size() >= 2 && title.front() == '"' && title.back() == '"')
                title = title.substr(1, title.size() - 2);
            if (inside) break;
            inside = title == name;
            continue;
        }
        if (inside) lines.push_back(line);
    }
    EXPECT_FALSE(lines.empty()) << "no section " << name;
    return lines;
}

// The tags of the .TP items of a section: the source line and the text it prints.
struct Tag {
    std::string source;
    std::string text;
};

std::vector<Tag> TagsOf(const std::vector<std::string>& section) {
    std::vector<Tag> tags;
    for (std::size_t i = 0; i + 1 < section.size(); ++i) {
        if (section[i] == ".TP") tags.push_back({section[i + 1], MacroText(section[i + 1])});
    }
    return tags;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Escaped(const std::string& option) {
    std::string roff;
    for (const char c : option) roff += c == '-' ? std::string("\\-") : std::string(1, c);
    return roff;
}

// Each option of the man page's OPTIONS section, short and long form, with the
// name of its value ("" for none): tags such as "-u, --unit unit".
std::map<std::string, std::string> ManPageOptions(const std::string& page) {
    std::map<std::string, std::string> options;
    for (const Tag& tag : TagsOf(Section(page, "OPTIONS"))) {
        std::istringstream words(tag.text);
        std::vector<std::string> names;
        std::string value;
        for (std::string word; words >> word;) {
            if (word.starts_with("-")) {
                if (word.ends_with(",")) word.pop_back();
                names.push_back(word);
            } else {
                EXPECT_EQ(value, "") << tag.source;
                value = Lower(word);
            }
        }
        EXPECT_FALSE(names.empty()) << tag.source;
        for (const std::string& option : names) {
            // The roff source spells each hyphen as \- so that it prints as a hyphen-minus.
            EXPECT_NE(tag.source.find(Escaped(option)), std::string::npos) << tag.source;
            EXPECT_TRUE(options.emplace(option, value).second) << option << " is listed twice";
        }
    }
    return options;
}

// Each option that --help lists, as "  -x, --long VALUE   what it does", with its value's name.
std::map<std::string, std::string> HelpOptions(const std::string& help) {
    static const std::regex kOptionLine(R"(^  (-[a-zA-Z]), (--[a-z]+)(?: ([A-Z]+))?(?:  |$).*)");
    std::map<std::string, std::string> options;
    std::smatch m;
    for (const std::string& line : LinesOf(help)) {
        if (!std::regex_match(line, m, kOptionLine)) continue;
        options.emplace(m[1], Lower(m[3]));
        options.emplace(m[2], Lower(m[3]));
    }
    return options;
}

TEST(ManPageTest, OptionsAreTheOnesOfHelp) {
    const ProgramRun help = RunProgram("--help");
    ASSERT_EQ(help.exit, 0);
    const auto fromHelp = HelpOptions(help.out);
    // The help lists -t, -u, -p, -d, -s, -e, -h and -V, each with its long form.
    ASSERT_GE(fromHelp.size(), 16u) << help.out;
    const auto fromPage = ManPageOptions(ReadManPage());
    for (const auto& [option, value] : fromHelp) {
        SCOPED_TRACE(option);
        const auto found = fromPage.find(option);
        ASSERT_NE(found, fromPage.end()) << option << " is in --help but not in the manual page";
        EXPECT_EQ(found->second, value) << "the value the option takes";
    }
    for (const auto& [option, value] : fromPage) {
        EXPECT_TRUE(fromHelp.contains(option)) << option << " is in the manual page but not in --help";
    }
}

TEST(ManPageTest, VersionIsTheProgramsVersion) {
    const ProgramRun version = RunProgram("--version");
    ASSERT_EQ(version.exit, 0);
    std::smatch program;
    ASSERT_TRUE(std::regex_match(version.out, program, std::regex(R"(vorbex-console (\d+\.\d+\.\d+)\n)")))
        << version.out;
    const std::string page = ReadManPage();
    const std::string firstLine = page.substr(0, page.find('\n'));
    std::smatch th;
    ASSERT_TRUE(std::regex_match(
        firstLine, th,
        std::regex(R"re(\.TH VORBEX-CONSOLE 1 \S+ "Vorbex Calculator (\d+\.\d+\.\d+)" "User Commands")re")))
        << firstLine;
    EXPECT_EQ(th[1], program[1]);
}

TEST(ManPageTest, ExitStatusesAreTheOnesOfHelp) {
    const ProgramRun help = RunProgram("--help");
    ASSERT_EQ(help.exit, 0);
    const std::size_t from = help.out.find("Exit status:");
    ASSERT_NE(from, std::string::npos) << help.out;
    // "Exit status: 0 when every line succeeded, 1 when any failed ..., 2 for bad arguments."
    std::set<std::string> fromHelp;
    const std::string sentence = help.out.substr(from);
    const std::regex kStatus(R"(\b(\d+) (?:when|for)\b)");
    for (auto it = std::sregex_iterator(sentence.begin(), sentence.end(), kStatus); it != std::sregex_iterator(); ++it)
        fromHelp.insert((*it)[1]);
    ASSERT_EQ(fromHelp, (std::set<std::string>{"0", "1", "2", "129", "130", "143"})) << sentence;

    std::set<std::string> fromPage;
    for (const Tag& tag : TagsOf(Section(ReadManPage(), "EXIT STATUS"))) fromPage.insert(tag.text);
    EXPECT_EQ(fromPage, fromHelp);
}

// One command of the examples with the lines it prints.
struct Example {
    std::string command;  // with the lines of its here-document, if any
    std::string output;
};

// The examples are .EX blocks of "$ command" lines, each followed by its output.
std::vector<Example> ExamplesOf(const std::string& page) {
    static const std::regex kHereDocument(R"(<<\s*'?(\w+)'?\s*$)");
    std::vector<Example> examples;
    bool inBlock = false;
    std::string hereEnd;  // the word that ends the here-document being read
    for (const std::string& source : Section(page, "EXAMPLES")) {
        if (source == ".EX") {
            inBlock = true;
            continue;
        }
        if (source == ".EE") {
            EXPECT_EQ(hereEnd, "") << "here-document not ended";
            inBlock = false;
            continue;
        }
        if (!inBlock) continue;
        EXPECT_FALSE(source.starts_with(".")) << source;
        const std::string line = Unescape(source);
        if (!hereEnd.empty()) {
            examples.back().command += "\n" + line;
            if (line == hereEnd) hereEnd.clear();
        } else if (line.starts_with("$ ")) {
            examples.push_back({line.substr(2), ""});
            std::smatch m;
            if (std::regex_search(line, m, kHereDocument)) hereEnd = m[1];
        } else {
            EXPECT_FALSE(examples.empty()) << "output before any command: " << line;
            if (!examples.empty()) examples.back().output += line + "\n";
        }
    }
    return examples;
}

// The examples run one after the other in a fresh folder, as typed in a shell
// where vorbex-console is the program under test; what a terminal would show,
// standard output and standard error, is compared.
TEST(ManPageTest, ExamplesShowWhatTheProgramPrints) {
    const std::vector<Example> examples = ExamplesOf(ReadManPage());
    int withTexts = 0;
    for (const Example& example : examples) withTexts += example.command.starts_with("vorbex-console -e ");
    ASSERT_GE(withTexts, 1) << "no example of vorbex-console -e";

    std::string pattern = (std::filesystem::temp_directory_path() / "vorbex-manpage-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    std::filesystem::create_directory(folder / "bin");
    std::filesystem::create_symlink(std::filesystem::absolute(Program()), folder / "bin" / "vorbex-console");
    for (const Example& example : examples) {
        SCOPED_TRACE(example.command);
        EXPECT_NE(example.command.find("vorbex-console"), std::string::npos);
        std::ofstream(folder / "example.sh") << example.command << "\n";
        const ProgramRun run =
            RunShell("cd " + ShellQuote(folder.string()) + " && PATH=" + ShellQuote((folder / "bin").string()) +
                     ":\"$PATH\" sh example.sh 2>&1");
        EXPECT_NE(run.exit, -1);
        EXPECT_EQ(run.out, example.output);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace vorbex::console
