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

// Status "OK"; the path becomes current and is loaded into the tables as they are;
// when they held records of their own, they now differ from the file.
void MergeDataFile(const std::string& path);

// Writes the tables to CurrentDataFile; "Saving error!" when that failed.
// Returns why it failed.
FileProblem SaveCurrentDataFile();

// The path, taken as typed, becomes current even when the save then fails,
// and the save at exit may write it whatever the last load said, unless
// another program writes it in the meantime.
FileProblem SaveDataFileAs(const std::string& path);

// Whether another program wrote CurrentDataFile since this session last loaded
// or saved it (for Save As: since it was chosen).
bool DataFileChangedOnDisk();

// The save nobody asked for at the end of a run, as SaveHistoryAtEnd: nothing is
// written when the tables did not change since the file was loaded or saved;
// a file that did not load whole is skipped, so nothing in it is lost; and a
// file another program wrote since is replaced only when `mayOverwrite` says so.
// Returns an empty text when it saved, wrote nothing or the question kept the
// file, else one line naming the file and why it was not saved.
std::string SaveDataFileAtEnd(const OverwriteQuestion& mayOverwrite = {});

// Deletes every user variable and function and clears both history lists.
void CloseAll(HistoryLists& lists);

}  // namespace vorbex
