#include "console/console.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>

#include "base/blanks.h"
#include "engine/engine.h"
#include "session/calccommand.h"
#include "session/filecommands.h"
#include "session/functiondefinition.h"
#include "tables/datafile.h"
#include "tables/tables.h"

#ifndef VORBEX_VERSION
// Has to be a string literal, because kVersion joins it to its neighbours at compile time.
#define VORBEX_VERSION "0.0.0"
#endif

namespace vorbex::console {

namespace {

constexpr std::string_view kSynopsis =
    "usage: vorbex-console [-t] [-u rad|deg|grad] [-p DIGITS] [-d FILE [-s]] [-f DEFINITION]... [-e TEXT]... "
    "[FILE]... [--help] [--version]";

constexpr std::string_view kUsage =
    "usage: vorbex-console [-t] [-u rad|deg|grad] [-p DIGITS] [-d FILE [-s]]\n"
    "         [-f DEFINITION]... [-e TEXT]... [FILE]... [--help] [--version]\n"
    "       vorbex-console [-u UNIT] [-p DIGITS] [-d FILE [-s]] [-f DEFINITION]...\n"
    "         ACTION [-v] [-o FILE] [--size WxH] [--y LO HI]\n"
    "Calculates the -e texts in order, then the lines of each FILE in turn (\"-\" is\n"
    "standard input), or else one command line per line of standard input, and\n"
    "prints one results line (or \"error: ...\") for each that is not empty. A line\n"
    "whose first non-blank character is # is a comment. A line NAME(x)=FORMULA\n"
    "defines or replaces a user function and prints nothing.\n"
    "  -t, --terse          print only the value of each line; errors go to\n"
    "                       standard error as \"FILE:LINE: error: ...\"\n"
    "  -u, --unit UNIT      angle unit: rad (default), deg or grad, in any case\n"
    "  -p, --digits DIGITS  significant digits of results, 6 to 16 (default 16)\n"
    "  -d, --data FILE      load the variables and functions of data file FILE\n"
    "                       first (a missing FILE is a new one); a loading problem\n"
    "                       is reported\n"
    "  -s, --save           with -d: write the variables and functions back to FILE\n"
    "                       at the end, unless FILE did not load whole\n"
    "  -f, --function DEFINITION  define or replace the user function of\n"
    "                       DEFINITION, NAME(x)=FORMULA; may be repeated\n"
    "  -e, --expr TEXT      calculate TEXT; may be repeated\n"
    "  -v, --verbose        with --integral: also the error estimate and the\n"
    "                       number of evaluations\n"
    "  -o, --output FILE    with --plot: the plot into FILE, an SVG picture when\n"
    "                       FILE ends in .svg, else the points\n"
    "  -h, --help           show this help and exit\n"
    "  -V, --version        show the version and exit\n"
    "  --                   ends the options: every argument after it is a FILE\n"
    "An ACTION is one of these, instead of -e texts and FILEs. F is a function's\n"
    "name or a formula of x; A, B, STEP, LO and HI are expressions such as pi/2.\n"
    "  --table F A B STEP   lines \"x<TAB>f(x)\" for x from A to B by STEP\n"
    "  --roots F A B        the zeros of F in [A, B], one a line, ascending\n"
    "  --extrema F A B      lines \"min<TAB>x<TAB>f(x)\" or \"max<TAB>x<TAB>f(x)\"\n"
    "  --integral F A B     the integral of F from A to B; A and B may be inf, -inf\n"
    "  --plot F A B         F over [A, B]: a drawing at a terminal, else lines\n"
    "                       \"x<TAB>y\" with a blank line between pieces\n"
    "    --size WxH         the plot's size: pixels of an SVG (default 800x500),\n"
    "                       characters at a terminal (default its width)\n"
    "    --y LO HI          the plot's y range (default: chosen from the values)\n"
    "Examples: vorbex-console --table 'x^2' 0 1 0.25\n"
    "          vorbex-console -f 'f(x)=x^3-2*x-5' --roots f 0 3\n"
    "          vorbex-console --extrema 'x^3-3*x' -2 2\n"
    "          vorbex-console -v --integral '1/sqrt(x)' 0 1\n"
    "          vorbex-console --plot tan -pi pi -o tan.svg\n"
    "Without -d no data file is read or written. On a terminal Tab completes names,\n"
    "the lines typed are kept in $XDG_STATE_HOME/vorbex-calculator/history, Ctrl+C\n"
    "drops the line being typed, and Ctrl+D or a line \"quit\" or \"exit\" ends the\n"
    "session. SIGINT from a pipe, SIGTERM, SIGHUP and output that cannot be written\n"
    "(a closed pipe, a full disk) stop after the -s save.\n"
    "Exit status: 0 when every line succeeded, 1 when any failed, a FILE could not\n"
    "be read, the output could not be written, the data file could not be loaded\n"
    "whole or saved, a -f definition failed or an action found nothing to trust,\n"
    "2 for bad arguments; 129 for SIGHUP, 130 for SIGINT and 143 for SIGTERM.\n";

constexpr std::string_view kVersion = "vorbex-console " VORBEX_VERSION "\n";

// Output is gathered and written in blocks of about this size.
constexpr std::size_t kOutBlock = 1 << 16;
// RunStream keeps a block of this size on the stack.
constexpr std::size_t kInBlock = 1 << 16;

// `what` goes in unchanged, so callers pass anything the user typed through Shown first.
std::string UsageError(std::string_view what) {
    std::string e = "vorbex-console: ";
    e.append(what).append(" (").append(kSynopsis).append(")");
    return e;
}

// The unit in any case, so the window's "Deg" is taken as well as "deg".
bool ParseUnit(std::string_view v, AngleUnit& unit) {
    const auto is = [v](std::string_view name) {
        return v.size() == name.size() && std::equal(v.begin(), v.end(), name.begin(), [](char a, char b) {
                   return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b;
               });
    };
    if (is("rad"))
        unit = kRad;
    else if (is("deg"))
        unit = kDeg;
    else if (is("grad"))
        unit = kGrad;
    else
        return false;
    return true;
}

bool ParseDigits(std::string_view v, int& digits) {
    int n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // from_chars stops at the first character that is not part of the number: "12x" gives 12 with
    // `end` at the x, and only the comparison with the end of the text rejects it.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size()) return false;
    if (n < kMinDigits || n > kMaxDigits) return false;
    digits = n;
    return true;
}

// The words that take the next few as theirs; --y is no action.
struct ActionWord {
    std::string_view word;
    Tool tool;
    std::size_t count;
    std::string_view needs;
};

constexpr ActionWord kActionWords[] = {
    {"--table", Tool::kTable, 4, "F A B STEP"}, {"--roots", Tool::kRoots, 3, "F A B"},
    {"--extrema", Tool::kExtrema, 3, "F A B"},  {"--integral", Tool::kIntegral, 3, "F A B"},
    {"--plot", Tool::kPlot, 3, "F A B"},        {"--y", Tool::kNone, 2, "LO HI"},
};

const ActionWord* FindActionWord(std::string_view word) {
    for (const ActionWord& action : kActionWords) {
        if (action.word == word) return &action;
    }
    return nullptr;
}

// The options getopt_long reads. The leading ':' reports a missing value
// apart from an unknown option; a letter with ':' after it takes a value.
constexpr const char* kShortOptions = ":tu:p:d:se:f:o:vhV";
constexpr option kLongOptions[] = {
    {"terse", no_argument, nullptr, 't'},
    {"unit", required_argument, nullptr, 'u'},
    {"digits", required_argument, nullptr, 'p'},
    {"data", required_argument, nullptr, 'd'},
    {"save", no_argument, nullptr, 's'},
    {"expr", required_argument, nullptr, 'e'},
    {"function", required_argument, nullptr, 'f'},
    {"output", required_argument, nullptr, 'o'},
    {"size", required_argument, nullptr, 'S'},
    {"verbose", no_argument, nullptr, 'v'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// Whether `word` is an option whose value is the next word, as getopt_long
// reads it: "-e", "-te", "--expr" or a beginning of it such as "--ex" (not
// "-eTEXT" or "--expr=TEXT").
bool TakesNextWord(std::string_view word) {
    if (word.starts_with("--")) {
        const std::string_view name = word.substr(2);
        if (name.empty() || name.find('=') != std::string_view::npos) return false;
        for (const option& o : kLongOptions) {
            if (o.name && o.has_arg == required_argument && std::string_view(o.name).starts_with(name)) return true;
        }
        return false;
    }
    if (word.size() < 2 || word[0] != '-') return false;
    const std::string_view letters = kShortOptions;
    for (std::size_t i = 1; i < word.size(); ++i) {
        const std::size_t at = letters.find(word[i], 1);
        if (at == std::string_view::npos) return false;
        if (at + 1 < letters.size() && letters[at + 1] == ':') return i + 1 == word.size();
    }
    return false;
}

// A long option as written, without its "=value".
std::string LongOptionWord(std::string_view word) { return std::string(word.substr(0, word.find('='))); }

// The length of the valid UTF-8 character that `s` starts with, or 0.
std::size_t CharacterLength(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // The first byte is read without a size check, so `s` must not be empty.
    const unsigned char c = byte(0);
    if (c < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range, narrower after E0, ED, F0, F4
    // C0 and C1 could only start overlong forms of ASCII, so they fall to the last branch, along
    // with stray continuation bytes and F5 to FF.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        // E0 80 to E0 9F would be overlong forms of characters that fit in two bytes.
        if (c == 0xE0) low = 0xA0;
        // ED A0 to ED BF would encode the surrogates D800 to DFFF, which are not characters.
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        // F4 90 and above would lie beyond 10FFFF, the last code point.
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The size test comes first: it keeps byte(1), and the loop below, inside `s` when the text
    // ends in the middle of a character.
    if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// An action and --y take the words after them, which may start with "-"
// ("-1e3"), so they are taken out into `tool` before getopt_long sees the
// rest. The rest is returned with the program's name first: getopt_long
// reorders its argv, so it gets this copy. `error` tells of an action short
// of its words or a second action.
std::vector<std::string> TakeOutActions(std::span<const char* const> args, ToolRequest& tool, std::string& error) {
    std::vector<std::string> words{"vorbex-console"};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view word = args[i];
        if (word == "--") {
            words.insert(words.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        const ActionWord* action = FindActionWord(word);
        if (!action) {
            words.emplace_back(word);
            // An option's value in the next word is its own, "-e --roots" too.
            if (TakesNextWord(word) && i + 1 < args.size()) words.emplace_back(args[++i]);
            continue;
        }
        if (args.size() - i - 1 < action->count) {
            error = UsageError(std::string(word) + " needs " + std::string(action->needs));
            return words;
        }
        std::vector<std::string> taken(args.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                       args.begin() + static_cast<std::ptrdiff_t>(i + 1 + action->count));
        i += action->count;
        if (action->tool == Tool::kNone) {
            tool.yRange = std::move(taken);
            continue;
        }
        if (tool.tool != Tool::kNone) {
            error = UsageError("one action at a time, not " + tool.word + " and " + std::string(word));
            return words;
        }
        tool.tool = action->tool;
        tool.word = word;
        tool.args = std::move(taken);
    }
    return words;
}

// Puts the option getopt_long read (c, with its value) into `o`; a usage
// error where its value is wrong, or where getopt_long refused `word`, the
// word it read last.
std::string TakeOption(int c, std::string_view value, std::string_view word, Options& o) {
    switch (c) {
        case 't': o.terse = true; break;
        case 's': o.saveData = true; break;
        case 'h': o.help = true; break;
        case 'V': o.version = true; break;
        case 'e': o.texts.emplace_back(value); break;
        case 'f': o.functions.emplace_back(value); break;
        case 'o': o.tool.output = value; break;
        case 'S': o.tool.size = value; break;
        case 'v': o.tool.verbose = true; break;
        case 'd':
            if (value.empty()) return UsageError("-d needs a file name");
            o.dataFile = value;
            break;
        case 'u':
            if (!ParseUnit(value, o.angleUnit))
                return UsageError("-u must be rad, deg or grad, not '" + Shown(value) + "'");
            break;
        case 'p':
            if (!ParseDigits(value, o.digits))
                return UsageError("-p must be a number from 6 to 16, not '" + Shown(value) + "'");
            break;
        case ':': {
            // A missing value always ends its word, so getopt has moved past it.
            const std::string option =
                word.starts_with("--") ? LongOptionWord(word) : std::string{'-', static_cast<char>(optopt)};
            return UsageError("option " + Shown(option) + " needs a value");
        }
        default:
            // optopt is 0 for an unknown or ambiguous long option, and an
            // option without a value fails only in its long form with "=".
            if (optopt == 0) return UsageError("unknown or ambiguous option '" + Shown(LongOptionWord(word)) + "'");
            if (std::strchr("tsvhV", optopt))
                return UsageError("option " + Shown(LongOptionWord(word)) + " takes no value");
            return UsageError("unknown option '" + Shown(std::string{'-', static_cast<char>(optopt)}) + "'");
    }
    return {};
}

}  // namespace

ParsedArguments ParseArguments(std::span<const char* const> args) {
    ParsedArguments parsed;
    Options& o = parsed.options;
    std::vector<std::string> words = TakeOutActions(args, o.tool, parsed.error);
    if (!parsed.error.empty()) return parsed;
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    // Options may follow a FILE, as with other GNU tools; "--" ends them.
    // optind 0 starts getopt afresh on each call.
    optind = 0;
    opterr = 0;
    int c;
    while ((c = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr)) != -1) {
        const std::string_view value = optarg ? optarg : "";
        const std::string_view lastWord = argv[static_cast<std::size_t>(optind) - 1];
        parsed.error = TakeOption(c, value, lastWord, o);
        if (!parsed.error.empty()) return parsed;
    }
    for (int i = optind; i < argc; ++i) o.files.emplace_back(argv[static_cast<std::size_t>(i)]);
    if (o.saveData && o.dataFile.empty()) parsed.error = UsageError("-s needs -d FILE");
    if (o.tool.tool != Tool::kNone && (!o.texts.empty() || !o.files.empty()))
        parsed.error = UsageError(o.tool.word + " takes no -e TEXT or FILE");
    if (o.tool.tool != Tool::kPlot && (!o.tool.size.empty() || !o.tool.yRange.empty() || !o.tool.output.empty()))
        parsed.error = UsageError("--size, --y and -o go with --plot");
    return parsed;
}

std::string_view UsageText() { return kUsage; }

std::string_view VersionText() { return kVersion; }

// Appends `text` with its valid UTF-8 unchanged and every other byte as \x and two hex digits.
// What `out` already holds stays.
void AppendShown(std::string& out, std::string_view text) {
    // Almost every text is ASCII and goes out in one piece; it is checked eight bytes at a time.
    std::size_t i = 0;
    // memcpy allows a read from any address, and the mask finds a byte from 0x80 up in either byte
    // order. The byte loop after this one then finds the exact place and covers a tail of fewer
    // than eight bytes.
    for (std::uint64_t word; i + sizeof word <= text.size(); i += sizeof word) {
        std::memcpy(&word, text.data() + i, sizeof word);
        if (word & 0x8080808080808080u) break;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    out.append(text.data(), i);
    while (i < text.size()) {
        const std::size_t length = CharacterLength(text.substr(i));
        if (length) {
            out.append(text.data() + i, length);
            i += length;
            continue;
        }
        static constexpr char kHex[] = "0123456789ABCDEF";
        // Only one byte is given up, so that a good character right after it is still found: E2 82
        // 41 comes out as \xE2\x82A.
        const unsigned char c = static_cast<unsigned char>(text[i++]);
        const char escape[4] = {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
        out.append(escape, sizeof escape);
    }
}

std::string Shown(std::string_view text) {
    std::string shown;
    AppendShown(shown, text);
    return shown;
}

Calculator::Calculator(const Options& options, std::FILE* outStream, std::FILE* messageStream)
    : mainStatus(report.mainStatus, &status),
      out(outStream),
      messages(messageStream),
      saveData(options.saveData),
      terse(options.terse),
      digits(options.digits) {
    SetAngleUnit(options.angleUnit);
    status.last.reserve(128);
    line.reserve(256);
    output.reserve(kOutBlock + 1024);
    message.reserve(256);
    // Only the file named with -d is ever read.
    ResetTables();
    if (!options.dataFile.empty()) {
        CurrentDataFile = options.dataFile;
        // A missing file is a new one; any other problem fails the run, and -s
        // then leaves the file alone.
        if (const DataLoadResult load = LoadDataFile()) {
            Message("vorbex-console: cannot load '" + Shown(options.dataFile) + "': " + DataLoadText(load));
            loadFailed = true;
        }
        status.last.clear();
    }
}

Calculator::~Calculator() = default;

bool Calculator::Run(std::string_view text, std::string_view source, long number) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.empty()) return true;
    // Most lines start with their first word: a loop is cheaper than a search.
    std::size_t firstWord = 0;
    while (firstWord < text.size() && IsBlank(text[firstWord])) ++firstWord;
    if (firstWord < text.size() && text[firstWord] == '#') return true;
    status.last.clear();
    const CommandResult result = RunCalculation(text, digits, line);
    if (result.status == CommandStatus::Done) {
        // A calculated text is ASCII, since the scanner refuses every other
        // byte, and so is a value: the line goes out as it is.
        output.append(std::string_view(line).substr(terse ? result.valueStart : 0));
        output.push_back('\n');
        if (output.size() >= kOutBlock) Flush();
        return true;
    }
    // A definition never calculates (its target is no name), so it is looked
    // for only among the failures, which keeps it off the common line's way.
    if (const auto definition = ReadFunctionDefinition(text)) {
        const std::string fault = DefineFunction(*definition);
        return fault.empty() || Failed(fault, source, number);
    }
    // A failure that never reached the status line still gets its message.
    return Failed(status.last.empty() ? MessageOf(result.error).View() : std::string_view(status.last), source, number);
}

bool Calculator::Failed(std::string_view why, std::string_view source, long number) {
    if (!terse) {
        output.append("error: ");
        AppendShown(output, why);
        output.push_back('\n');
        if (output.size() >= kOutBlock) Flush();
        return false;
    }
    char digitsOf[24];
    const auto end = std::to_chars(digitsOf, digitsOf + sizeof digitsOf, number).ptr;
    message.clear();
    AppendShown(message, source);
    message.push_back(':');
    message.append(digitsOf, end);
    message.append(": error: ");
    AppendShown(message, why);
    Message(message);
    return false;
}

bool Calculator::Define(std::string_view text) {
    const auto definition = ReadFunctionDefinition(text);
    const std::string fault = definition ? DefineFunction(*definition) : "not of the form NAME(x)=FORMULA";
    if (fault.empty()) return true;
    Message("vorbex-console: -f '" + Shown(text) + "': " + Shown(fault));
    return false;
}

void Calculator::Write(std::string_view text) {
    output.append(text);
    if (output.size() >= kOutBlock) Flush();
}

bool Calculator::Flush() {
    // After a failure nothing more is written, so no later line lands out of order.
    if (writeFailed) {
        output.clear();
        return false;
    }
    int problem = 0;
    if (!output.empty() && std::fwrite(output.data(), 1, output.size(), out) != output.size()) problem = errno;
    output.clear();
    if (std::fflush(out) != 0 && problem == 0) problem = errno;
    if (std::ferror(out) && problem == 0) problem = EIO;
    if (problem == 0) return true;
    writeFailed = true;
    Message(std::string("vorbex-console: cannot write to standard output: ") + std::strerror(problem));
    return false;
}

void Calculator::Message(std::string_view text) {
    // What came before it goes first, so that a terminal shows both in order.
    Flush();
    std::fwrite(text.data(), 1, text.size(), messages);
    std::fputc('\n', messages);
    std::fflush(messages);
}

int Calculator::Finish(int exitStatus) {
    if (!Flush()) exitStatus = kExitFailed;
    if (loadFailed) exitStatus = kExitFailed;
    if (!saveData) return exitStatus;
    const std::string unsaved = SaveDataFileAtEnd();
    if (unsaved.empty()) return exitStatus;
    Message("vorbex-console: " + Shown(unsaved));
    return kExitFailed;
}

namespace {

// A type that a signal handler may set while the loops read it; 0 means no stop.
volatile std::sig_atomic_t stopSignal = 0;

// A signal, or output that cannot be written: nobody would see the next results.
bool Stopped(const Calculator& calculator) { return stopSignal != 0 || calculator.OutputFailed(); }

// RunStream, with why the input could not be read (an errno value) in `readError`, else 0.
int ReadStream(std::FILE* in, Calculator& calculator, std::string_view source, int& readError) {
    std::string pending;  // a line cut by the end of a block
    pending.reserve(256);
    char block[kInBlock];
    bool allGood = true;
    long number = 0;
    readError = 0;
    while (!Stopped(calculator)) {
        const std::size_t n = std::fread(block, 1, sizeof block, in);
        // Taken at once: the lines below may change errno.
        if (std::ferror(in)) readError = errno != 0 ? errno : EIO;
        const char* p = block;
        const char* const end = block + n;
        // Lines that arrived whole before a stop are still calculated.
        while (p < end) {
            const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
            if (!found) break;
            const char* nl = static_cast<const char*>(found);
            std::string_view text(p, static_cast<std::size_t>(nl - p));
            if (!pending.empty()) {
                pending.append(text);
                text = pending;
            }
            allGood &= calculator.Run(text, source, ++number);
            pending.clear();
            p = nl + 1;
        }
        if (!Stopped(calculator)) pending.append(p, end);
        if (n < sizeof block && (readError != 0 || std::feof(in))) break;
    }
    // A read that a stop's signal broke off is the stop, not a failure of the input.
    if (readError == EINTR && stopSignal != 0) readError = 0;
    // A stop drops the line it cut short; what was calculated is still written.
    if (!pending.empty() && !Stopped(calculator)) allGood &= calculator.Run(pending, source, ++number);
    const bool writeOk = calculator.Flush();
    return allGood && writeOk && readError == 0 ? kExitOk : kExitFailed;
}

}  // namespace

// Does nothing but store the number, which keeps it fit for a signal handler. A later signal
// replaces an earlier one.
void RequestStop(int signal) { stopSignal = signal; }

int StopSignal() { return stopSignal; }

int RunStream(std::FILE* in, Calculator& calculator, std::string_view source) {
    int readError;
    return ReadStream(in, calculator, source, readError);
}

int RunTexts(const std::vector<std::string>& texts, Calculator& calculator) {
    bool allGood = true;
    long number = 0;
    for (const std::string& text : texts) {
        if (Stopped(calculator)) break;
        allGood &= calculator.Run(text, "-e", ++number);
    }
    const bool writeOk = calculator.Flush();
    return allGood && writeOk ? kExitOk : kExitFailed;
}

int RunFiles(const std::vector<std::string>& files, Calculator& calculator) {
    int status = kExitOk;
    for (const std::string& name : files) {
        if (Stopped(calculator)) break;
        if (name == "-") {
            if (RunStream(stdin, calculator) != kExitOk) status = kExitFailed;
            continue;
        }
        std::FILE* file = std::fopen(name.c_str(), "r");
        if (!file) {
            calculator.Message("vorbex-console: cannot open '" + Shown(name) + "': " + std::strerror(errno));
            status = kExitFailed;
            continue;
        }
        int readError;
        if (ReadStream(file, calculator, name, readError) != kExitOk) status = kExitFailed;
        // A folder opens but cannot be read.
        if (readError != 0)
            calculator.Message("vorbex-console: cannot read '" + Shown(name) + "': " + std::strerror(readError));
        std::fclose(file);
    }
    return status;
}

// Gives the names that start with `prefix`, sorted and without duplicates; an empty prefix gives
// them all. Functions get a "(", so a function f and a variable f remain two entries, "f(" and
// "f".
std::vector<std::string> CompletionsOf(std::string_view prefix) {
    std::vector<std::string> names;
    const auto offer = [&](std::string_view name, bool call) {
        if (!name.starts_with(prefix)) return;
        names.emplace_back(name);
        if (call) names.back().push_back('(');
    };
    for (const BuiltinName& builtin : kBuiltinNames) offer(builtin.name, true);
    // strnlen stops at kNameSize, so a name that fills its field without a closing zero is not
    // read past the end.
    for (std::int32_t i = 0; i < FunctionCount(); ++i)
        offer({FunctionName(i), strnlen(FunctionName(i), kNameSize)}, true);
    for (std::int32_t i = 0; i < VariableCount(); ++i)
        offer({VariableName(i), strnlen(VariableName(i), kNameSize)}, false);
    // unique drops only equal neighbours, so the sort has to come first.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace vorbex::console
