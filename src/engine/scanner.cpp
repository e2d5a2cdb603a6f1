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

int NextTokenImpl(bool body) {
    for (;;) {
        if (engine.scanPos >= engine.primer_lenght) return kEnd;
        const char c = engine.primer[engine.scanPos];
        switch (c) {
            case '(':
                ++engine.scanPos;
                engine.operatorValue = 0;
                return kOpen;
            case ')':
                ++engine.scanPos;
                engine.operatorValue = 0;
                return kClose;
            case '+':
                ++engine.scanPos;
                engine.operatorValue = kPlus;
                return kAddSub;
            case '-':
                ++engine.scanPos;
                engine.operatorValue = kMinus;
                return kAddSub;
            case '*':
                ++engine.scanPos;
                engine.operatorValue = kMul;
                return kMulDiv;
            case '/':
                ++engine.scanPos;
                engine.operatorValue = kDiv;
                return kMulDiv;
            case '^':
                ++engine.scanPos;
                engine.operatorValue = 0;
                return kPower;
            default: break;
        }
        if (body && c == 'x' && !IsAlnum(CharAt(engine.scanPos + 1))) {
            ++engine.scanPos;
            engine.scannedValue = varTable.records[kFParam1].value;
            return kValue;
        }
        if (engine.primer[0] == '=') {
            RaiseError(kTooManyEquals);
            return kEnd;
        }
        if (IsDigit(c)) {
            ScanNumber();
            return kValue;
        }
        if (IsLetter(c)) {
            const int r = RecognizeName();
            return r == 0 ? kValue : (r == 1 ? kBuiltin : kUserFunction);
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
    do {
        const int k = NextTokenImpl(body);
        if (report.errorCode != kOk || k == kEnd) return;
        // Every 100-character text fits; this only keeps the stream bounded.
        const bool signAtStart = k == kOpen && i == 1 && s.tokenKind[0] == kAddSub;
        const bool signAfterOpen = k == kOpen && i > 1 && s.tokenKind[i - 1] == kAddSub && s.tokenKind[i - 2] == kOpen;
        if (i + (signAtStart || signAfterOpen ? 1 : 0) >= kMaxTokens) {
            RaiseError(kGeneralError);
            return;
        }
        if (signAtStart) {
            s.tokenKind[1] = kAddSub;
            s.tokenValue[1] = s.tokenValue[0];
            s.tokenKind[0] = kValue;
            s.tokenValue[0] = 0;
            s.tokenKind[2] = kOpen;
            s.tokenValue[2] = 0;
            i = 3;
            s.tokenCount += 2;
        } else if (signAfterOpen) {
            s.tokenKind[i] = kAddSub;
            s.tokenValue[i] = s.tokenValue[i - 1];
            s.tokenKind[i - 1] = kValue;
            s.tokenValue[i - 1] = 0;
            s.tokenKind[i + 1] = kOpen;
            s.tokenValue[i + 1] = 0;
            i += 2;
            s.tokenCount += 2;
        } else if (k == kValue && i == 1 && s.tokenKind[0] == kAddSub) {
            s.tokenKind[0] = kValue;
            s.tokenValue[0] = s.tokenValue[0] == kPlus ? engine.scannedValue : -engine.scannedValue;
        } else if (k == kValue && i > 1 && s.tokenKind[i - 1] == kAddSub && s.tokenKind[i - 2] != kValue &&
                   s.tokenKind[i - 2] != kClose) {
            s.tokenKind[i - 1] = kValue;
            s.tokenValue[i - 1] = s.tokenValue[i - 1] == kPlus ? engine.scannedValue : -engine.scannedValue;
        } else {
            s.tokenKind[i] = static_cast<std::uint8_t>(k);
            s.tokenValue[i] = k == kValue ? engine.scannedValue : engine.operatorValue;
            ++i;
            ++s.tokenCount;
        }
    } while (engine.scanPos < engine.primer_lenght);
}

}  // namespace

int NextToken() { return NextTokenImpl(false); }
int NextBodyToken() { return NextTokenImpl(true); }
void Tokenize() { TokenizeImpl(false); }
void TokenizeBody() { TokenizeImpl(true); }

long double ScanNumber() {
    const NumberRead r =
        ReadNumber({engine.primer + engine.scanPos, static_cast<std::size_t>(engine.primer_lenght - engine.scanPos)});
    engine.scanPos += static_cast<int>(r.length);
    if (r.status == NumberStatus::kIncorrect) {
        RaiseError(kIncorrectNumber);
    } else if (r.status == NumberStatus::kOverflow) {
        report.errorCode = kFloatOverflow;  // as the overflow trap would
    }
    return engine.scannedValue = r.value;
}

int RecognizeName() {
    char* ident = report.ident;
    std::memset(ident, 0, sizeof report.ident);
    int n = 0;
    while (n < kIdentSize && IsAlnum(CharAt(engine.scanPos))) {
        ident[n++] = engine.primer[engine.scanPos++];
    }
    char key[kIdentSize] = {};
    std::memcpy(key, ident, kIdentSize);
    if (n < kIdentSize && CharAt(engine.scanPos) == '(') {
        const char typed = key[0];
        if (typed >= 'A' && typed <= 'Z') key[0] = static_cast<char>(typed - 'A' + 'a');
        if (const int id = FindBuiltin(key)) {
            engine.operatorValue = id;
            return 1;
        }
        key[0] = typed;
        for (int i = 0; i < funcTable.count; ++i) {
            if (SameName(funcTable.records[i].name, key)) {
                engine.operatorValue = i;
                return 2;
            }
        }
        report.errorCode = kUnknownFunction;
        return 0;
    }
    if (n == 2 && ((ident[0] == 'P' && (ident[1] == 'I' || ident[1] == 'i')) || (ident[0] == 'p' && ident[1] == 'i'))) {
        engine.scannedValue = kPi;
        return 0;
    }
    if (n == 1 && (ident[0] == 'E' || ident[0] == 'e')) {
        engine.scannedValue = kE;
        return 0;
    }
    for (int i = 0; i < varTable.count; ++i) {
        if (SameName(varTable.records[i].name, key)) {
            engine.scannedValue = varTable.records[i].value;
            return 0;
        }
    }
    ident[9] = '\0';
    report.errorCode = kUnknownVariable;
    return 0;
}

}  // namespace vorbex
