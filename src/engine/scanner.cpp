#include "engine/scanner.h"

#include <cstdint>
#include <cstring>

#include "base/numberread.h"
#include "engine/builtins.h"
#include "engine/faults.h"
#include "engine/names.h"
#include "engine/state.h"
#include "engine/whole.h"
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

// Without user functions a command cannot reach the call limit: every counted
// step takes at least two of its bytes, so no count is kept here.
static_assert(kCommandLimit / 2 + 1 < kCallLimit);

// The walk's steps in the order the text gives them: an expression is terms
// joined by "+" and "-", a term factors joined by "*" and "/", a factor
// operands joined by "^". An operand takes the sign before it, as the scanner
// folds it; "+(" and "-(" where an expression starts are "0+(" and "0-(".
class OnePass {
public:
    explicit OnePass(int pos) : pos_(pos) { Settle(); }

    bool Whole(long double& value) {
        const long double v = Expression();
        if (failed_ || c_ != kEnd) return false;
        value = v;
        return true;
    }

private:
    static constexpr int kEnd = -1;

    // Past any spaces, with the byte there (or kEnd) in c_: every step looks
    // at it, so it is found once.
    [[gnu::always_inline]] void Settle() {
        while (pos_ < length_ && text_[pos_] == ' ') ++pos_;
        c_ = pos_ < length_ ? static_cast<unsigned char>(text_[pos_]) : kEnd;
    }

    [[gnu::always_inline]] void Advance() {
        ++pos_;
        Settle();
    }

    [[gnu::always_inline]] bool OpenAfterSign() const {
        int p = pos_ + 1;
        while (p < length_ && text_[p] == ' ') ++p;
        return p < length_ && text_[p] == '(';
    }

    long double Fail() {
        failed_ = true;
        return 0;
    }

    long double Expression() {
        long double result = 0;
        if ((c_ != '+' && c_ != '-') || !OpenAfterSign()) {
            result = Term();
            if (failed_) return 0;
        }
        while (c_ == '+' || c_ == '-') {
            const bool plus = c_ == '+';
            Advance();
            const long double v = Term();
            if (failed_) return 0;
            result = CheckedSum(result, plus ? kPlus : kMinus, v);
            if (report.errorCode) return Fail();
        }
        return result;
    }

    [[gnu::always_inline]] long double Term() {
        long double result = Factor();
        if (failed_) return 0;
        while (c_ == '*' || c_ == '/') {
            const bool times = c_ == '*';
            Advance();
            const long double v = Factor();
            if (failed_) return 0;
            result = CheckedProduct(result, times ? kMul : kDiv, v);
            if (report.errorCode) return Fail();
        }
        return result;
    }

    [[gnu::always_inline]] long double Factor() {
        long double result = Operand();
        if (failed_) return 0;
        while (c_ == '^') {
            Advance();
            const long double v = Operand();
            if (failed_) return 0;
            result = CheckedPower(result, v);
            if (report.errorCode) return Fail();
        }
        return result;
    }

    // The group after the "(" at pos, up to its ")".
    [[gnu::always_inline]] long double Group() {
        Advance();
        const long double v = Expression();
        if (failed_ || c_ != ')') return Fail();
        Advance();
        return v;
    }

    [[gnu::always_inline]] long double Operand() {
        const bool sign = c_ == '+' || c_ == '-';
        const bool minus = c_ == '-';
        if (sign) Advance();
        long double v;
        switch (c_ == kEnd ? static_cast<int>(kOtherByte) : kBytes.of[c_]) {
            case kDigitByte: {
                // As the scanner reads a number, but a code only declines.
                std::size_t length = ReadShortNumber(text_ + pos_, text_ + length_, v);
                if (!length) {
                    NumberStatus status = NumberStatus::kOk;
                    v = ReadNumberValue({text_ + pos_, static_cast<std::size_t>(length_ - pos_)}, length, status);
                    if (status != NumberStatus::kOk) return Fail();
                }
                pos_ += static_cast<int>(length);
                Settle();
                break;
            }
            case kLetterByte: {
                int kind;
                v = RecognizeName(pos_, kind);
                if (report.errorCode) return Fail();
                Settle();
                if (kind != kValue) {
                    if (sign || kind != kBuiltin) return Fail();
                    const int id = static_cast<int>(WholeOf(v));
                    v = Group();
                    if (failed_) return 0;
                    v = ApplyBuiltin(id, v);
                    if (report.errorCode) return Fail();
                }
                break;
            }
            case kOpenByte:
                if (sign) return Fail();
                v = Group();
                if (failed_) return 0;
                break;
            default: return Fail();
        }
        return minus ? -v : v;
    }

    const char* const text_ = engine.primer;
    const int length_ = engine.primer_lenght;
    int pos_;
    int c_ = kEnd;
    bool failed_ = false;
};

}  // namespace

void Tokenize() { TokenizeImpl(false); }
void TokenizeBody() { TokenizeImpl(true); }

bool EvaluateInOnePass(long double& value) {
    // Only a body can start so, and its scan refuses any value after it.
    if (engine.primer[0] == '=') return false;
    if (OnePass(engine.scanPos).Whole(value)) return true;
    report.errorCode = kOk;
    return false;
}

}  // namespace vorbex
