#include "console/console.h"

#include <charconv>
#include <cstring>

#include "engine/state.h"
#include "session/calccommand.h"
#include "session/filecommands.h"
#include "tables/datafile.h"
#include "tables/tables.h"

#ifndef VORBEX_VERSION
#define VORBEX_VERSION "0.0.0"
#endif

namespace vorbex::console {

namespace {

#define VORBEX_SYNOPSIS \
    "usage: vorbex-console [-u rad|deg|grad] [-p DIGITS] [-d FILE [-s]] [-e TEXT]... [--help] [--version]"

constexpr std::string_view kSynopsis = VORBEX_SYNOPSIS;

constexpr std::string_view kUsage = VORBEX_SYNOPSIS
    "\n"
    "Calculates one command line per line of standard input, or the -e texts in order,\n"
    "and prints one results line (or \"error: ...\") for each that is not empty.\n"
    "  -u UNIT     angle unit: rad (default), deg or grad\n"
    "  -p DIGITS   significant digits of results, 6 to 16 (default 16)\n"
    "  -d FILE     load the variables and functions of data file FILE first (a\n"
    "              missing FILE is a new one); a loading problem is reported\n"
    "  -s          with -d: write the variables and functions back to FILE at the\n"
    "              end, unless FILE did not load whole\n"
    "  -e TEXT     calculate TEXT instead of reading standard input; may be repeated\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n"
    "Without -d no data file is read or written. On a terminal Ctrl+C drops the\n"
    "line being typed; SIGINT from a pipe, SIGTERM and SIGHUP stop after the -s save.\n"
    "Exit status: 0 when every line succeeded, 1 when any failed, the output could\n"
    "not be written or the data file could not be loaded whole or saved, 2 for bad\n"
    "arguments; 129 for SIGHUP, 130 for SIGINT and 143 for SIGTERM.\n";

constexpr std::string_view kVersion = "vorbex-console " VORBEX_VERSION "\n";

// Output is gathered and written in blocks of about this size.
constexpr std::size_t kOutBlock = 1 << 16;
constexpr std::size_t kInBlock = 1 << 16;

std::string UsageError(std::string_view what) {
    std::string e = "vorbex-console: ";
    e.append(what).append(" (").append(kSynopsis).append(")");
    return e;
}

bool ParseUnit(std::string_view v, AngleUnit& unit) {
    if (v == "rad")
        unit = kRad;
    else if (v == "deg")
        unit = kDeg;
    else if (v == "grad")
        unit = kGrad;
    else
        return false;
    return true;
}

bool ParseDigits(std::string_view v, int& digits) {
    int n = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size()) return false;
    if (n < kMinDigits || n > kMaxDigits) return false;
    digits = n;
    return true;
}

bool Flush(std::string& out, std::FILE* file) {
    const bool ok = out.empty() || std::fwrite(out.data(), 1, out.size(), file) == out.size();
    out.clear();
    return ok;
}

}  // namespace

ParsedArguments ParseArguments(std::span<const char* const> args) {
    ParsedArguments parsed;
    Options& o = parsed.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help") {
            o.help = true;
            continue;
        }
        if (arg == "--version") {
            o.version = true;
            continue;
        }
        if (arg == "-s") {
            o.saveData = true;
            continue;
        }
        const bool takesValue =
            arg.size() >= 2 && arg[0] == '-' && (arg[1] == 'u' || arg[1] == 'p' || arg[1] == 'e' || arg[1] == 'd');
        if (!takesValue) {
            parsed.error = UsageError(arg.starts_with('-') ? "unknown option '" + std::string(arg) + "'"
                                                           : "unexpected argument '" + std::string(arg) + "'");
            return parsed;
        }
        // Both "-p 6" and "-p6" are accepted, as getopt does.
        const std::string_view option = arg.substr(0, 2);
        std::string_view value;
        if (arg.size() > 2) {
            value = arg.substr(2);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            parsed.error = UsageError("option " + std::string(option) + " needs a value");
            return parsed;
        }
        if (option == "-e") {
            o.texts.emplace_back(value);
        } else if (option == "-d") {
            if (value.empty()) {
                parsed.error = UsageError("-d needs a file name");
                return parsed;
            }
            o.dataFile = value;
        } else if (option == "-u" && !ParseUnit(value, o.angleUnit)) {
            parsed.error = UsageError("-u must be rad, deg or grad, not '" + std::string(value) + "'");
            return parsed;
        } else if (option == "-p" && !ParseDigits(value, o.digits)) {
            parsed.error = UsageError("-p must be a number from 6 to 16, not '" + std::string(value) + "'");
            return parsed;
        }
    }
    if (o.saveData && o.dataFile.empty()) parsed.error = UsageError("-s needs -d FILE");
    return parsed;
}

