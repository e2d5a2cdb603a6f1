// The engine's working state: one global instance, not reentrant.
#pragma once

#include <cstdint>

#include "base/errors.h"
#include "engine/engine.h"

namespace vorbex {

constexpr int kPrimerSize = 120;
// virazenie calls in one request, user-function bodies included; the one that
// reaches it raises kGeneralError.
constexpr int kCallLimit = 100;
// Folding a sign before "(" adds a token, so 100 characters can need 150.
constexpr int kMaxTokens = 150;

enum TokenKind : std::uint8_t {
    kOpen = 1,
    kClose = 2,
    kValue = 3,
    kMulDiv = 4,
    kAddSub = 5,
    kPower = 6,
    kBuiltin = 7,
    kUserFunction = 8,
    kEnd = 100,
};

// Operator token values.
constexpr long double kMul = 10, kDiv = 11, kPlus = 20, kMinus = 21;

struct TokenStream {
    std::int32_t tokenCount = 0;
    std::uint8_t tokenKind[kMaxTokens] = {};
    long double tokenValue[kMaxTokens] = {};
};

struct EngineState {
    char primer[kPrimerSize] = {};
    std::int32_t primer_lenght = 0;
    std::int32_t scanPos = 0;
    TokenStream stream;
    std::int32_t callCount = 0;
    std::int32_t currentAngleUnit = 0;
    CalcResult calcResult;
};

extern EngineState engine;

// Puts `text` into primer, cut to kCommandLimit bytes without splitting a UTF-8
// character, and sets primer_lenght.
void LoadPrimer(const char* text, int length);

}  // namespace vorbex
