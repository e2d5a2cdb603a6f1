// The results list and the command-line history, and the history file that keeps them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorbex {

struct HistoryLists {
    std::vector<std::string> results;   // the results list, oldest first
    std::vector<std::string> commands;  // the command-line history, newest first
    int selectedResult = -1;            // the selected results line, -1 for none
};

inline const std::string kHistoryFile = "hist.clh";

// The texts the callers show when a history command fails, spelled once.
inline constexpr std::string_view kHistorySavingError = "Saving error!";            // Save history
inline constexpr std::string_view kHistoryLoadingError = "Loading error!";          // Open history
inline constexpr std::string_view kHistoryStartupError = "Loading history error!";  // start-up load

// Each returns true when it failed, as the callers' messages expect. Both show "OK"
// first. A failed save leaves the old file as it was; a file that cannot be read
// leaves both lists as they were; otherwise the load goes as ParseHistoryText.
bool SaveHistoryFile(const HistoryLists& lists, const std::string& path = kHistoryFile);
bool LoadHistoryFile(HistoryLists& lists, const std::string& path = kHistoryFile);
void ClearHistory(HistoryLists& lists);

// The whole file text of both lists: "/L", the results, "//", "/C", the commands,
// "//", each line but the last ended by CR LF; lines are written unchanged.
std::string BuildHistoryText(const HistoryLists& lists);

// The reading half of LoadHistoryFile, on bytes already in memory: clears both
// lists, then reads them from `bytes` (CR bytes ignored, a byte 26 ends the data).
// Returns true when it failed: no "/L" (both lists empty), or no "/C" after the
// results section (results kept, history empty). A section that runs to the end
// of the data ends there. Never reads outside `bytes`.
bool ParseHistoryText(std::string_view bytes, HistoryLists& lists);

// After a successful calculation: the line goes to the end of the results list,
// the command text to the front of the history, both are trimmed to their
// lengths, and the newest line is selected.
void RecordCalculation(HistoryLists& lists, const std::string& commandText, const std::string& line,
                       int commandHistoryLength, int resultsHistoryLength);

}  // namespace vorbex
