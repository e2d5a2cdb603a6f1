// Any bytes as a data file: the reader must stay inside the text and the
// fields, and what the writer then makes of the tables must read back cleanly.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/state.h"
#include "tables/datafile.h"
#include "tables/tables.h"

namespace {

using namespace vorbex;

class CountingStatus : public StatusLine {
public:
    void SetText(std::string_view) override { ++count; }
    int count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CountingStatus status;
    engine = EngineState{};
    engine.mainStatus = &status;

    const StoredNumber number = ParseStoredNumber(bytes);
    if (!std::isfinite(number.value) || (number.damaged && number.value != 0)) std::abort();

    ResetTables();
    ParseDataFile(bytes);
    if (varTable.count < kSystemVariables || varTable.count > kSpareSlot) std::abort();
    if (funcTable.count < 0 || funcTable.count > kSpareSlot) std::abort();
    const std::string written = DataFileText();

    ResetTables();
    status.count = 0;
    engine.errorCode = kOk;
    ParseDataFile(written);
    if (status.count != 0 || engine.errorCode != kOk) std::abort();
    engine = EngineState{};
    return 0;
}
