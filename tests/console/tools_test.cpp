// The function tools and function definitions from the command line.
#include <gtest/gtest.h>

#include <sys/ioctl.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/console.h"
#include "console/tools.h"
#include "support/child_process.h"
#include "support/engine_fixture.h"
#include "support/run_program.h"

namespace vorbex::console {
namespace {

using testing::Child;
using testing::ExitStatusOf;
using testing::RunConsole;
using testing::StartAtTerminal;

// --table owns exactly four words, F A B STEP, so "-1e3" and "-pi" are taken as arguments although
// they begin like options. Once "0.5" has filled the last place, "-u" is read as an option again,
// and "-p 8" works in front of the action too.
TEST(ConsoleToolArguments, AnActionTakesTheWordsAfterItEvenWithASign) {
    const char* args[] = {"-p", "8", "--table", "x^2", "-1e3", "-pi", "0.5", "-u", "deg"};
    const ParsedArguments parsed = ParseArguments(args);
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.tool.tool, Tool::kTable);
    EXPECT_EQ(parsed.options.tool.args, (std::vector<std::string>{"x^2", "-1e3", "-pi", "0.5"}));
    EXPECT_EQ(parsed.options.digits, 8);
    EXPECT_EQ(parsed.options.angleUnit, kDeg);

    // --plot takes three words and --y the next two, which lets "-3" and "-5" through as numbers.
    // The options after them may come in any mixture, and -f still collects its definition.
    const char* plot[] = {"--plot", "tan",   "-3", "3",     "--y", "-5",    "5",
                          "--size", "80x20", "-o", "t.svg", "-f",  "g(x)=x"};
    const ParsedArguments p = ParseArguments(plot);
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.tool.yRange, (std::vector<std::string>{"-5", "5"}));
    EXPECT_EQ(p.options.tool.size, "80x20");
    EXPECT_EQ(p.options.tool.output, "t.svg");
    EXPECT_EQ(p.options.functions, std::vector<std::string>{"g(x)=x"});

    // An option's value is its own, even when it looks like an action.
    const char* expr[] = {"-e", "--roots", "-te", "--plot"};
    // "-te" is -t and -e in one word; the value of -e is then the next word, so "--plot" ends up
    // as a text to evaluate and no action is set.
    const ParsedArguments e = ParseArguments(expr);
    EXPECT_EQ(e.options.tool.tool, Tool::kNone);
    EXPECT_EQ(e.options.texts, (std::vector<std::string>{"--roots", "--plot"}));
}

TEST(ConsoleToolArguments, WrongActionsAreBadUsage) {
    // Each row breaks one rule: too few words for the action, a second action, an action mixed
    // with -e, a plot option without --plot, and --y with one bound instead of two.
    const struct {
        std::vector<const char*> args;
        const char* error;
    } cases[] = {
        {{"--roots", "x", "0"}, "--roots needs F A B"},
        {{"--table", "x", "0", "1"}, "--table needs F A B STEP"},
        {{"--roots", "x", "0", "1", "--extrema", "x", "0", "1"}, "one action at a time, not --roots and --extrema"},
        {{"--roots", "x", "0", "1", "-e", "1"}, "--roots takes no -e TEXT or FILE"},
        {{"--roots", "x", "0", "1", "-o", "f.svg"}, "--size, --y and -o go with --plot"},
        {{"--plot", "x", "0", "1", "--y", "2"}, "--y needs LO HI"},
    };
    // The expected text may stand anywhere in the message, so wording around it can change freely.
    // An empty error, meaning the arguments were accepted, still fails because the fragment is not
    // found in it.
    for (const auto& c : cases) {
        const ParsedArguments parsed = ParseArguments(c.args);
        EXPECT_NE(parsed.error.find(c.error), std::string::npos) << parsed.error;
    }
}

