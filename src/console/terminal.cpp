#include "console/terminal.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#ifdef VORBEX_LINE_EDITOR
#include <editline/readline.h>
#endif

#include "base/blanks.h"
#include "base/filestore.h"
#include "tables/tables.h"

namespace vorbex::console {

namespace {

constexpr const char* kPrompt = "vorbex> ";
constexpr std::size_t kHistoryBytesCap = 1u << 20;

volatile std::sig_atomic_t interrupted = 0;

// The signal mask while waiting for a key. Elsewhere the signals stay blocked,
// so that one arriving between the check of the flags and the wait is not
// lost: ppoll lets it in only while waiting.
sigset_t waitingMask;

// The key reader, for the line editor and the plain reader alike: an end of
// input once a signal came.
int ReadKey(std::FILE* in) {
    for (;;) {
        if (interrupted || StopSignal()) return EOF;
        pollfd ready{fileno(in), POLLIN, 0};
        const int n = ::ppoll(&ready, 1, nullptr, &waitingMask);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return EOF;
        unsigned char key;
        const ssize_t got = ::read(ready.fd, &key, 1);
        if (got == 1) return key;
        if (got < 0 && errno == EINTR) continue;
        return EOF;
    }
}

#ifdef VORBEX_LINE_EDITOR
constexpr bool kLineEditor = true;

// Tab's candidates for the word being completed, worked out once a Tab: the
// check for a unique name below keeps them for the editor's listing.
std::vector<std::string> offered;
std::string offeredFor;
std::size_t nextOffered = 0;

void WorkOutOffered(const char* word) {
    if (offeredFor == word) return;
    offered = CompletionsOf(word);
    offeredFor = word;
}

char* OfferName(const char* prefix, int state) {
    if (state == 0) {
        WorkOutOffered(prefix);
        nextOffered = 0;
    }
    if (nextOffered == offered.size()) return nullptr;
    std::string_view name = offered[nextOffered++];
    if (name.ends_with('(')) name.remove_suffix(1);
    // The editor frees what it is given.
    return ::strndup(name.data(), name.size());
}

// Tab on a word with one completion: the rest of the name, and a function's
// "(", come as if typed. This editor rings the bell after every completion it
// makes itself, a unique one too, so it makes only those that are not yet
// unique. It queues at most 10 keys; a name's rest and "(" are at most 9.
char** CompleteUniqueName(const char* word, int, int) {
    // A definition typed since the last Tab may have added a name.
    offeredFor.clear();
    WorkOutOffered(word);
    const std::vector<std::string>& names = offered;
    if (names.size() != 1) return nullptr;
    const std::string_view rest = std::string_view(names[0]).substr(std::strlen(word));
    if (rest.size() > static_cast<std::size_t>(kNameLimit)) return nullptr;
    rl_attempted_completion_over = 1;
    for (const char key : rest) ::rl_insert(1, static_cast<unsigned char>(key));
    return nullptr;
}

void SetUpLineEditor(const std::vector<std::string>& history) {
    rl_catch_signals = 0;
    rl_getc_function = ReadKey;
    // Names, not file names; a function's "(" comes with its name.
    rl_attempted_completion_function = CompleteUniqueName;
    rl_completion_entry_function = OfferName;
    rl_basic_word_break_characters = " \t\n+-*/^()=";
    for (const std::string& line : history) ::add_history(line.c_str());
}

bool ReadEditedLine(std::string& typed) {
    char* line = ::readline(kPrompt);
    if (!line) return false;
    typed = line;
    std::free(line);
    return true;
}

void AddEditedLine(const std::string& line) { ::add_history(line.c_str()); }
#else
// A static program cannot load libedit safely: the editor is the other program's.
constexpr bool kLineEditor = false;
void SetUpLineEditor(const std::vector<std::string>&) {}
bool ReadEditedLine(std::string&) { return false; }
void AddEditedLine(const std::string&) {}

// The folder of the running program itself, whatever link started it; empty
// without /proc.
std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length == sizeof path) return "";
    const std::string_view program(path, static_cast<std::size_t>(length));
    return std::string(program.substr(0, program.rfind('/')));
}
#endif

