#include "session/filecommands.h"

#include "base/errors.h"
#include "base/filestore.h"
#include "tables/datafile.h"
#include "tables/filestamp.h"
#include "tables/tables.h"

namespace vorbex {

void OpenDataFile(const std::string& path, HistoryLists& lists) {
    ShowStatus(kStatusOk);
    CurrentDataFile = path;
    CloseAll(lists);
    static_cast<void>(LoadDataFile());  // the status line says how it went; currentDataLoad keeps it
}

namespace {

bool HoldsUserRecords() {
    for (std::int32_t i = 0; i < VariableCount(); ++i) {
        if (VariableKind(i) == '0') return true;
    }
    for (std::int32_t i = 0; i < FunctionCount(); ++i) {
        if (FunctionKind(i) == '0') return true;
    }
    return false;
}

}  // namespace

void MergeDataFile(const std::string& path) {
    ShowStatus(kStatusOk);
    CurrentDataFile = path;
    const bool ownRecords = HoldsUserRecords();
    static_cast<void>(LoadDataFile());  // the status line says how it went; currentDataLoad keeps it
    // The file lacks what the tables held before, so the save at exit writes them.
    if (ownRecords) currentDataText.clear();
}

FileProblem SaveCurrentDataFile() {
    const FileProblem problem = SaveDataFile();
    if (problem) ShowStatus(kSavingError);
    return problem;
}

FileProblem SaveDataFileAs(const std::string& path) {
    CurrentDataFile = path;
    // The user chose this file for the tables, as it is now, so the exit save
    // may write it even when this save failed.
    currentDataLoad = {};
    currentDataStamp = StampFile(path, kDataFileCap);
    currentDataText.clear();
    return SaveCurrentDataFile();
}

bool DataFileChangedOnDisk() { return ChangedOnDisk(CurrentDataFile, kDataFileCap, currentDataStamp); }

std::string SaveDataFileAtEnd(const OverwriteQuestion& mayOverwrite) {
    if (DataFileText() == currentDataText) return {};
    return SaveChangedFileAtEnd(CurrentDataFile, LoadedWhole(currentDataLoad) ? "" : DataLoadText(currentDataLoad),
                                DataFileChangedOnDisk, SaveCurrentDataFile, mayOverwrite);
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
