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

// What a byte starts: the scanner's one switch.
enum ByteClass : std::uint8_t {
    kOtherByte,
    kSpaceByte,
    kDigitByte,
    kLetterByte,
    kOpenByte,
    kCloseByte,
    kPlusByte,
    kMinusByte,
    kTimesByte,
    kOverByte,
    kPowerByte,
};

constexpr struct ByteClasses {
    std::uint8_t of[256] = {};
    constexpr ByteClasses() {
        for (int c = 0; c < 256; ++c) {
            const auto ch = static_cast<char>(c);
            if (IsDigit(ch)) of[c] = kDigitByte;
            if (IsLetter(ch)) of[c] = kLetterByte;
        }
        of[static_cast<unsigned char>(' ')] = kSpaceByte;
        of[static_cast<unsigned char>('(')] = kOpenByte;
        of[static_cast<unsigned char>(')')] = kCloseByte;
        of[static_cast<unsigned char>('+')] = kPlusByte;
        of[static_cast<unsigned char>('-')] = kMinusByte;
        of[static_cast<unsigned char>('*')] = kTimesByte;
        of[static_cast<unsigned char>('/')] = kOverByte;
        of[static_cast<unsigned char>('^')] = kPowerByte;
    }
} kBytes;

constexpr bool IsNameByte(char c) {
    return static_cast<unsigned>(kBytes.of[static_cast<unsigned char>(c)] - kDigitByte) < 2;
}

// A number at pos; a code for one that is not a number or overflows.
long double ScanNumber(int& pos) {
    long double value;
    if (const std::size_t n = ReadShortNumber(engine.primer + pos, engine.primer + engine.primer_lenght, value)) {
        pos += static_cast<int>(n);
        return value;
    }
    std::size_t length = 0;
    NumberStatus status = NumberStatus::kOk;
    value =
        ReadNumberValue({engine.primer + pos, static_cast<std::size_t>(engine.primer_lenght - pos)}, length, status);
    pos += static_cast<int>(length);
    if (status == NumberStatus::kIncorrect) {
        RaiseError(kIncorrectNumber);
    } else if (status == NumberStatus::kOverflow) {
        report.errorCode = kFloatOverflow;  // as the overflow trap would
    }
    return value;
}

// A name at pos: a constant or variable (kValue, its value returned), a
// built-in function (kBuiltin) or a user function (kUserFunction, its id or
// index returned). An unknown name leaves a code.
long double RecognizeName(int& pos, int& kind) {
    // The name is gathered in two integers; written byte by byte and read back
    // whole, it would wait for the bytes to reach memory.
    const char* const text = engine.primer;
    const int length = engine.primer_lenght;
    NameKey key{0, 0};
    int n = 0;
    for (; n < kIdentSize && pos < length && IsNameByte(text[pos]); ++n, ++pos) {
        const auto byte = static_cast<std::uint64_t>(static_cast<unsigned char>(text[pos]));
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
    if (n < kIdentSize && pos < length && text[pos] == '(') {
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

// One pass over the text: each byte's class picks its token, and the signs are
// folded as the tokens come. A code ends the stream where it was raised.
// Called with no code raised, as every request and body starts.
// NOLINTNEXTLINE(readability-function-cognitive-complexity)
void TokenizeImpl(bool body) {
    TokenStream& s = engine.stream;
    std::uint8_t* const kinds = s.tokenKind;
    long double* const values = s.tokenValue;
    const char* const text = engine.primer;
    const int length = engine.primer_lenght;
    // Only a body can start so; in a command the assignment is refused before.
    const bool equalsFirst = text[0] == '=';
    int pos = engine.scanPos;
    int i = 0;
    // Whether the newest token is a "+", kept here so the folds below need not
    // read its value back.
    bool plusBefore = false;
    while (pos < length) {
        const char c = text[pos];
        int k;
        long double value = 0;
        bool plus = false;
        switch (kBytes.of[static_cast<unsigned char>(c)]) {
            case kOpenByte: k = kOpen, ++pos; break;
            case kCloseByte: k = kClose, ++pos; break;
            case kPlusByte: k = kAddSub, value = kPlus, plus = true, ++pos; break;
            case kMinusByte: k = kAddSub, value = kMinus, ++pos; break;
            case kTimesByte: k = kMulDiv, value = kMul, ++pos; break;
            case kOverByte: k = kMulDiv, value = kDiv, ++pos; break;
            case kPowerByte: k = kPower, ++pos; break;
            default:
                if (body && c == 'x' && !(pos + 1 < length && IsAlnum(text[pos + 1]))) {
                    ++pos;
                    k = kValue;
                    value = varTable.records[kFParam1].value;
                    break;
                }
                if (equalsFirst) {
                    RaiseError(kTooManyEquals);
                    goto done;
                }
                switch (kBytes.of[static_cast<unsigned char>(c)]) {
                    case kDigitByte:
                        k = kValue;
                        value = ScanNumber(pos);
                        break;
                    case kLetterByte:
                        k = kValue;
                        value = RecognizeName(pos, k);
                        break;
                    case kSpaceByte: ++pos; continue;
                    default:
                        engine.scanPos = pos;
                        RaiseUnknownSymbol();
                        goto done;
                }
                // Only a number or a name raises a code on the way.
                if (report.errorCode != kOk) goto done;
        }
        {
            // Every 100-character text fits; this only keeps the stream bounded.
            const bool signBeforeOpen = k == kOpen && ((i == 1 && kinds[0] == kAddSub) ||
                                                       (i > 1 && kinds[i - 1] == kAddSub && kinds[i - 2] == kOpen));
            if (i + (signBeforeOpen ? 1 : 0) >= kMaxTokens) {
                RaiseError(kGeneralError);
                goto done;
            }
            if (signBeforeOpen) {
                // "-(" becomes "0-(".
                kinds[i] = kAddSub;
                values[i] = plusBefore ? kPlus : kMinus;
                kinds[i - 1] = kValue;
                values[i - 1] = 0;
                kinds[i + 1] = kOpen;
                values[i + 1] = 0;
                i += 2;
                plusBefore = false;
            } else if (k == kValue && i >= 1 && kinds[i - 1] == kAddSub &&
                       (i == 1 || (kinds[i - 2] != kValue && kinds[i - 2] != kClose))) {
                kinds[i - 1] = kValue;
                values[i - 1] = plusBefore ? value : -value;
                plusBefore = false;
            } else {
                kinds[i] = static_cast<std::uint8_t>(k);
                values[i] = value;
                plusBefore = plus;
                ++i;
            }
        }
    }
done:
    s.tokenCount = i;
    engine.scanPos = pos;
}

}  // namespace

void Tokenize() { TokenizeImpl(false); }
long double ScanName(int& pos, int& kind) { return RecognizeName(pos, kind); }
void TokenizeBody() { TokenizeImpl(true); }

}  // namespace vorbex
