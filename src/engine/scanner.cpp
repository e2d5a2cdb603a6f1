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
    // The name is gathered in two integers; written byte by byte and read back
    // whole, it would wait for the bytes to reach memory.
    NameKey key{0, 0};
    int n = 0;
    for (char c; n < kIdentSize && IsAlnum(c = CharAt(engine.scanPos)); ++n, ++engine.scanPos) {
        const auto byte = static_cast<std::uint64_t>(static_cast<unsigned char>(c));
        if (n < 8)
            key.head |= byte << (8 * n);
        else
            key.tail = static_cast<std::uint16_t>(key.tail | (byte << (8 * (n - 8))));
    }
    char* ident = report.ident;
    std::memcpy(ident, &key.head, 8);
    std::memcpy(ident + 8, &key.tail, 2);
    ident[kIdentSize] = '\0';
    kind = kValue;
    if (n < kIdentSize && CharAt(engine.scanPos) == '(') {
        NameKey lower = key;
        const auto typed = static_cast<char>(key.head & 0xff);
        if (typed >= 'A' && typed <= 'Z') lower.head += 'a' - 'A';
        if (const int id = FindBuiltin(lower)) {
            kind = kBuiltin;
            return id;
        }
        for (int i = 0; i < funcTable.count; ++i) {
            if (KeyOf(funcTable.records[i].name) == key) {
                kind = kUserFunction;
                return i;
            }
        }
        report.errorCode = kUnknownFunction;
        return 0;
    }
    const std::uint64_t head = key.head;
    if (n == 2 && (head == ('P' | 'I' << 8) || head == ('P' | 'i' << 8) || head == ('p' | 'i' << 8))) return kPi;
    if (n == 1 && (head == 'E' || head == 'e')) return kE;
    for (int i = 0; i < varTable.count; ++i) {
        if (KeyOf(varTable.records[i].name) == key) return varTable.records[i].value;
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
            plusBefore = k == kAddSub && engine.primer[engine.scanPos - 1] == '+';
            ++i;
            ++s.tokenCount;
        }
    } while (engine.scanPos < engine.primer_lenght);
}

}  // namespace

void Tokenize() { TokenizeImpl(false); }
void TokenizeBody() { TokenizeImpl(true); }

}  // namespace vorbex