TEST(ConsoleTools, ATableListsDecimalStepsAndGapsAsErrors) {
    // Row 0 is the delicate one. Adding a binary 0.1 three times to a binary -0.3 need not give
    // exactly 0, and 1/x would then print some huge number instead of the division error. The
    // steps therefore have to behave as decimals.
    const auto run = RunConsole("--table 1/x -0.3 0.3 0.1", "");
    EXPECT_EQ(run.out,
              "-0.3\t-3.333333333333333\n-0.2\t-5\n-0.1\t-10\n0\terror: divide by zero\n"
              "0.1\t10\n0.2\t5\n0.3\t3.333333333333333\n");
    // A gap is part of the table, not a failure of the run: its message sits in its own row and
    // the status stays 0.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit, 0);
    // With -t the values alone, row for row; a gap's message goes to standard error.
    const auto terse = RunConsole("-t --table 1/x -1 1 0.5", "");
    // The rows are x = -1, -0.5, 0, 0.5 and 1. The third is left blank so that later values keep
    // their row number, and the message names that same row as "--table:3".
    EXPECT_EQ(terse.out, "-1\n-2\n\n2\n1\n");
    EXPECT_EQ(terse.err, "--table:3: error: divide by zero\n");
    EXPECT_EQ(terse.exit, 0);
    // The angle unit and the digits apply; the end is a row when it lies on the grid.
    const auto deg = RunConsole("-u deg -p 6 --table sin 0 90 30", "");
    // From 0 to 90 in steps of 30 makes four rows, since 90 is itself a grid point. At 6 digits
    // sin 60 is cut to 0.866025.
    EXPECT_EQ(deg.out, "0\t0\n30\t0.5\n60\t0.866025\n90\t1\n");
    EXPECT_EQ(deg.exit, 0);
}

// References from mpmath at 40 digits: x^3-2x-5 has its root at 2.0945514815423265914823...
TEST(ConsoleTools, RootsAreListedAscendingAndNoneIsStatusOne) {
    // The cases differ in what makes a root hard to find. tan also changes sign at its poles near
    // -1.57 and 1.57, which must not be listed; (x-2)^2 touches zero without changing sign; and
    // the interval 370 to -10 runs backwards, yet its roots come out ascending.
    const struct {
        const char* args;
        const char* out;
    } found[] = {
        {"-f 'f(x)=x^3-2*x-5' --roots f 0 3", "2.094551481542327\n"},
        {"--roots tan -4 4", "-3.141592653589793\n0\n3.141592653589793\n"},
        {"--roots '(x-2)^2' 0 5", "2\n"},
        {"-u deg --roots sin 370 -10", "0\n180\n360\n"},
        {"-p 6 --roots 'x^2-2' -2 2", "-1.41421\n1.41421\n"},
    };
    for (const auto& c : found) {
        const auto run = RunConsole(c.args, "");
        EXPECT_EQ(run.out, c.out) << c.args;
        EXPECT_EQ(run.err, "") << c.args;
        EXPECT_EQ(run.exit, 0) << c.args;
    }
    // None of these has a zero. int(x)-2.5 jumps from -0.5 to 0.5 at x = 3, 1/x changes sign
    // across its pole, and (x-2)^2+1e-6 comes down to 0.000001 at x = 2. A search that trusts sign
    // changes or near misses would report them.
    const char* none[] = {"--roots 'int(x)-2.5' 0 5", "--roots 1/x -1 1", "--roots '(x-2)^2+1e-6' 0 5"};
    for (const char* args : none) {
        const auto run = RunConsole(args, "");
        EXPECT_EQ(run.out, "") << args;
        EXPECT_TRUE(run.err.starts_with("vorbex-console: --roots: no root in ")) << args << ": " << run.err;
        EXPECT_EQ(run.exit, 1) << args;
    }
}