// A line typed without the line editor: the terminal's own editing, Ctrl-C as
// with the editor, and like it the prompt only where standard output is the
// terminal (`shown`).
bool ReadPlainLine(std::string& typed, bool shown) {
    if (shown) {
        std::fputs(kPrompt, stdout);
        std::fflush(stdout);
    }
    typed.clear();
    for (;;) {
        const int key = ReadKey(stdin);
        if (key == '\n') return true;
        if (key == EOF) return !typed.empty() && !interrupted;
        typed.push_back(static_cast<char>(key));
    }
}

// The folder of the history file, made when missing (0700, as the XDG rules ask
// for the state folder and the folders it needs). False when it cannot be
// used: it cannot be made, or it is not a folder of ours.
bool MakeHistoryFolder(const std::string& folder, std::string& why) {
    for (std::size_t slash = 1; slash != std::string::npos;) {
        slash = folder.find('/', slash + 1);
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            why = "cannot make '" + Shown(part) + "': " + std::strerror(errno);
            return false;
        }
    }
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        why.assign(1, '\'').append(Shown(folder)).append("' is not a folder of this user");
        return false;
    }
    return true;
}

std::vector<std::string> ReadHistory(const std::string& path) {
    std::vector<std::string> lines;
    std::string bytes;
    if (ReadWholeFile(path, bytes, kHistoryBytesCap)) return lines;
    for (std::size_t from = 0; from < bytes.size();) {
        std::size_t end = bytes.find('\n', from);
        if (end == std::string::npos) end = bytes.size();
        if (end > from) lines.emplace_back(bytes, from, end - from);
        from = end + 1;
    }
    if (lines.size() > kHistoryLines) lines.erase(lines.begin(), lines.end() - kHistoryLines);
    return lines;
}

// Writes the newest kHistoryLines lines; the file is made private first, and
// the atomic writer keeps that mode. A FIFO or a device in its place is
// refused without waiting for a reader.
FileProblem WriteHistory(const std::string& path, const std::vector<std::string>& lines) {
    std::string bytes;
    const std::size_t first = lines.size() > kHistoryLines ? lines.size() - kHistoryLines : 0;
    for (std::size_t i = first; i < lines.size(); ++i) bytes.append(lines[i]).push_back('\n');
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
    // A FIFO without a reader, or a device that is not there.
    if (fd < 0) return errno == ENXIO ? kNotRegularFile : errno;
    struct stat info {};
    int problem = ::fstat(fd, &info) != 0 ? errno : S_ISREG(info.st_mode) ? 0 : kNotRegularFile;
    if (problem == 0 && ::fchmod(fd, 0600) != 0) problem = errno;
    ::close(fd);
    return problem != 0 ? problem : WriteFileAtomically(path, bytes);
}

// "quit" or "exit" alone on a line, as other terminal calculators take them,
// unless a variable of that name makes it a calculation.
bool EndsTheSession(std::string_view typed) {
    const std::string word(TrimmedBlanks(typed));
    return (word == "quit" || word == "exit") && FindVariable(word.c_str()) < 0;
}

}  // namespace

