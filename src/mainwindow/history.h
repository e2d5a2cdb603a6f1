// The results list and the command-line history, and the history file that keeps them.
#pragma once

#include <string>
#include <vector>

namespace vorbex {

struct HistoryLists {
    std::vector<std::string> results;   // the results list, oldest first
    std::vector<std::string> commands;  // the command-line history, newest first
    int selectedResult = -1;            // the selected results line, -1 for none
};

inline const std::string kHistoryFile = "hist.clh";

// Each returns true when it failed, as the callers' messages expect.
bool SaveHistoryFile(const HistoryLists& lists, const std::string& path = kHistoryFile);
bool LoadHistoryFile(HistoryLists& lists, const std::string& path = kHistoryFile);
void ClearHistory(HistoryLists& lists);

// After a successful calculation: the line goes to the end of the results list,
// the command text to the front of the history, both are trimmed to their
// lengths, and the newest line is selected.
void RecordCalculation(HistoryLists& lists, const std::string& commandText, const std::string& line,
                       int commandHistoryLength, int resultsHistoryLength);

}  // namespace vorbex