// x only to the digits the flat top leaves sure, f(x) to every digit;
// x e^-x has its maximum 1/e = 0.36787944117144232159... at 1.
TEST(ConsoleTools, ExtremaAreListedWithTheDigitsTheirShapeAllows) {
    // A row is the kind, x and f(x), parted by tabs. The ends of the interval do not count:
    // x^3-3*x is 2 at x = 2 as well as at -1, but just -1 is listed. abs(x-0.3) has a corner, so
    // its minimum has no zero slope to look for.
    const struct {
        const char* args;
        const char* out;
    } found[] = {
        {"--extrema 'x^3-3*x' -2 2", "max\t-1\t2\nmin\t1\t-2\n"},
        {"--extrema 'x*exp(-x)' 0 5", "max\t1\t0.3678794411714423\n"},
        {"--extrema 'abs(x-0.3)' 0 1", "min\t0.3\t0\n"},
        {"-u deg --extrema sin 0 360", "max\t90\t1\nmin\t270\t-1\n"},
    };
    for (const auto& c : found) {
        const auto run = RunConsole(c.args, "");
        EXPECT_EQ(run.out, c.out) << c.args;
        EXPECT_EQ(run.err, "") << c.args;
        EXPECT_EQ(run.exit, 0) << c.args;
    }
    // tan rises all the way from -1 to 1, its nearest poles being outside at about 1.57 either
    // way. The larger value at the right end is no extremum, so nothing is found and the status is
    // 1.
    const auto none = RunConsole("--extrema tan -1 1", "");
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "vorbex-console: --extrema: no extremum in (-1, 1)\n");
    EXPECT_EQ(none.exit, 1);
}

// An integral lists the digits its error bound leaves sure; pi/2 = 1.5707963267948966192...
TEST(ConsoleTools, AnIntegralIsItsValueOrNoNumberAtAll) {
    // The bounds are expressions, so "inf" and "2*pi" work. 1/sqrt(x) is infinite at 0 but has the
    // finite integral 2; limits in falling order turn the sign, as in sin from pi to 0; and the
    // full period of sin must print 0, not a rounding remainder. In degrees the last case is
    // 2*180/pi = 114.59156.
    const struct {
        const char* args;
        const char* out;
    } found[] = {
        {"--integral '1/sqrt(x)' 0 1", "2\n"}, {"--integral '1/(1+x^2)' 0 inf", "1.570796326794897\n"},
        {"--integral sin pi 0", "-2\n"},       {"--integral x 2 2", "0\n"},
        {"--integral sin 0 2*pi", "0\n"},      {"-u deg -p 8 --integral sin 0 180", "114.59156\n"},
    };
    for (const auto& c : found) {
        const auto run = RunConsole(c.args, "");
        EXPECT_EQ(run.out, c.out) << c.args;
        EXPECT_EQ(run.err, "") << c.args;
        EXPECT_EQ(run.exit, 0) << c.args;
    }
    // With -v the value still comes first, on a line of its own. The amounts of the estimate and
    // of the evaluations are not compared, so the integration method can be tuned without touching
    // this test.
    const auto verbose = RunConsole("-v --integral sin 0 pi", "");
    EXPECT_TRUE(verbose.out.starts_with("2\nerror estimate\t")) << verbose.out;
    EXPECT_NE(verbose.out.find("\nevaluations\t"), std::string::npos) << verbose.out;
    // The halves of 1/x around 0 are both infinite; a rule with symmetric points would cancel them
    // and print a false 0. ln has no value below 0, and 1/x^2 grows too fast near 0 to have a
    // finite integral.
    const char* none[] = {"--integral 1/x -1 1", "--integral ln -1 1", "--integral 1/x^2 0 1"};
    for (const char* args : none) {
        const auto run = RunConsole(args, "");
        EXPECT_EQ(run.out, "") << args;
        EXPECT_TRUE(run.err.starts_with("vorbex-console: --integral: ")) << args << ": " << run.err;
        EXPECT_EQ(run.exit, 1) << args;
    }
}

