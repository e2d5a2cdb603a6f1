// The File menu's commands on the tables and the current data file; the caller
// chooses the file. Refreshing the grids is the windows' job: after Open, Merge
// and Save As (also when the dialog was cancelled) all three side windows, after
// Close All the Variables and Functions windows, after Save none.
#pragma once

#include <string>

#include "session/history.h"

namespace vorbex {

// Status "OK"; the path becomes current; Close All; then the file is loaded.
void OpenDataFile(const std::string& path, HistoryLists& lists);

// Status "OK"; the path becomes current and is loaded into the tables as they are.
void MergeDataFile(const std::string& path);

// Writes the tables to CurrentDataFile; "Saving error!" when that failed.
// Returns 0, or why it failed.
int SaveCurrentDataFile();

// The path, taken as typed, becomes current even when the save then fails,
// and the save at exit may write it whatever the last load said.
int SaveDataFileAs(const std::string& path);

// The save nobody asked for at the end of a run: skipped when the file did not
// load whole, so nothing in it is lost. Returns an empty text when it saved,
// else one line naming the file and why it was not saved.
std::string SaveDataFileAtEnd();

// Deletes every user variable and function and clears both history lists.
void CloseAll(HistoryLists& lists);

}  // namespace vorbex