std::string_view UsageText() { return kUsage; }

std::string_view VersionText() { return kVersion; }

Session::Session(const Options& options, std::FILE* messages)
    : mainStatus(report.mainStatus, &status), messages(messages), saveData(options.saveData), digits(options.digits) {
    engine.currentAngleUnit = options.angleUnit;
    status.last.reserve(128);
    line.reserve(256);
    // Only the file named with -d is ever read.
    ResetTables();
    if (!options.dataFile.empty()) {
        CurrentDataFile = options.dataFile;
        // A missing file is a new one; any other problem fails the run, and -s
        // then leaves the file alone.
        const DataLoadResult load = LoadDataFile();
        if (!LoadedWhole(load)) {
            std::fprintf(messages, "vorbex-console: cannot load '%s': %s\n", options.dataFile.c_str(),
                         DataLoadText(load).c_str());
            loadFailed = true;
        }
        status.last.clear();
    }
}

Session::~Session() = default;

bool Session::Run(std::string_view text, std::string& out) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    if (text.empty()) return true;
    status.last.clear();
    const CommandResult result = RunCalculation(text, digits, line);
    if (result.status == CommandStatus::Done) {
        out.append(line).push_back('\n');
        return true;
    }
    out.append("error: ");
    // A failure that never reached the status line still gets its message.
    if (status.last.empty())
        out.append(MessageOf(result.error).View());
    else
        out.append(status.last);
    out.push_back('\n');
    return false;
}

int Session::Finish(int exitStatus) {
    if (loadFailed) exitStatus = kExitFailed;
    if (!saveData) return exitStatus;
    const std::string unsaved = SaveDataFileAtEnd();
    if (unsaved.empty()) return exitStatus;
    std::fprintf(messages, "vorbex-console: %s\n", unsaved.c_str());
    return kExitFailed;
}

namespace {

volatile std::sig_atomic_t stopSignal = 0;

bool Stopped() { return stopSignal != 0; }

}  // namespace

void RequestStop(int signal) { stopSignal = signal; }

int StopSignal() { return stopSignal; }

int RunStream(std::FILE* in, std::FILE* out, Session& session) {
    std::string pending;  // a line cut by the end of a block
    std::string output;
    output.reserve(kOutBlock + 512);
    char block[kInBlock];
    bool allGood = true;
    bool writeOk = true;
    std::size_t n;
    while (!Stopped() && (n = std::fread(block, 1, sizeof block, in)) > 0) {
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
            allGood &= session.Run(text, output);
            pending.clear();
            p = nl + 1;
            if (output.size() >= kOutBlock) writeOk &= Flush(output, out);
        }
        if (!Stopped()) pending.append(p, end);
    }
    // A stop drops the line it cut short; what was calculated is still written.
    if (!pending.empty() && !Stopped()) allGood &= session.Run(pending, output);
    writeOk &= Flush(output, out);
    writeOk &= std::fflush(out) == 0;
    return allGood && writeOk && !std::ferror(in) ? kExitOk : kExitFailed;
}

int RunTexts(const std::vector<std::string>& texts, std::FILE* out, Session& session) {
    std::string output;
    bool allGood = true;
    for (const std::string& text : texts) {
        if (Stopped()) break;
        allGood &= session.Run(text, output);
    }
    bool writeOk = Flush(output, out);
    writeOk &= std::fflush(out) == 0;
    return allGood && writeOk ? kExitOk : kExitFailed;
}

}  // namespace vorbex::console