// The points of a plot, piece by piece, from lines "x<TAB>y" with blank lines between.
std::vector<std::vector<std::pair<double, double>>> PiecesOf(const std::string& text) {
    // Starting with one empty piece keeps back() valid for the first line read.
    std::vector<std::vector<std::pair<double, double>>> pieces(1);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            // Several blank lines in a row open just one new piece, because a piece that is still
            // empty is used again.
            if (!pieces.back().empty()) pieces.emplace_back();
            continue;
        }
        const std::size_t tab = line.find('\t');
        // std::stod throws on text that does not begin with a number, so an error message among
        // the points ends the test as a failure.
        pieces.back().emplace_back(std::stod(line.substr(0, tab)), std::stod(line.substr(tab + 1)));
    }
    // Drops the piece opened by a blank line at the end, or the first one when the text is empty.
    // The piece counts in the tests thus count pieces with points.
    if (pieces.back().empty()) pieces.pop_back();
    return pieces;
}

TEST(ConsoleTools, APlotIntoAPipeIsItsPointsInPiecesThatNoPoleCrosses) {
    const auto run = RunConsole("--plot tan -3 3 --size 200x100", "");
    ASSERT_EQ(run.exit, 0) << run.err;
    const auto pieces = PiecesOf(run.out);
    // Two poles, at -pi/2 and pi/2, cut the range -3 to 3 into three pieces. This is an ASSERT
    // because the lines below call front() and back(), which need a piece to be there.
    ASSERT_EQ(pieces.size(), 3u) << run.out;
    const double pole = std::acos(0.0);
    for (const auto& piece : pieces) {
        ASSERT_GE(piece.size(), 2u);
        // Ascending, and all on one side of each pole.
        for (std::size_t i = 1; i < piece.size(); ++i) EXPECT_LE(piece[i - 1].first, piece[i].first);
        // The points ascend, as checked above, so comparing the two ends of a piece is enough: if
        // both lie on the same side of a pole, so does everything between them.
        for (const double at : {-pole, pole}) EXPECT_EQ(piece.front().first < at, piece.back().first < at);
    }
    // The outer ends must reach the limits asked for; a plot that stopped short near -3 or 3 would
    // still pass the checks on the pieces.
    EXPECT_NEAR(pieces.front().front().first, -3, 1e-12);
    EXPECT_NEAR(pieces.back().back().first, 3, 1e-12);
    // A gap: sqrt is drawn from 0 exactly.
    const auto root = PiecesOf(RunConsole("--plot sqrt -1 1 --size 100x50", "").out);
    ASSERT_EQ(root.size(), 1u);
    // Exact equality is meant here. The range -1 to 1 begins where sqrt has no value, and the
    // curve has to start at the very edge of its domain, not at the first sampled x that happens
    // to work.
    EXPECT_EQ(root.front().front(), std::make_pair(0.0, 0.0));
}

class ConsolePlotFiles : public testing::ConsoleProgramTest {
protected:
    ConsolePlotFiles() : ConsoleProgramTest("vorbex-plot") {}
};

