// The console calculator: arguments, and command lines from texts, files or a
// stream to results lines.
#pragma once

#include <csignal>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "engine/builtins.h"

namespace vorbex::console {

enum ExitStatus : int { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

constexpr int kMinDigits = 6;
constexpr int kMaxDigits = 16;

// How standard input is named in the messages of -t.
constexpr std::string_view kStandardInputName = "<stdin>";

// The function tools, one a run.
enum class Tool { kNone, kTable, kRoots, kExtrema, kIntegral, kPlot };

struct ToolRequest {
    Tool tool = Tool::kNone;
    std::string word;                 // the action as written, "--roots"
    std::vector<std::string> args;    // F, A, B and for --table STEP
    std::string size;                 // --size WxH, empty when not given
    std::vector<std::string> yRange;  // --y LO HI, empty when not given
    std::string output;               // -o FILE, empty for standard output
    bool verbose = false;             // -v
};

struct Options {
    AngleUnit angleUnit = kRad;
    int digits = kMaxDigits;
    std::vector<std::string> texts;      // the -e texts, in order
    std::vector<std::string> files;      // the FILE arguments, in order; "-" is standard input
    std::vector<std::string> functions;  // the -f definitions, NAME(x)=FORMULA, in order
    ToolRequest tool;
    std::string dataFile;   // -d: loaded at start; empty for none
    bool saveData = false;  // -s: the tables go back to dataFile at the end
    bool terse = false;     // -t: values alone; errors to the messages stream
    bool help = false;
    bool version = false;
};

struct ParsedArguments {
    Options options;
    std::string error;  // one line, empty when the arguments are good
};

// Reads the arguments after the program name with getopt_long; may be called
// any number of times.
ParsedArguments ParseArguments(std::span<const char* const> args);

std::string_view UsageText();
std::string_view VersionText();

// Appends `text` with every byte that is not part of valid UTF-8 written as
// "\xNN", so a message never sends a terminal a broken character.
void AppendShown(std::string& out, std::string_view text);
std::string Shown(std::string_view text);

// Keeps the last status text without allocating once its buffer has grown.
class StatusRecorder : public StatusLine {
public:
    // Not assign(), whose checks for an overlapping text cost more than the copy.
    void SetText(std::string_view text) override {
        last.clear();
        last.append(text);
    }
    std::string last;
};

// One run of the calculator: the engine's status line, angle unit and tables,
// set up once; with -d the data file is loaded as start-up loads it, and what
// the load reports goes to `messages` as one line. The results go to `out`
// through one buffer. Not reentrant, like the engine it drives.
class Calculator {
public:
    explicit Calculator(const Options& options, std::FILE* out = stdout, std::FILE* messages = stderr);
    ~Calculator();
    Calculator(const Calculator&) = delete;
    Calculator& operator=(const Calculator&) = delete;

    // Calculates one command line (a trailing CR is dropped), line `number` of
    // `source`, and buffers its output line. An empty line or a comment (first
    // non-blank character '#') gives nothing. Without -t an error is the line
    // "error: MESSAGE"; with -t a result is its value alone and an error goes
    // to `messages` as "SOURCE:NUMBER: error: MESSAGE". False when it failed.
    bool Run(std::string_view text, std::string_view source = kStandardInputName, long number = 0);

    // Writes what is buffered. False once any write of the run failed; the
    // first failure is said on the messages stream, and nothing more is
    // written to `out` after it.
    bool Flush();

    // Whether a write to `out` failed: the runs below then stop as at a signal.
    bool OutputFailed() const { return writeFailed; }

    // A line for the messages stream, after what is buffered for `out`.
    void Message(std::string_view text);

    // Defines or replaces a user function from "NAME(x)=FORMULA", as a line of
    // the input does; a fault is said on the messages stream as
    // "vorbex-console: -f 'TEXT': MESSAGE". False when it failed.
    bool Define(std::string_view definition);

    // Buffers text for `out`, written in blocks.
    void Write(std::string_view text);

    int Digits() const { return digits; }
    bool Terse() const { return terse; }

    // Ends the run with the exit status of its lines, or kExitFailed when the
    // data file did not load whole or the output could not be written. With -s
    // the tables are saved unless the load failed; a save left undone prints
    // the file and why, and gives kExitFailed.
    int Finish(int exitStatus);

private:
    // The error of a line: its "error: MESSAGE" line, or with -t the message.
    bool Failed(std::string_view why, std::string_view source, long number);

    StatusRecorder status;
    StatusRedirect mainStatus;
    std::FILE* out;
    std::FILE* messages;
    bool saveData;
    bool terse;
    bool loadFailed = false;
    bool writeFailed = false;
    int digits;
    std::string line;
    std::string output;
    std::string message;
};

// A stop asked for by a signal (safe to call in a handler): the runs below end
// before their next line, and StopSignal() then gives its number, else 0.
void RequestStop(int signal);
int StopSignal();

// Calculates every line of `in`, named `source` in messages, until its end, a
// stop or a failed write of the output. Returns kExitOk when every line
// succeeded, else kExitFailed.
int RunStream(std::FILE* in, Calculator& calculator, std::string_view source = kStandardInputName);

// The same for the -e texts, numbered from 1 in messages.
int RunTexts(const std::vector<std::string>& texts, Calculator& calculator);

// The same for the FILE arguments in turn; one that cannot be opened is named
// on the messages stream and fails the run, and the next one is read.
int RunFiles(const std::vector<std::string>& files, Calculator& calculator);

// The names Tab offers for `prefix`: built-in functions and user functions
// with their "(", and variables; sorted, each once.
std::vector<std::string> CompletionsOf(std::string_view prefix);

}  // namespace vorbex::console
