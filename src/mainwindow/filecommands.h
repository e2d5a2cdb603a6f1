// The File menu's commands on the tables and the current data file; the caller
// chooses the file. Refreshing the grids is the windows' job: after Open, Merge
// and Save As (also when the dialog was cancelled) all three side windows, after
// Close All the Variables and Functions windows, after Save none.
#pragma once

#include <string>

#include "mainwindow/history.h"

namespace vorbex {

// Status "OK"; the path becomes current; Close All; then the file is loaded.
void OpenDataFile(const std::string& path, HistoryLists& lists);

// Status "OK"; the path becomes current and is loaded into the tables as they are.
void MergeDataFile(const std::string& path);

// Writes the tables to CurrentDataFile; "Saving error!" when that failed.
// Returns true when it failed.
bool SaveCurrentDataFile();

// The path, taken as typed, becomes current even when the save then fails.
bool SaveDataFileAs(const std::string& path);

// Deletes every user variable and function and clears both history lists.
void CloseAll(HistoryLists& lists);

}  // namespace vorbex