TEST_F(ConsolePlotFiles, AnSvgFileForDotSvgAndThePointsForAnyOtherFile) {
    // The relative name given to -o is looked up in folder afterwards, so the program has to run
    // with that as its working directory.
    const auto svg = RunConsole("--plot 'x^2-1' -2 2 -o curve.svg --size 400x300", "", folder);
    EXPECT_EQ(svg.out, "");
    EXPECT_EQ(svg.err, "");
    EXPECT_EQ(svg.exit, 0);
    const std::string text = testing::FileBytes(folder + "/curve.svg");
    EXPECT_NE(text.find("<svg"), std::string::npos);
    // --size 400x300 is width first, then height, and goes into the file as given.
    EXPECT_NE(text.find("width=\"400\" height=\"300\""), std::string::npos) << text.substr(0, 300);
    EXPECT_NE(text.find("<polyline"), std::string::npos);
    EXPECT_NE(text.find("x^2-1"), std::string::npos);
    EXPECT_TRUE(text.ends_with("</svg>\n"));
    // Where python3 is, its XML reader takes the file.
    const auto parsed = testing::RunShell("cd " + testing::ShellQuote(folder) +
                                          " && command -v python3 >/dev/null && python3 -c 'import "
                                          "xml.etree.ElementTree as t; t.parse(\"curve.svg\"); print(\"ok\")'");
    if (parsed.exit == 0) {
        EXPECT_EQ(parsed.out, "ok\n");
    }

    const auto points = RunConsole("-p 6 --plot 'x^2-1' -2 2 -o curve.dat", "", folder);
    EXPECT_EQ(points.exit, 0) << points.err;
    std::ifstream data(folder + "/curve.dat");
    std::string first;
    std::getline(data, first);
    // The first point is the left end: x = -2 gives (-2)^2-1 = 3, in the same tab-separated form
    // as the output into a pipe.
    EXPECT_EQ(first, "-2\t3");

    // A file that cannot be opened is a failure of the run, status 1, not bad usage. The reason
    // after the colon is left out of the comparison.
    const auto nowhere = RunConsole("--plot x 0 1 -o no/such/folder.svg", "", folder);
    EXPECT_EQ(nowhere.exit, 1);
    EXPECT_TRUE(nowhere.err.starts_with("vorbex-console: --plot: cannot write 'no/such/folder.svg': ")) << nowhere.err;
}

