// Any bytes as a data file: the reader must stay inside the text and the
// fields, and what the writer then makes of the tables must read back cleanly.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "base/filestore.h"
#include "engine/state.h"
#include "file_input.h"
#include "tables/datafile.h"
#include "tables/tables.h"

namespace {

using namespace vorbex;

// Discards the texts and keeps only their number, enough to tell whether a read reported
// something.
class CountingStatus : public StatusLine {
public:
    void SetText(std::string_view) override { ++count; }
    int count = 0;
};

// The file reader takes what the parser takes, up to its cap, and nothing beyond.
void LoadFromFile(const std::string& bytes) {
    // Must outlive the load: the path names this object's open descriptor, which its destructor
    // closes.
    const fuzzing::MemoryFile file(bytes);
    ResetTables();
    CurrentDataFile = file.Path();
    const DataLoadResult loaded = LoadDataFile();
    // Put back before the checks, since the path stops working when this function returns.
    CurrentDataFile = kDefaultDataFile;
    // A refused file must leave the tables as the reset made them: the system variables and no
    // functions.
    if (bytes.size() > kDataFileCap) {
        if (loaded.outcome != DataLoad::kUnreadable || loaded.problem != kFileTooLarge) std::abort();
        if (varTable.count != kSystemVariables || funcTable.count != 0) std::abort();
        return;
    }
    // Copied because the parse below fills the same global table.
    const VarTable fromFile = varTable;
    ResetTables();
    if (ParseDataFile(bytes) != loaded.outcome) std::abort();
    // Compares raw bytes, unused slots included, so both reads have to start from a reset table.
    if (std::memcmp(&fromFile, &varTable, sizeof varTable) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    CountingStatus status;
    report.mainStatus = &status;
    fuzzing::CheckAtTheCap("//V\r\n>a=1; \"\"0\r\n//\r\n//F\r\n>f(x)=x; \"\"0\r\n//", kDataFileCap, LoadFromFile);
    // The report still points at the local status line, so it is cleared before that line goes out
    // of scope.
    engine = EngineState{};
    report = ErrorReport{};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CountingStatus status;
    engine = EngineState{};
    report = ErrorReport{};
    report.mainStatus = &status;

    const StoredNumber number = ParseStoredNumber(bytes);
    // Whatever the bytes, the number must be finite, and one marked as damaged must be zero.
    if (!std::isfinite(number.value) || (number.damaged && number.value != 0)) std::abort();

    LoadFromFile(std::string(bytes));

    ResetTables();
    ParseDataFile(bytes);
    if (varTable.count < kSystemVariables || varTable.count > kSpareSlot) std::abort();
    if (funcTable.count < 0 || funcTable.count > kSpareSlot) std::abort();
    const std::string written = DataFileText();

    // The first read may have shown texts or left a code; both are cleared with the tables, so
    // what is checked below comes from the written text alone.
    ResetTables();
    status.count = 0;
    report.errorCode = kOk;
    ParseDataFile(written);
    if (status.count != 0 || report.errorCode != kOk) std::abort();
    engine = EngineState{};
    report = ErrorReport{};
    return 0;
}
