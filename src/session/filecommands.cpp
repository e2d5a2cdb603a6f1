#include "session/filecommands.h"

#include "base/errors.h"
#include "tables/datafile.h"
#include "tables/filestore.h"
#include "tables/tables.h"

namespace vorbex {

void OpenDataFile(const std::string& path, HistoryLists& lists) {
    ShowStatus("OK");
    CurrentDataFile = path;
    CloseAll(lists);
    LoadDataFile();
}

void MergeDataFile(const std::string& path) {
    ShowStatus("OK");
    CurrentDataFile = path;
    LoadDataFile();
}

int SaveCurrentDataFile() {
    const int problem = SaveDataFile();
    if (problem) ShowStatus("Saving error!");
    return problem;
}

int SaveDataFileAs(const std::string& path) {
    CurrentDataFile = path;
    // The user chose this file for the tables, so the exit save may write it
    // even when this save failed.
    currentDataLoad = {};
    return SaveCurrentDataFile();
}

std::string SaveDataFileAtEnd() {
    if (!LoadedWhole(currentDataLoad)) {
        const std::string line =
            NotSavedText(CurrentDataFile, "it did not load whole (" + DataLoadText(currentDataLoad) + ")");
        ShowStatus(line);
        return line;
    }
    if (const int problem = SaveCurrentDataFile()) return NotSavedText(CurrentDataFile, FileProblemText(problem));
    return {};
}

void CloseAll(HistoryLists& lists) {
    // From the end down, so a deletion never moves a record still to be visited.
    for (std::int32_t i = VariableCount() - 1; i >= 0; --i) {
        if (VariableKind(i) == '0') DeleteVariable(i);
    }
    for (std::int32_t i = FunctionCount() - 1; i >= 0; --i) {
        if (FunctionKind(i) == '0') DeleteFunction(i);
    }
    ClearHistory(lists);
}

}  // namespace vorbex
