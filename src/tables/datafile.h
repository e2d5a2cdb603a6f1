// The data file: the user's variables and functions as text between runs.
#pragma once

#include <string>
#include <string_view>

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

// Sets the status to "OK", then writes CurrentDataFile atomically.
// Returns true when it failed; the old file is then untouched.
bool SaveDataFile();

// Reads the text of a data file into the tables without clearing them,
// reporting problems as "loading data error!".
void ParseDataFile(std::string_view text);

// Reads CurrentDataFile with ParseDataFile; a file that cannot be read sets
// errorCode to 35.
void LoadDataFile();

}  // namespace vorbex
