#include "engine/syntax.h"

namespace vorbex {

namespace {

using Kind = std::uint8_t;

constexpr bool IsOperator(Kind k) { return k == kMulDiv || k == kAddSub || k == kPower; }
constexpr bool IsFunctionName(Kind k) { return k == kBuiltin || k == kUserFunction; }
constexpr bool StartsOperand(Kind k) { return k == kValue || k == kOpen || IsFunctionName(k); }
constexpr bool EndsOperand(Kind k) { return k == kValue || k == kClose; }

// The grammar: kFollows[a][b] when a token of kind b may come after one of kind
// a; kind 0 stands for the start of the stream.
constexpr Kind kStart = 0;
constexpr int kKinds = kUserFunction + 1;

constexpr bool Follows(Kind a, Kind b) {
    if (EndsOperand(a)) return IsOperator(b) || b == kClose;
    if (IsFunctionName(a)) return b == kOpen;
    return StartsOperand(b);  // the start, an operator or "("
}

struct FollowTable {
    bool may[kKinds][kKinds] = {};
    constexpr FollowTable() {
        for (int a = 0; a < kKinds; ++a) {
            for (int b = 0; b < kKinds; ++b) may[a][b] = Follows(static_cast<Kind>(a), static_cast<Kind>(b));
        }
    }
};

constexpr FollowTable kFollows;

// The same as one mask of the kinds that may follow each kind, for the walk's check.
constexpr struct FollowMasks {
    std::uint16_t may[kKinds] = {};
    constexpr FollowMasks() {
        for (int a = 0; a < kKinds; ++a) {
            for (int b = 0; b < kKinds; ++b) {
                if (kFollows.may[a][b]) may[a] = static_cast<std::uint16_t>(may[a] | 1 << b);
            }
        }
    }
} kFollowMasks;

// The checks, in the order they run. Each reports every failure it finds.

void NeedsAValue(const TokenStream& s) {
    for (int i = 0; i < s.tokenCount; ++i) {
        if (s.tokenKind[i] == kValue) return;
    }
    RaiseError(kNoOperand);
}

// Raises `code` for each neighbour pair (from the pair at `from`) that `bad` refuses.
template <typename Bad>
void RaiseForPairs(const TokenStream& s, Bad bad, ErrorCode code, int from = 1) {
    for (int i = from; i < s.tokenCount; ++i) {
        if (bad(s.tokenKind[i - 1], s.tokenKind[i])) RaiseError(code);
    }
}

void ValuesApart(const TokenStream& s) {
    RaiseForPairs(
        s, [](Kind a, Kind b) { return a == kValue && b == kValue; }, kAdjacentValues);
}

// Only the first pair of operators counts; its code names the operator in excess.
void OperatorsApart(const TokenStream& s) {
    const Kind* kind = s.tokenKind;
    const long double* value = s.tokenValue;
    for (int i = 1; i < s.tokenCount; ++i) {
        if (!IsOperator(kind[i - 1]) || !IsOperator(kind[i])) continue;
        if (kind[i] == kMulDiv) {
            RaiseError(value[i] == kMul ? kExtraMultiply : kExtraDivide);
        } else if (kind[i - 1] == kPower) {
            RaiseError(kMisusedPower);
        } else if (kind[i - 1] == kAddSub) {
            RaiseError(value[i - 1] == kMinus ? kExtraMinus : kExtraPlus);
        } else {
            RaiseError(value[i - 1] == kMul ? kExtraMultiply : kExtraDivide);
        }
        return;
    }
}

// A ")" with no value since the last "(", a ")" too many at each place, a "(" left open.
void BracketsPair(const TokenStream& s) {
    int depth = 0;
    bool opening = false;
    bool empty = true;
    for (int i = 0; i < s.tokenCount; ++i) {
        const Kind k = s.tokenKind[i];
        if (k == kOpen) {
            ++depth;
            opening = true;
            empty = true;
        } else if (k == kValue && opening) {
            empty = false;
        } else if (k == kClose) {
            --depth;
            if (empty) RaiseError(kNothingInBrackets);
            opening = false;
            empty = false;
        }
        if (depth < 0) RaiseError(kLackOpen);
    }
    if (depth > 0) RaiseError(kLackClose);
}

void NoEmptyBrackets(const TokenStream& s) {
    RaiseForPairs(
        s, [](Kind a, Kind b) { return a == kOpen && b == kClose; }, kEmptyBrackets);
}

void NoOperatorBeforeClose(const TokenStream& s) {
    RaiseForPairs(
        s, [](Kind a, Kind b) { return b == kClose && (a == kMulDiv || a == kAddSub); }, kOperatorBeforeClose);
}

void OperatorBeforeBracket(const TokenStream& s) {
    RaiseForPairs(
        s, [](Kind a, Kind b) { return b == kOpen && !IsOperator(a) && a != kOpen && !IsFunctionName(a); },
        kOperatorBeforeBracket);
}

void NotStartingWithClose(const TokenStream& s) {
    if (s.tokenCount > 0 && s.tokenKind[0] == kClose) RaiseError(kStartsWithClose);
}

// A ")" at the start is left to the check before.
void OperatorAfterBracket(const TokenStream& s) {
    RaiseForPairs(
        s, [](Kind a, Kind b) { return a == kClose && b != kMulDiv && b != kAddSub && b != kClose && b != kPower; },
        kOperatorAfterBracket, 2);
}

constexpr void (*kChecks[])(const TokenStream&) = {
    NeedsAValue,            // kNoOperand
    ValuesApart,            // kAdjacentValues
    OperatorsApart,         // kExtraMultiply, kExtraDivide, kMisusedPower, kExtraMinus, kExtraPlus
    BracketsPair,           // kNothingInBrackets, kLackOpen, kLackClose
    NoEmptyBrackets,        // kEmptyBrackets
    NoOperatorBeforeClose,  // kOperatorBeforeClose
    OperatorBeforeBracket,  // kOperatorBeforeBracket
    NotStartingWithClose,   // kStartsWithClose
    OperatorAfterBracket,   // kOperatorAfterBracket
};

}  // namespace

bool WellFormed(const TokenStream& s, std::uint8_t* match) {
    std::uint8_t open[kMaxTokens];
    int depth = 0;
    Kind before = kStart;
    for (int i = 0; i < s.tokenCount; ++i) {
        const Kind k = s.tokenKind[i];
        if (k >= kKinds || !(kFollowMasks.may[before] >> k & 1)) return false;
        // Brackets are the two smallest kinds: one test passes every other token.
        static_assert(kOpen == 1 && kClose == 2);
        if (k <= kClose) {
            if (k == kOpen) {
                open[depth++] = static_cast<std::uint8_t>(i);
            } else {
                if (depth == 0) return false;
                match[open[--depth]] = static_cast<std::uint8_t>(i);
            }
        }
        before = k;
    }
    return EndsOperand(before) && depth == 0;
}

void CheckSyntax() {
    for (auto check : kChecks) check(engine.stream);
}

}  // namespace vorbex
