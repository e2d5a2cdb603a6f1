#include "engine/state.h"

#include <cstring>

namespace vorbex {

EngineState engine;

void LoadPrimer(const char* text, int length) {
    int n = length < kCommandLimit ? length : kCommandLimit;
    // Stepping back over continuation bytes keeps the last character whole.
    if (n < length) {
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(engine.primer, text, static_cast<std::size_t>(n));
    engine.primer[n] = '\0';
    // A NUL inside the text is part of it, so the scanner refuses it instead of
    // the text quietly ending there.
    engine.primer_lenght = n;
}

namespace {

class Nowhere : public StatusLine {
public:
    void SetText(std::string_view) override {}
};

Nowhere nowhere;

}  // namespace

QuietEvaluation::QuietEvaluation() : saved_(report), argument_(varTable.records[kFParam1].value) {
    report.mainStatus = &nowhere;
    report.functionDialogStatus = &nowhere;
}

QuietEvaluation::~QuietEvaluation() {
    report = saved_;
    varTable.records[kFParam1].value = argument_;
}

}  // namespace vorbex
