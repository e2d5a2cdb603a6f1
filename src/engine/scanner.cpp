#include "engine/scanner.h"

#include <cstdint>
#include <cstring>

#include "base/numberread.h"
#include "engine/builtins.h"
#include "engine/names.h"
#include "engine/state.h"
#include "tables/tables.h"

namespace vorbex {

namespace {

constexpr auto IsDigit = IsNameDigit;
constexpr auto IsLetter = IsNameLetter;
constexpr auto IsAlnum = IsNameCharacter;

// Both names are zero-padded 10-byte fields; comparing them as two integers
// keeps the table search inline.
bool SameName(const char* a, const char* b) {
    std::uint64_t a8, b8;
    std::uint16_t a2, b2;
    std::memcpy(&a8, a, 8);
    std::memcpy(&b8, b, 8);
    std::memcpy(&a2, a + 8, 2);
    std::memcpy(&b2, b + 8, 2);
    return a8 == b8 && a2 == b2;
}

// The character at pos, or NUL at and past the end of the text.
char CharAt(int pos) { return pos < engine.primer_lenght ? engine.primer[pos] : '\0'; }

// Records the whole UTF-8 character at scanPos for the "unknown symbol" message.
void RaiseUnknownSymbol() {
    const int start = engine.scanPos;
    int end = start + 1;
    if (static_cast<unsigned char>(engine.primer[start]) >= 0xC0) {
        while (end < engine.primer_lenght && end - start < 4 &&
               (static_cast<unsigned char>(engine.primer[end]) & 0xC0) == 0x80)
            ++end;
    }
    std::memset(report.errorChar, 0, sizeof report.errorChar);
    const unsigned char c = static_cast<unsigned char>(engine.primer[start]);
    if (c < 0x20 || c == 0x7F) {
        // A control character is named as a terminal shows it, "^@" for NUL.
        report.errorChar[0] = '^';
        report.errorChar[1] = static_cast<char>(c ^ 0x40);
    } else {
        std::memcpy(report.errorChar, engine.primer + start, static_cast<std::size_t>(end - start));
    }
    RaiseError(kUnknownSymbol);
}

// A number at scanPos; a code for one that is not a number or overflows.
long double ScanNumber() {
    std::size_t length = 0;
    NumberStatus status = NumberStatus::kOk;
    const long double value = ReadNumberValue(
        {engine.primer + engine.scanPos, static_cast<std::size_t>(engine.primer_lenght - engine.scanPos)}, length,
        status);
    engine.scanPos += static_cast<int>(length);
    if (status == NumberStatus::kIncorrect) {
        RaiseError(kIncorrectNumber);
    } else if (status == NumberStatus::kOverflow) {
        report.errorCode = kFloatOverflow;  // as the overflow trap would
    }
    return value;
}

// A name at scanPos: a constant or variable (kValue, its value returned), a
// built-in function (kBuiltin) or a user function (kUserFunction, its id or
// index returned). An unknown name leaves a code.
long double RecognizeName(int& kind) {
    char* ident = report.ident;
    std::memset(ident, 0, sizeof report.ident);
    int n = 0;
    while (n < kIdentSize && IsAlnum(CharAt(engine.scanPos))) {
        ident[n++] = engine.primer[engine.scanPos++];
    }
    char key[kIdentSize] = {};
    std::memcpy(key, ident, kIdentSize);
    kind = kValue;
    if (n < kIdentSize && CharAt(engine.scanPos) == '(') {
        const char typed = key[0];
        if (typed >= 'A' && typed <= 'Z') key[0] = static_cast<char>(typed - 'A' + 'a');
        if (const int id = FindBuiltin(key)) {
            kind = kBuiltin;
            return id;
        }
        key[0] = typed;
        for (int i = 0; i < funcTable.count; ++i) {
            if (SameName(funcTable.records[i].name, key)) {
                kind = kUserFunction;
                return i;
            }
        }
        report.errorCode = kUnknownFunction;
        return 0;
    }
    if (n == 2 && ((ident[0] == 'P' && (ident[1] == 'I' || ident[1] == 'i')) || (ident[0] == 'p' && ident[1] == 'i'))) {
        return kPi;
    }
    if (n == 1 && (ident[0] == 'E' || ident[0] == 'e')) return kE;
    for (int i = 0; i < varTable.count; ++i) {
        if (SameName(varTable.records[i].name, key)) return varTable.records[i].value;
    }
    ident[9] = '\0';
    report.errorCode = kUnknownVariable;
    return 0;
}

// The next token's kind and value; kEnd at the end of the text or after a code.
// Inlined into the loop so the value never makes a trip through memory.
[[gnu::always_inline]] inline int NextToken(bool body, long double& value) {
    for (;;) {
        if (engine.scanPos >= engine.primer_lenght) return kEnd;
        const char c = engine.primer[engine.scanPos];
        switch (c) {
            case '(':
                ++engine.scanPos;
                value = 0;
                return kOpen;
            case ')':
                ++engine.scanPos;
                value = 0;
                return kClose;
            case '+':
                ++engine.scanPos;
                value = kPlus;
                return kAddSub;
            case '-':
                ++engine.scanPos;
                value = kMinus;
                return kAddSub;
            case '*':
                ++engine.scanPos;
                value = kMul;
                return kMulDiv;
            case '/':
                ++engine.scanPos;
                value = kDiv;
                return kMulDiv;
            case '^':
                ++engine.scanPos;
                value = 0;
                return kPower;
            default: break;
        }
        if (body && c == 'x' && !IsAlnum(CharAt(engine.scanPos + 1))) {
            ++engine.scanPos;
            value = varTable.records[kFParam1].value;
            return kValue;
        }
        if (engine.primer[0] == '=') {
            RaiseError(kTooManyEquals);
            return kEnd;
        }
        if (IsDigit(c)) {
            value = ScanNumber();
            return kValue;
        }
        if (IsLetter(c)) {
            int kind = kValue;
            value = RecognizeName(kind);
            return kind;
        }
        if (c == ' ') {
            ++engine.scanPos;
            continue;
        }
        RaiseUnknownSymbol();
        return kEnd;
    }
}

void TokenizeImpl(bool body) {
    TokenStream& s = engine.stream;
    s.tokenCount = 0;
    int i = 0;
    // Whether the newest token is a "+", kept here so the folds below need not
    // read its value back.
    bool plusBefore = false;
    do {
        long double value = 0;
        const int k = NextToken(body, value);
        if (report.errorCode != kOk || k == kEnd) return;
        // Every 100-character text fits; this only keeps the stream bounded.
        const bool signAtStart = k == kOpen && i == 1 && s.tokenKind[0] == kAddSub;
        const bool signAfterOpen = k == kOpen && i > 1 && s.tokenKind[i - 1] == kAddSub && s.tokenKind[i - 2] == kOpen;
        if (i + (signAtStart || signAfterOpen ? 1 : 0) >= kMaxTokens) {
            RaiseError(kGeneralError);
            return;
        }
        const long double sign = plusBefore ? kPlus : kMinus;
        if (signAtStart || signAfterOpen) {
            // "-(" becomes "0-(".
            s.tokenKind[i] = kAddSub;
            s.tokenValue[i] = sign;
            s.tokenKind[i - 1] = kValue;
            s.tokenValue[i - 1] = 0;
            s.tokenKind[i + 1] = kOpen;
            s.tokenValue[i + 1] = 0;
            i += 2;
            s.tokenCount += 2;
            plusBefore = false;
        } else if (k == kValue && i >= 1 && s.tokenKind[i - 1] == kAddSub &&
                   (i == 1 || (s.tokenKind[i - 2] != kValue && s.tokenKind[i - 2] != kClose))) {
            s.tokenKind[i - 1] = kValue;
            s.tokenValue[i - 1] = plusBefore ? value : -value;
            plusBefore = false;
        } else {
            s.tokenKind[i] = static_cast<std::uint8_t>(k);
            s.tokenValue[i] = value;
            plusBefore = k == kAddSub && value == kPlus;
            ++i;
            ++s.tokenCount;
        }
    } while (engine.scanPos < engine.primer_lenght);
}

}  // namespace

void Tokenize() { TokenizeImpl(false); }
void TokenizeBody() { TokenizeImpl(true); }

}  // namespace vorbex
