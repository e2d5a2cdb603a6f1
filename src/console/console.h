// The console calculator: arguments, and command lines from a stream to results lines.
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

struct Options {
    AngleUnit angleUnit = kRad;
    int digits = kMaxDigits;
    std::vector<std::string> texts;  // the -e texts, in order
    std::string dataFile;            // -d: loaded at start; empty for none
    bool saveData = false;           // -s: the tables go back to dataFile at the end
    bool help = false;
    bool version = false;
};

struct ParsedArguments {
    Options options;
    std::string error;  // one line, empty when the arguments are good
};

// Reads the arguments after the program name.
ParsedArguments ParseArguments(std::span<const char* const> args);

std::string_view UsageText();
std::string_view VersionText();

// Keeps the last status text without allocating once its buffer has grown.
class StatusRecorder : public StatusLine {
public:
    void SetText(std::string_view text) override { last.assign(text); }
    std::string last;
};

// One run of the calculator: the engine's status line, angle unit and tables,
// set up once; with -d the data file is loaded as start-up loads it, and what
// the load reports goes to `messages` as one line. Not reentrant, like the
// engine it drives.
class Session {
public:
    explicit Session(const Options& options, std::FILE* messages = stderr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Calculates one command line (a trailing CR is dropped) and appends its
    // output line with "\n" to `out`; an empty line appends nothing.
    // Returns false when the calculation failed.
    bool Run(std::string_view text, std::string& out);

    // Ends the run with the exit status of its lines, or kExitFailed when the
    // data file did not load whole. With -s the tables are saved unless the
    // load failed; a save left undone prints the file and why, and gives kExitFailed.
    int Finish(int exitStatus);

private:
    StatusRecorder status;
    StatusRedirect mainStatus;
    std::FILE* messages;
    bool saveData;
    bool loadFailed = false;
    int digits;
    std::string line;
};

// A stop asked for by a signal (safe to call in a handler): the runs below end
// before their next line, and StopSignal() then gives its number, else 0.
void RequestStop(int signal);
int StopSignal();

// Calculates every line of `in`, writing the output lines to `out` in large
// blocks. Returns kExitOk when every line succeeded, else kExitFailed.
int RunStream(std::FILE* in, std::FILE* out, Session& session);

// The same for the -e texts.
int RunTexts(const std::vector<std::string>& texts, std::FILE* out, Session& session);

}  // namespace vorbex::console