// At a real pseudo-terminal of 60 columns: braille as wide as it is.
TEST_F(ConsolePlotFiles, AtATerminalAPlotIsABrailleDrawingAsWideAsIt) {
    Child child;
    const int master = StartAtTerminal(child, {console, "--plot", "sin", "-pi", "pi"}, [] {
        // The fields of winsize are rows, columns and two pixel sizes, so this is 24 rows by 60
        // columns. The size is set through standard output, which must already be the terminal
        // when this callback runs.
        const winsize size{24, 60, 0, 0};
        ::ioctl(STDOUT_FILENO, TIOCSWINSZ, &size);
    });
    if (master < 0) GTEST_SKIP() << "no pseudo-terminal on this machine";
    std::string seen;
    // The output is drained before the child is waited for; a child writing to a full terminal
    // buffer would otherwise never finish. A read that returns 0 or fails is the usual end once
    // the other side is closed, and ten seconds of silence end the loop too.
    for (char buffer[4096];;) {
        pollfd ready{master, POLLIN, 0};
        if (::poll(&ready, 1, 10000) <= 0) break;
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(master);
    EXPECT_EQ(ExitStatusOf(child), 0);
    // These two bytes begin the braille characters that have both dots of the bottom row set, so
    // finding them also shows that the drawing was not replaced by a list of points.
    ASSERT_NE(seen.find("\xE2\xA3"), std::string::npos) << seen;  // braille dots, U+28C0 and up
    std::istringstream lines(seen);
    int drawn = 0;
    for (std::string line; std::getline(lines, line);) {
        // The terminal turns a line feed into a carriage return and a line feed, and the former
        // would count as a character.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t characters = 0;
        // Counts characters, not bytes: UTF-8 continuation bytes have 10 as their top bits and are
        // passed over. A braille character of three bytes adds 1, so a full line is 60 and not
        // 180.
        for (const char c : line) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        EXPECT_LE(characters, 60u) << line;
        drawn += characters > 0;
    }
    EXPECT_GE(drawn, 10);
}

TEST(ConsoleTools, BadArgumentsOfAnActionAreSaidAndGiveStatusTwo) {
    // The messages name the action, then the faulty argument in quotes where there is one, then
    // the fault. They are compared whole, and nothing may reach standard output before the fault
    // is noticed.
    const struct {
        const char* args;
        const char* err;
    } cases[] = {
        {"--table 'x**2' 0 1 0.1", "vorbex-console: --table: 'x**2': extra multiply\n"},
        {"--table x 0 1 0", "vorbex-console: --table: the step must not be 0\n"},
        {"--table x 0 1 -1", "vorbex-console: --table: the step goes away from the end\n"},
        {"--table x 0 'a=1' 1", "vorbex-console: --table: 'a=1': an argument cannot assign: a=1\n"},
        {"--table x 0 1/0 1", "vorbex-console: --table: '1/0': divide by zero\n"},
        {"--table nosuch 0 1 1", "vorbex-console: --table: 'nosuch': unknown variable: nosuch\n"},
        {"--plot x 0 1 --size 0x5",
         "vorbex-console: --plot: --size must be WxH, such as 800x500, each from 1 to 10000, not '0x5'\n"},
        {"--plot x 0 1 --size 80",
         "vorbex-console: --plot: --size must be WxH, such as 800x500, each from 1 to 10000, not '80'\n"},
        {"--plot x 0 1 --y 1 z", "vorbex-console: --plot: 'z': unknown variable: z\n"},
    };
    for (const auto& c : cases) {
        const auto run = RunConsole(c.args, "");
        EXPECT_EQ(run.err, c.err) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_EQ(run.exit, kExitUsage) << c.args;
    }
}

// A session that had lines before the action: it sees nothing of it.
class ConsoleToolSession : public testing::EngineTest {};

TEST_F(ConsoleToolSession, AnActionLeavesTheSessionAsItWas) {
    const auto request = [](Tool tool, const char* word, std::vector<std::string> args) {
        ToolRequest r;
        r.tool = tool;
        r.word = word;
        r.args = std::move(args);
        return r;
    };
    // The ranges are chosen to run into errors on the way: sqrt below 0, 1/x at 0, ln at 0, the
    // poles of tan. Four of the five also call f, which overwrites its parameter at every point.
    // Both the error state and the parameter are thus at risk.
    const ToolRequest requests[] = {
        request(Tool::kTable, "--table", {"sqrt(x)+f(x)", "-2", "2", "0.5"}),
        request(Tool::kRoots, "--roots", {"sqrt(x)-f(x)", "-2", "9"}),
        request(Tool::kExtrema, "--extrema", {"1/x+x", "-3", "3"}),
        request(Tool::kIntegral, "--integral", {"ln(x)*f(x)", "0", "1"}),
        request(Tool::kPlot, "--plot", {"tan(x)*f(x)", "-9", "9"}),
    };
    for (const ToolRequest& request : requests) {
        SCOPED_TRACE(request.word);
        std::FILE* out = std::tmpfile();
        std::FILE* messages = std::tmpfile();
        Calculator calculator(Options{}, out, messages);
        ASSERT_TRUE(calculator.Define("f(x)=x/2"));
        // Leaves 3 in the parameter of f and 1.5 as a result; the next line makes 7 the newest
        // result and moves 1.5 from X to Y.
        ASSERT_TRUE(calculator.Run("f(3)"));
        ASSERT_TRUE(calculator.Run("7"));
        // Read after the setup and before the action, this is the value the action has to put
        // back.
        const long double argument = varTable.records[kFParam1].value;
        RunTool(request, calculator);
        EXPECT_EQ(varTable.records[kFParam1].value, argument);
        EXPECT_EQ(VariableValue(kX), 7);
        EXPECT_EQ(VariableValue(kY), 1.5L);
        EXPECT_EQ(report.errorCode, kOk);
        // The session must also still work, not merely hold the right values: X is 7 and the
        // parameter is 3, so the sum shown has to be 10.
        ASSERT_TRUE(calculator.Run("X+FParam1"));
        // Whatever the calculator still holds back must be in the file before it is rewound and
        // read.
        calculator.Flush();
        std::rewind(out);
        std::string shown;
        char text[4096];
        for (std::size_t n; (n = std::fread(text, 1, sizeof text, out)) > 0;) shown.append(text, n);
        EXPECT_EQ(shown.substr(0, shown.find('\n')), "f(3) = 1.5");
        // The line feeds on both sides make this match a whole line and not the tail of a longer
        // one.
        EXPECT_NE(shown.find("\nX+FParam1 = 10\n"), std::string::npos) << shown;
        std::fclose(out);
        std::fclose(messages);
    }
}

class ConsoleDefinitions : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorbex-tools-XXXXXX").string();
        // mkdtemp replaces the six X in place, which is why it gets the string's own writable
        // buffer; folder is taken from the same string afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Read(const std::string& name) const { return testing::FileBytes(folder + "/" + name); }
    std::string folder;
};

