// The data file: the user's variables and functions as text between runs.
#pragma once

#include <string>
#include <string_view>

#include "tables/filestamp.h"

namespace vorbex {

// The file that Save writes and the loads read; a bare name is resolved
// against the current directory at the moment of use.
extern std::string CurrentDataFile;
inline const std::string kDefaultDataFile = "data.clc";

struct StoredNumber {
    long double value = 0;
    bool damaged = false;  // value is 0 then
};

// Stored numbers and the variable dialog's value text: an optional "-", then
// one number as ReadNumber reads it, filling the whole text. A second point,
// anything after the number or a value beyond the extended range is damage.
StoredNumber ParseStoredNumber(std::string_view text);

// The whole file text for the user records of both tables.
std::string DataFileText();

// How a load went. Only kWhole and kNew leave nothing behind in the file
// that the tables lack.
enum class DataLoad {
    kWhole,        // every record read
    kNew,          // no file, or an empty one: nothing to lose
    kUnreadable,   // the system refused it, or it is not a regular file or too large
    kNotDataFile,  // no variable section
    kDamaged,      // a record or the function section is damaged
    kTooMany,      // more records than the tables hold
};

// The data file's problem type: true, as a FileProblem is, when something went
// wrong, that is when the tables lack something the file held.
struct [[nodiscard]] DataLoadResult {
    DataLoad outcome = DataLoad::kWhole;
    FileProblem problem;  // why an unreadable file was refused, as ReadWholeFile says

    explicit operator bool() const { return outcome != DataLoad::kWhole && outcome != DataLoad::kNew; }
};

// Why a load failed, in words ("damaged record", "Permission denied").
std::string DataLoadText(const DataLoadResult& result);

// True for kWhole and kNew: the tables then hold everything the file held.
inline bool LoadedWhole(const DataLoadResult& result) { return !result; }

// How the tables came to hold CurrentDataFile: its last load, or kWhole once
// they were written to it. A save nobody asked for must not replace a file
// whose load failed.
extern DataLoadResult currentDataLoad;

// What CurrentDataFile held at its last load or save, and DataFileText() at that
// moment: a save nobody asked for writes only when the tables changed since, and
// never over a file that another program wrote since (see ChangedOnDisk).
extern FileStamp currentDataStamp;
extern std::string currentDataText;

// Sets the status to "OK", then writes CurrentDataFile atomically. Returns why
// it failed (as WriteFileAtomically says); the old file is then untouched.
// A successful save sets currentDataLoad to kWhole and stamps what it wrote.
FileProblem SaveDataFile();

// Reads the text of a data file into the tables without clearing them,
// reporting problems as "loading data error!" (and a full table as 21 or 37).
DataLoad ParseDataFile(std::string_view text);

// Reads CurrentDataFile with ParseDataFile and records the result in
// currentDataLoad, its bytes in currentDataStamp and the tables' text after it. A file that cannot be read, or is missing, sets
// errorCode to 35.
DataLoadResult LoadDataFile();

}  // namespace vorbex
