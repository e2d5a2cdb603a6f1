/*
 * Judges the token stream by neighbouring kinds, by bracket depth and by the presence of a value.
 * CheckSyntax first runs AllChecksPass, a single pass over a pair table built at compile time, and
 * returns at once when that succeeds. Otherwise separate loops run in a fixed order and a later
 * failure's code replaces an earlier one, so moving a loop changes which error is seen. A rule
 * must be kept in both places: a failure that the fast pass lets through is not reported.
 */
#include "engine/syntax.h"

#include "engine/state.h"

namespace vorbex {

namespace {

constexpr bool IsOperator(std::uint8_t k) { return k == kMulDiv || k == kAddSub || k == kPower; }
constexpr bool IsFunctionName(std::uint8_t k) { return k == kBuiltin || k == kUserFunction; }

}  // namespace

namespace {

// badPair[a][b]: tokens of kinds a, b side by side fail one of the neighbour
// checks. A ")" first fails the first-token check anyway, so the ")" rule may
// apply at every position here.
struct PairTable {
    bool badPair[9][9] = {};
    constexpr PairTable() {
        for (int a = 0; a < 9; ++a) {
            for (int b = 0; b < 9; ++b) {
                const auto ka = static_cast<std::uint8_t>(a), kb = static_cast<std::uint8_t>(b);
                badPair[a][b] = (ka == kValue && kb == kValue) || (IsOperator(ka) && IsOperator(kb)) ||
                                (ka == kOpen && kb == kClose) || (kb == kClose && (ka == kMulDiv || ka == kAddSub)) ||
                                (kb == kOpen && !IsOperator(ka) && ka != kOpen && !IsFunctionName(ka)) ||
                                (ka == kClose && kb != kMulDiv && kb != kAddSub && kb != kClose && kb != kPower);
            }
        }
    }
};

constexpr PairTable kPairs;

// One pass that tells whether all nine checks pass. Most command lines do, so
// the ordered checks, which report each failure, run only for the others.
bool AllChecksPass(const std::uint8_t* kind, int n) {
    if (n == 0 || kind[0] == kClose) return false;
    bool anyValue = false;
    int depth = 0;
    bool opening = false;
    bool empty = true;
    std::uint8_t before = 0;
    for (int i = 0; i < n; ++i) {
        const std::uint8_t k = kind[i];
        // The range test has to come first: a kind such as kEnd (100) would index past the 9 by 9
        // table.
        if (k > kUserFunction || (i > 0 && kPairs.badPair[before][k])) return false;
        before = k;
        if (k == kValue) {
            anyValue = true;
            if (opening) empty = false;
        } else if (k == kOpen) {
            ++depth;
            opening = true;
            empty = true;
        } else if (k == kClose) {
            // Catches brackets whose neighbours are all allowed: in "(sin)" no pair is bad, but no
            // value has cleared empty when ")" comes.
            if (--depth < 0 || empty) return false;
            opening = false;
            // A closed bracket counts as content of the one around it, so the second ")" of
            // "((2))" passes.
            empty = false;
        }
    }
    return anyValue && depth == 0;
}

}  // namespace

void CheckSyntax() {
    const TokenStream& s = engine.stream;
    if (AllChecksPass(s.tokenKind, s.tokenCount)) return;
    const int n = s.tokenCount;
    const std::uint8_t* kind = s.tokenKind;
    const long double* value = s.tokenValue;

    bool anyValue = false;
    for (int i = 0; i < n; ++i) anyValue = anyValue || kind[i] == kValue;
    if (!anyValue) RaiseError(kNoOperand);

    for (int i = 1; i < n; ++i) {
        if (kind[i - 1] == kValue && kind[i] == kValue) RaiseError(kAdjacentValues);
    }

    // Reports just the first pair of operators. A * or / in second place is blamed itself, so +
    // then * gives kExtraMultiply. Otherwise the first one is blamed: ^ then + gives
    // kMisusedPower, - then ^ gives kExtraMinus.
    for (int i = 1; i < n; ++i) {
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
        break;
    }

    int depth = 0;
    bool opening = false;
    bool empty = true;
    for (int i = 0; i < n; ++i) {
        if (kind[i] == kOpen) {
            ++depth;
            opening = true;
            empty = true;
        } else if (kind[i] == kValue && opening) {
            empty = false;
        } else if (kind[i] == kClose) {
            --depth;
            if (empty) RaiseError(kNothingInBrackets);
            opening = false;
            empty = false;
        }
        // Tested after each token because ")2(" comes back to depth 0 and would look balanced at
        // the end.
        if (depth < 0) RaiseError(kLackOpen);
    }
    if (depth > 0) RaiseError(kLackClose);

    // "()" has already raised kNoOperand and kNothingInBrackets by now; this narrower code
    // replaces them.
    for (int i = 1; i < n; ++i) {
        if (kind[i - 1] == kOpen && kind[i] == kClose) RaiseError(kEmptyBrackets);
    }

    for (int i = 1; i < n; ++i) {
        if (kind[i] == kClose && (kind[i - 1] == kMulDiv || kind[i - 1] == kAddSub)) RaiseError(kOperatorBeforeClose);
    }

    for (int i = 1; i < n; ++i) {
        const std::uint8_t before = kind[i - 1];
        if (kind[i] == kOpen && !IsOperator(before) && before != kOpen && !IsFunctionName(before))
            RaiseError(kOperatorBeforeBracket);
    }

    if (n > 0 && kind[0] == kClose) RaiseError(kStartsWithClose);

    // "(2)(3)" raises kOperatorBeforeBracket in the loop above and then kOperatorAfterBracket
    // here, which stays.
    for (int i = 1; i < n - 1; ++i) {
        const std::uint8_t after = kind[i + 1];
        if (kind[i] == kClose && after != kMulDiv && after != kAddSub && after != kClose && after != kPower)
            RaiseError(kOperatorAfterBracket);
    }
}

}  // namespace vorbex
