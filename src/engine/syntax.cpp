#include "engine/syntax.h"

#include "engine/state.h"

namespace vorbex {

namespace {

bool IsOperator(std::uint8_t k) { return k == kMulDiv || k == kAddSub || k == kPower; }
bool IsFunctionName(std::uint8_t k) { return k == kBuiltin || k == kUserFunction; }

}  // namespace

void CheckSyntax() {
    const TokenStream& s = engine.stream;
    const int n = s.tokenCount;
    const std::uint8_t* kind = s.tokenKind;
    const long double* value = s.tokenValue;

    bool anyValue = false;
    for (int i = 0; i < n; ++i) anyValue = anyValue || kind[i] == kValue;
    if (!anyValue) RaiseError(kNoOperand);

    for (int i = 1; i < n; ++i) {
        if (kind[i - 1] == kValue && kind[i] == kValue) RaiseError(kAdjacentValues);
    }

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
        if (depth < 0) RaiseError(kLackOpen);
    }
    if (depth > 0) RaiseError(kLackClose);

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

    for (int i = 1; i < n - 1; ++i) {
        const std::uint8_t after = kind[i + 1];
        if (kind[i] == kClose && after != kMulDiv && after != kAddSub && after != kClose && after != kPower)
            RaiseError(kOperatorAfterBracket);
    }
}

}  // namespace vorbex
