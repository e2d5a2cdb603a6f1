// Any bytes as a command text: the request must end with a code or a value and
// never read or write outside its buffers. On every well-formed stream the
// one-pass walk must take the range evaluator's steps (value, code, call count,
// FParam1, status texts), and no syntax check may refuse it; the evaluation in
// one pass over the text must give the walk's value exactly where the walk
// calculates a stream without user functions, and decline every other text,
// raising and showing nothing. The first difference stops the run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/numberformat.h"
#include "engine/engine.h"
#include "engine/evaluator.h"
#include "engine/formula.h"
#include "engine/scanner.h"
#include "engine/state.h"
#include "engine/syntax.h"
#include "tables/tables.h"

using namespace vorbex;

namespace {

class RecordingStatus : public StatusLine {
public:
    void SetText(std::string_view text) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

RecordingStatus status;

struct Outcome {
    long double value;
    ErrorCode code;
    std::int32_t calls;
    long double fParam1;
    std::vector<std::string> texts;
};

[[noreturn]] void Differ(const char* what) {
    std::fprintf(stderr, "calculate_fuzz: %s for \"%s\"\n", what, engine.primer);
    std::abort();
}

// The stream that `text` (its right-hand side, for an assignment) scans to,
// through the walk and through the ranges, from the same state each time.
void CompareEvaluators(const char* text, int length) {
    LoadPrimer(text, length);
    const void* equals = memrchr(engine.primer, '=', static_cast<std::size_t>(engine.primer_lenght));
    engine.scanPos = equals ? static_cast<std::int32_t>(static_cast<const char*>(equals) - engine.primer) + 1 : 0;
    char shown[kPrimerSize];
    std::memcpy(shown, engine.primer, sizeof shown);
    // The one pass first, from the state the stream's way starts from.
    report.errorCode = kOk;
    engine.callCount = 0;
    SetFunctionArgument(0.5);
    status.texts.clear();
    long double onePassValue = 0;
    const bool onePass = EvaluateInOnePass(onePassValue);
    if (report.errorCode != kOk) Differ("the one pass leaves a code");
    if (!status.texts.empty()) Differ("the one pass shows a text");
    Tokenize();
    std::uint8_t match[kMaxTokens];
    if (report.errorCode || !WellFormed(engine.stream, match)) {
        if (onePass) Differ("the one pass takes a text whose stream is not well formed");
        return;
    }
    const TokenStream stream = engine.stream;
    const bool callsUser = std::find(stream.tokenKind, stream.tokenKind + stream.tokenCount, kUserFunction) !=
                           stream.tokenKind + stream.tokenCount;
    CheckSyntax();
    if (report.errorCode) Differ("a syntax check refuses a well-formed stream");
    const auto run = [&stream](bool walk) {
        engine.stream = stream;
        engine.callCount = 0;
        SetFunctionArgument(0.5);
        report.errorCode = kOk;
        status.texts.clear();
        const long double value = walk ? EvaluateStream() : virazenie(0, stream.tokenCount);
        return Outcome{value, report.errorCode, engine.callCount, VariableValue(kFParam1), status.texts};
    };
    const Outcome walked = run(true);
    const Outcome split = run(false);
    std::memcpy(engine.primer, shown, sizeof shown);  // for the message: bodies were loaded since
    if (walked.code != split.code) Differ("the walk and the ranges give different codes");
    if (std::memcmp(&walked.value, &split.value, 10) != 0) Differ("the walk and the ranges give different values");
    if (walked.calls != split.calls) Differ("the walk and the ranges count different calls");
    if (std::memcmp(&walked.fParam1, &split.fParam1, 10) != 0)
        Differ("the walk and the ranges leave different FParam1");
    if (walked.texts != split.texts) Differ("the walk and the ranges show different texts");
    // The one pass takes every well-formed text without a user function that
    // the walk calculates, and gives its value; it declines the rest.
    if (onePass != (!callsUser && walked.code == kOk)) Differ("the one pass and the walk take different texts");
    if (onePass && std::memcmp(&onePassValue, &walked.value, 10) != 0)
        Differ("the one pass and the walk give different values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine = EngineState{};
    report = ErrorReport{};
    report.mainStatus = &status;
    ResetTables();
    SetFunction("f", "x^2+1");
    SetFunction("g", "f(x)*2-x");
    SetFunction("loop", "loop(x)");
    SetFunction("bad", "k+1");  // names a variable that does not exist
    SetFunction("p", "x^");     // not well-formed, so its body is split into ranges
    SetVariable("v", 3);

    // The first byte picks the angle unit and whether the bytes are a body.
    const std::uint8_t mode = size ? data[0] : 0;
    const std::size_t n = size ? std::min<std::size_t>(size - 1, kPrimerSize) : 0;
    const char* text = reinterpret_cast<const char*>(data + 1);
    SetAngleUnit(mode % 3);
    if (mode & 0x80) {
        CheckFormula(std::string_view(text, n));
        return 0;
    }
    const CalcResult& result = CalculateText(std::string_view(text, n));
    char shown[kFormatBufferSize];
    if (result.error == kOk) FormatNumber(result.value, 6 + mode % 11, shown);
    CompareEvaluators(text, static_cast<int>(n));
    return 0;
}
