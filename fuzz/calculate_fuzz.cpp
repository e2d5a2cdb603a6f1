// Any bytes as a command text: the request must end with a code or a value and
// never read or write outside its buffers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "base/numberformat.h"
#include "engine/formula.h"
#include "engine/request.h"
#include "engine/state.h"
#include "tables/tables.h"

using namespace vorbex;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine = EngineState{};
    report = ErrorReport{};
    ResetTables();
    SetFunction("f", "x^2+1");
    SetFunction("g", "f(x)*2-x");
    SetFunction("loop", "loop(x)");
    SetFunction("bad", "k+1");  // names a variable that does not exist
    SetVariable("v", 3);

    // The first byte picks the angle unit and whether the bytes are a body.
    const std::uint8_t mode = size ? data[0] : 0;
    const std::size_t n = size ? std::min<std::size_t>(size - 1, kPrimerSize) : 0;
    engine.currentAngleUnit = mode % 3;
    if (mode & 0x80) {
        CheckFormula(std::string_view(reinterpret_cast<const char*>(data + 1), n));
        return 0;
    }
    LoadPrimer(reinterpret_cast<const char*>(data + 1), static_cast<int>(n));
    report.errorCode = kOk;
    Calculate();
    char text[kFormatBufferSize];
    if (engine.calcResult.error == kOk) FormatNumber(engine.calcResult.value, 6 + mode % 11, text);
    return 0;
}
