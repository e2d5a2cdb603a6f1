// The results list and the command-line history, and the history file that keeps them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "base/filestore.h"
#include "base/lineschange.h"
#include "tables/filestamp.h"

namespace vorbex {

struct HistoryLists {
    std::vector<std::string> results;   // the results list, oldest first
    std::vector<std::string> commands;  // the command-line history, newest first
    int selectedResult = -1;            // the selected results line, -1 for none
    // Why the lists may lack part of the history file they were last loaded
    // from; empty when they hold all of it, or once they were written to it.
    std::string fileProblem;
    // What the history file held when the lists were last loaded from it or
    // written to it, and their text then; see SaveHistoryAtEnd.
    FileStamp fileStamp;
    std::string savedText;
};

// What one operation did to each list, for the views that show them.
struct HistoryChange {
    LinesChange results;
    LinesChange commands;

    // Both lists replaced as a whole, as a load, a clear or a close does.
    static constexpr HistoryChange Replaced() { return {LinesChange::Replaced(), LinesChange::Replaced()}; }
};

// Asked by a save nobody asked for before it replaces a file that another
// program wrote since this session read or wrote it: true to replace it.
using OverwriteQuestion = std::function<bool(const std::string& path)>;

// The rule of every save at exit for a file that another program wrote since:
// true when `mayOverwrite` lets it be replaced; otherwise the status says why it
// was kept, and `refusal` gets that line when there was nobody to ask.
bool MayReplaceChangedFile(const std::string& path, const OverwriteQuestion& mayOverwrite, std::string& refusal);

// The rule of a save at the end of a run for a file whose text changed:
// refused when the file did not load whole (`loadProblem` says why, empty when
// it did) and, unless `mayOverwrite` lets it be replaced, when another program
// wrote it since; else `save`. Returns the line that says why the file was not
// saved, or "" when it was.
std::string SaveChangedFileAtEnd(const std::string& path, const std::string& loadProblem,
                                 const std::function<bool()>& changedOnDisk, const std::function<FileProblem()>& save,
                                 const OverwriteQuestion& mayOverwrite);

inline const std::string kHistoryFile = "hist.clh";

// The texts the callers show when a history command fails, spelled once.
inline constexpr std::string_view kHistorySavingError = kSavingError;               // Save history
inline constexpr std::string_view kHistoryLoadingError = "Loading error!";          // Open history
inline constexpr std::string_view kHistoryStartupError = "Loading history error!";  // start-up load

// Both show "OK" first. The save returns why it failed (as WriteFileAtomically
// says), and a failed save leaves the old file as it was.
// The load returns why it failed: a file that cannot be read leaves both
// lists as they were; otherwise the load goes as ParseHistoryText. It sets
// fileProblem, except for a missing or empty file, which holds nothing to lose,
// and stamps the file and the lists as they then are.
FileProblem SaveHistoryFile(const HistoryLists& lists, const std::string& path = kHistoryFile);
FileProblem LoadHistoryFile(HistoryLists& lists, const std::string& path = kHistoryFile);

// File > Save history: SaveHistoryFile to the history file, after which the
// lists hold all of it, as stamped.
FileProblem SaveHistoryCommand(HistoryLists& lists);

// For a run that does not load the history file: the lists as they are count
// as unchanged, and the file as it is now as the one they were compared with.
void StampHistoryFile(HistoryLists& lists);

// Whether another program wrote the history file since it was stamped.
bool HistoryFileChangedOnDisk(const HistoryLists& lists);

// The save nobody asked for at the end of a run: writes nothing when the lists
// did not change since they were stamped; skipped while fileProblem is set; and
// for a file another program wrote since, only when `mayOverwrite` says so.
// Returns an empty text when it saved, wrote nothing or the question kept the
// file, else a line naming the file and why it was not saved (also when there
// is nobody to ask: `mayOverwrite` empty).
std::string SaveHistoryAtEnd(HistoryLists& lists, const OverwriteQuestion& mayOverwrite = {});

// Empties both lists; what the file held is not touched.
void ClearHistory(HistoryLists& lists);

// The whole file text of both lists: "/L", the results, "//", "/C", the commands,
// "//", each line but the last ended by CR LF; lines are written unchanged.
std::string BuildHistoryText(const HistoryLists& lists);

// The reading half of LoadHistoryFile, on bytes already in memory: clears both
// lists, then reads them from `bytes` (CR bytes ignored, a byte 26 ends the data).
// Returns kNotItsFormat when it failed: no "/L" (both lists empty), or no "/C" after the
// results section (results kept, history empty). A section that runs to the end
// of the data ends there. Never reads outside `bytes`.
FileProblem ParseHistoryText(std::string_view bytes, HistoryLists& lists);

// After a successful calculation: the line goes to the end of the results list,
// the command text to the front of the history, both are trimmed to their
// lengths, and the newest line is selected. Returns what went and what came.
HistoryChange RecordCalculation(HistoryLists& lists, const std::string& commandText, const std::string& line,
                                int commandHistoryLength, int resultsHistoryLength);

}  // namespace vorbex