std::string StartLineEditorProgram(char** argv) {
#ifdef VORBEX_LINE_EDITOR
    // This is the program with the editor: it starts no other, so it cannot loop.
    (void)argv;
    return "";
#else
    constexpr std::string_view kProgram = "vorbex-console-terminal";
    std::vector<std::string> folders;
    // Beside this program in the build, then where an install put it relative to
    // bin (an install under another prefix), then the configured place.
    if (const std::string folder = ProgramFolder(); !folder.empty()) {
        folders.push_back(folder);
        folders.push_back(folder + "/" VORBEX_LIBEXEC_FROM_BIN);
    }
    folders.emplace_back(VORBEX_LIBEXEC_DIR);
    std::string why;
    std::vector<std::string> searched;  // as the message names them: "bin/../libexec" written plainly, each once
    for (const std::string& place : folders) {
        std::string folder = std::filesystem::path(place).lexically_normal().string();
        if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        if (std::find(searched.begin(), searched.end(), folder) != searched.end()) continue;
        searched.push_back(folder);
        const std::string program = folder + "/" + std::string(kProgram);
        ::execv(program.c_str(), argv);
        if (why.empty() && errno != ENOENT && errno != ENOTDIR)
            why = "cannot run '" + Shown(program) + "': " + std::strerror(errno);
    }
    if (!why.empty()) return why;
    why.assign(kProgram).append(" is in none of ");
    for (std::size_t i = 0; i < searched.size(); ++i)
        why.append(i == 0 ? "'" : ", '").append(Shown(searched[i])).push_back('\'');
    return why;
#endif
}

std::string HistoryPath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/vorbex-calculator/history";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/vorbex-calculator/history";
    return "";
}

void DropTypedLine(int) { interrupted = 1; }

int RunTerminal(Calculator& calculator, std::string_view whyNoEditor) {
    // Only the character type, so typed UTF-8 is edited whole; numbers stay in the C locale.
    std::setlocale(LC_CTYPE, "");
    sigset_t sessionSignals;
    sigemptyset(&sessionSignals);
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&sessionSignals, number);
    ::sigprocmask(SIG_BLOCK, &sessionSignals, &waitingMask);
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) sigdelset(&waitingMask, number);

    if (!kLineEditor) calculator.Message("vorbex-console: no line editing: " + std::string(whyNoEditor));

    // History is one of the conveniences: without it the calculator works all the same.
    std::string historyFile = HistoryPath();
    std::vector<std::string> history;
    std::string why;
    if (!historyFile.empty() && !MakeHistoryFolder(historyFile.substr(0, historyFile.rfind('/')), why)) {
        calculator.Message("vorbex-console: no history: " + why);
        historyFile.clear();
    }
    if (!historyFile.empty()) history = ReadHistory(historyFile);

    SetUpLineEditor(history);

    // What only the terminal should show: no prompt, line or hint goes into an output file.
    const bool shown = ::isatty(STDOUT_FILENO);
    if (shown) {
        std::fputs("Type quit or exit, or press Ctrl+D, to leave.\n", stdout);
        std::fflush(stdout);
    }
    std::string typed;
    bool allGood = true;
    bool quit = false;
    long number = 0;
    for (;;) {
        interrupted = 0;
        const bool got = kLineEditor ? ReadEditedLine(typed) : ReadPlainLine(typed, shown);
        if (StopSignal()) break;
        if (interrupted) {
            if (shown) std::fputc('\n', stdout);
            continue;
        }
        if (!got) break;
        if ((quit = EndsTheSession(typed))) break;
        if (!typed.empty() && (history.empty() || history.back() != typed)) {
            history.push_back(typed);
            AddEditedLine(typed);
        }
        allGood &= calculator.Run(typed, kStandardInputName, ++number);
        if (!calculator.Flush()) break;
    }
    // Ctrl+D or a signal leaves the cursor after the prompt: the shell's prompt
    // then starts on a line of its own. After quit, Enter has moved it already.
    if (shown && !quit) {
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    // The data file first: the history is a convenience and must never hold up the save.
    const int status = calculator.Finish(allGood ? kExitOk : kExitFailed);
    if (!historyFile.empty()) {
        if (const FileProblem problem = WriteHistory(historyFile, history))
            calculator.Message("vorbex-console: history not saved: '" + Shown(historyFile) +
                               "': " + FileProblemText(problem));
    }
    return status;
}

}  // namespace vorbex::console