TEST_F(ConsoleDefinitions, DefinitionsByOptionAndByLineAreSavedWithS) {
    // The definition lines print nothing, so five lines of input give three of output: 3*3 = 9,
    // then 4+8 = 12, then 3+1 = 4 after sq has been redefined. The spaces around cube are dropped
    // before it is stored.
    const auto run = RunConsole("-d my.clc -s -f 'sq(x)=x*x' -f ' cube ( x ) = x^3 '",
                                "sq(3)\nh(x)=sq(x)+cube(x)\nh(2)\nsq(x)=x+1\nsq(3)\n", folder);
    EXPECT_EQ(run.out, "sq(3) = 9\nh(2) = 12\nsq(3) = 4\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.exit, 0);
    const std::string saved = Read("my.clc");
    EXPECT_NE(saved.find(">sq(x)=x+1; "), std::string::npos) << saved;
    EXPECT_NE(saved.find(">cube(x)=x^3; "), std::string::npos) << saved;
    EXPECT_NE(saved.find(">h(x)=sq(x)+cube(x); "), std::string::npos) << saved;
    // A definition is no assignment: no variable came of it.
    const std::size_t variables = saved.find("//V"), functions = saved.find("//F");
    ASSERT_LT(variables, functions) << saved;
    // Stored entries begin with '>', as the searches above show, so a variables section without
    // that sign is an empty one.
    EXPECT_EQ(saved.substr(variables, functions - variables).find('>'), std::string::npos) << saved;
    // h was saved by its text and finds sq when it is called, so the later sq counts: h(1) = 2+1 =
    // 3 and h(2) = 3+8 = 11.
    const auto again = RunConsole("-d my.clc --table h 1 2 1", "", folder);
    // sq is x+1 by now.
    EXPECT_EQ(again.out, "1\t3\n2\t11\n");
}

// The Add Function dialog's checks and words; nothing is stored on a fault.
TEST_F(ConsoleDefinitions, AFaultyDefinitionIsSaidAndStoresNothing) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"f(x)=", "empty formula"},
        {"1f(x)=x", "name must start with a letter"},
        {"f_g(x)=x", "name must be only of letters and digits"},
        {"abcdefghij(x)=x", "variable name mustn't be more then 9 symbols"},
        {"f(x)=x**2", "extra multiply"},
        {"f(x)=y+1", "unknown variable: y"},
    };
    for (const auto& c : cases) {
        // A definition typed as a line reports its fault on standard output, where a result would
        // have been, and the run ends with status 1.
        const auto line = RunConsole("-d my.clc -s", std::string(c.line) + "\n", folder);
        EXPECT_EQ(line.out, std::string("error: ") + c.error + "\n") << c.line;
        EXPECT_EQ(line.exit, 1) << c.line;
        // The same text through -f goes to standard error with the option named, and "-e 1" is not
        // evaluated, as the empty output shows. Quoting is needed because parentheses and * mean
        // something to the shell.
        const auto option = RunConsole(std::string("-d my.clc -s -e 1 -f ") + testing::ShellQuote(c.line), "", folder);
        EXPECT_EQ(option.err, std::string("vorbex-console: -f '") + c.line + "': " + c.error + "\n") << c.line;
        EXPECT_EQ(option.out, "") << c.line;
        EXPECT_EQ(option.exit, 1) << c.line;
    }
    // One check after the loop is enough, since the runs share my.clc: any stored function of x
    // would leave "(x)=" in it.
    EXPECT_EQ(Read("my.clc").find("(x)="), std::string::npos) << Read("my.clc");
}

}  // namespace
}  // namespace vorbex::console
