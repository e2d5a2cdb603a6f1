#include "engine/evaluator.h"

#include <cstring>

#include "engine/builtins.h"
#include "engine/faults.h"
#include "engine/scanner.h"
#include "engine/state.h"
#include "engine/syntax.h"
#include "engine/whole.h"
#include "tables/tables.h"

namespace vorbex {

namespace {

using Index = std::int32_t;

std::uint8_t KindAt(Index i) { return i >= 0 && i < engine.stream.tokenCount ? engine.stream.tokenKind[i] : 0; }

// Labels each token of the range with its bracket depth. Returns false after
// raising 3 or 4; sets `grouped` when no token stands outside all brackets.
bool BracketStructure(Index first, Index count, std::uint8_t* depthOf, bool& grouped) {
    int depth = 0;
    grouped = true;
    for (Index i = 0; i < count; ++i) {
        const std::uint8_t k = engine.stream.tokenKind[first + i];
        if (k == kOpen) ++depth;
        depthOf[i] = static_cast<std::uint8_t>(depth);
        if (k == kClose) --depth;
        if (depth < 0) {
            report.errorCode = kLackOpen;
            return false;
        }
        if (depthOf[i] == 0) grouped = false;
    }
    if (depth > 0) {
        report.errorCode = kLackClose;
        return false;
    }
    return true;
}

// An operand that a caller has split off already carries its bracket structure:
// it starts and ends outside all brackets of a valid range, so the caller's depths
// are its own. Any other range is walked anew.
bool StructureOf(Index first, Index count, const std::uint8_t* known, std::uint8_t* own, const std::uint8_t*& depthOf,
                 bool& grouped) {
    if (!known) {
        depthOf = own;
        return BracketStructure(first, count, own, grouped);
    }
    depthOf = known;
    grouped = true;
    for (Index i = 0; i < count && grouped; ++i) grouped = known[i] != 0;
    return true;
}

// For a range with no token outside brackets: the inside of its outer pair, or an error.
bool DropOuterBrackets(Index& first, Index& count) {
    if (KindAt(first) != kOpen) {
        report.errorCode = kBracketStructure;
        return false;
    }
    if (KindAt(first + count - 1) != kClose || count < 2) {
        report.errorCode = kLackClose;
        return false;
    }
    first += 1;
    count -= 2;
    return true;
}

// Walks the operands between the level's separators that stand outside all brackets.
class Operands {
public:
    Operands(Index first, Index count, const std::uint8_t* depthOf, std::uint8_t separator)
        : first_(first),
          end_(first + count),
          depthOf_(depthOf),
          separator_(separator),
          pos_(first),
          lastStart_(first) {}

    // The next operand and the separator before it (0 for the first); false when none is left.
    bool Next(Index& start, Index& length, long double& op) {
        if (done_) return false;
        op = pendingOp_;
        const Index from = pos_;
        while (pos_ < end_ && !IsSeparator(pos_)) ++pos_;
        length = pos_ - from;
        // An empty operand starts where the one before it started.
        start = length ? from : lastStart_;
        lastStart_ = start;
        if (pos_ < end_) {
            pendingOp_ = engine.stream.tokenValue[pos_];
            ++pos_;
        } else {
            done_ = true;
        }
        return true;
    }

private:
    bool IsSeparator(Index i) const { return depthOf_[i - first_] == 0 && engine.stream.tokenKind[i] == separator_; }

    Index first_, end_;
    const std::uint8_t* depthOf_;
    std::uint8_t separator_;
    Index pos_, lastStart_;
    long double pendingOp_ = 0;
    bool done_ = false;
};

// The operands between the separators, each worked out by `operand` and
// combined from the left by `combine`; the first fault ends the fold with 0.
template <typename Operand, typename Combine>
long double FoldOperands(Index first, Index count, const std::uint8_t* depthOf, std::uint8_t separator, Operand operand,
                         Combine combine) {
    Operands operands(first, count, depthOf, separator);
    Index start = first, length = 0;
    long double op;
    operands.Next(start, length, op);
    long double result = operand(start, length, depthOf + (start - first));
    if (report.errorCode) return 0;
    while (operands.Next(start, length, op)) {
        const long double v = operand(start, length, depthOf + (start - first));
        if (report.errorCode) return 0;
        result = combine(result, op, v);
        if (report.errorCode) return 0;
    }
    return result;
}

long double Term(Index first, Index count, const std::uint8_t* known);
long double Factor(Index first, Index count, const std::uint8_t* known);

// A range may not begin with "*" or "/".
bool RaisedLeadingMulDiv(Index first) {
    if (KindAt(first) != kMulDiv) return false;
    report.errorCode = engine.stream.tokenValue[first] == kMul ? kMultiplyNotHere : kDivideNotHere;
    return true;
}

bool IsFloatFault(ErrorCode code) { return code >= kFloatOverflow && code <= kFloatInvalid; }

// "name ( argument )" exactly, with the bracket after the name closing last.
bool IsCallShape(Index first, Index count) {
    if (count < 3 || KindAt(first + 1) != kOpen || KindAt(first + count - 1) != kClose) return false;
    int depth = 0;
    for (Index i = first + 1; i < first + count - 1; ++i) {
        const std::uint8_t k = engine.stream.tokenKind[i];
        if (k == kOpen) ++depth;
        if (k == kClose) --depth;
        if (depth <= 0) return false;
    }
    return depth == 1;
}

// A function body with FParam1 set to the argument; the caller's stream is put
// back afterwards.
long double CallBody(const char* formula, int length, long double argument) {
    SetFunctionArgument(argument);
    // Only the tokens in use are saved; nothing reads past tokenCount.
    struct {
        std::int32_t count;
        std::uint8_t kind[kMaxTokens];
        long double value[kMaxTokens];
    } saved;
    saved.count = engine.stream.tokenCount;
    std::memcpy(saved.kind, engine.stream.tokenKind, static_cast<std::size_t>(saved.count));
    std::memcpy(saved.value, engine.stream.tokenValue, sizeof(long double) * static_cast<std::size_t>(saved.count));
    LoadPrimer(formula, length);
    engine.scanPos = 0;
    TokenizeBody();
    long double result = 0;
    if (!report.errorCode) result = EvaluateStream();
    engine.stream.tokenCount = saved.count;
    std::memcpy(engine.stream.tokenKind, saved.kind, static_cast<std::size_t>(saved.count));
    std::memcpy(engine.stream.tokenValue, saved.value, sizeof(long double) * static_cast<std::size_t>(saved.count));
    return result;
}

long double CallUserFunction(int index, long double argument) {
    const char* formula = funcTable.records[index].formula;
    return CallBody(formula, static_cast<int>(strnlen(formula, kFormulaSize)), argument);
}

// Counts one virazenie step against the request's limit; at the limit the request fails.
[[gnu::always_inline]] inline bool CallLimitReached() {
    if (++engine.callCount != kCallLimit) return false;
    RaiseError(kGeneralError);
    return true;
}

}  // namespace

long double virazenie(Index first, Index count) {
    if (CallLimitReached()) return 0;
    std::uint8_t depthOf[kMaxTokens];
    for (;;) {
        bool grouped = false;
        if (!BracketStructure(first, count, depthOf, grouped)) return 0;
        if (!grouped) break;
        if (!DropOuterBrackets(first, count)) return 0;
    }
    if (RaisedLeadingMulDiv(first)) return 0;
    if (KindAt(first) == kAddSub) {
        report.errorCode = engine.stream.tokenValue[first] == kPlus ? kExtraPlus : kExtraMinus;
        return 0;
    }
    return FoldOperands(first, count, depthOf, kAddSub, Term, CheckedSum);
}

namespace {

// The steps term and factor share before they split their range: a single
// token, a bracket group, a leading "*" or "/". True when `answer` is the result.
bool AnsweredBeforeSplit(Index first, Index count, const std::uint8_t* known, std::uint8_t* own,
                         const std::uint8_t*& depthOf, long double& answer) {
    answer = 0;
    if (count == 1) {
        if (engine.stream.tokenKind[first] == kValue)
            answer = engine.stream.tokenValue[first];
        else
            report.errorCode = kGeneralError;
        return true;
    }
    bool grouped = false;
    if (!StructureOf(first, count, known, own, depthOf, grouped)) return true;
    if (grouped) {
        if (DropOuterBrackets(first, count)) answer = virazenie(first, count);
        return true;
    }
    return RaisedLeadingMulDiv(first);
}

long double Term(Index first, Index count, const std::uint8_t* known) {
    std::uint8_t own[kMaxTokens];
    const std::uint8_t* depthOf = nullptr;
    long double answer = 0;
    if (AnsweredBeforeSplit(first, count, known, own, depthOf, answer)) return answer;
    return FoldOperands(first, count, depthOf, kMulDiv, Factor, CheckedProduct);
}

long double Factor(Index first, Index count, const std::uint8_t* known) {
    std::uint8_t own[kMaxTokens];
    const std::uint8_t* depthOf = nullptr;
    long double answer = 0;
    if (AnsweredBeforeSplit(first, count, known, own, depthOf, answer)) return answer;
    const std::uint8_t head = KindAt(first);
    bool chain = false;
    for (Index i = 0; i < count && !chain; ++i) chain = depthOf[i] == 0 && engine.stream.tokenKind[first + i] == kPower;
    if (chain) {
        Operands operands(first, count, depthOf, kPower);
        Index start = 0, length = 0;
        long double op = 0;
        operands.Next(start, length, op);
        // Every operand is evaluated and the last code raised stays, except that a
        // floating-point fault ends the request at once, as a trap would.
        long double result = virazenie(start, length);
        while (!IsFloatFault(report.errorCode) && operands.Next(start, length, op)) {
            const long double v = virazenie(start, length);
            if (!report.errorCode) result = CheckedPower(result, v);
        }
        return report.errorCode ? 0 : result;
    }
    if (head == kBuiltin || head == kUserFunction) {
        if (!IsCallShape(first, count)) {
            report.errorCode = kGeneralError;
            return 0;
        }
        const long double argument = virazenie(first + 2, count - 3);
        if (report.errorCode) return 0;
        const int id = static_cast<int>(WholeOf(engine.stream.tokenValue[first]));
        return head == kUserFunction ? CallUserFunction(id, argument) : ApplyBuiltin(id, argument);
    }
    RaiseError(kGeneralError);
    return 0;
}

}  // namespace

long double term(Index first, Index count) { return Term(first, count, nullptr); }
long double factor(Index first, Index count) { return Factor(first, count, nullptr); }

namespace {

// On a well-formed stream no range the evaluator visits can be empty or
// misshapen, so one left-to-right walk does the same steps as virazenie, term
// and factor without splitting ranges.
long double Walked(Index first, Index end, const std::uint8_t* match);

// The end of the operand at p: a value, a bracket group, or a name and its group.
Index OperandEnd(Index p, const std::uint8_t* match) {
    const std::uint8_t k = engine.stream.tokenKind[p];
    if (k == kValue) return p + 1;
    return (k == kOpen ? match[p] : match[p + 1]) + 1;
}

// A factor's steps: a single operand, or a power chain of them.
long double WalkedFactor(Index& p, Index end, const std::uint8_t* match) {
    const std::uint8_t* kind = engine.stream.tokenKind;
    Index q = OperandEnd(p, match);
    if (q == end || kind[q] != kPower) {
        const Index at = p;
        p = q;
        if (kind[at] == kValue) return engine.stream.tokenValue[at];
        if (kind[at] == kOpen) return Walked(at + 1, q - 1, match);
        const long double argument = Walked(at + 2, q - 1, match);
        if (report.errorCode) return 0;
        const int id = static_cast<int>(WholeOf(engine.stream.tokenValue[at]));
        return kind[at] == kUserFunction ? CallUserFunction(id, argument) : ApplyBuiltin(id, argument);
    }
    long double result = Walked(p, q, match);
    p = q;
    while (!IsFloatFault(report.errorCode) && p < end && kind[p] == kPower) {
        q = OperandEnd(++p, match);
        const long double v = Walked(p, q, match);
        p = q;
        if (!report.errorCode) result = CheckedPower(result, v);
    }
    return report.errorCode ? 0 : result;
}

// A lone value is taken here: through WalkedFactor's shared return it would
// make a trip through memory.
[[gnu::always_inline]] inline long double WalkedFactorOrValue(Index& p, Index end, const std::uint8_t* match) {
    const std::uint8_t* kind = engine.stream.tokenKind;
    if (kind[p] == kValue && (p + 1 == end || kind[p + 1] != kPower)) return engine.stream.tokenValue[p++];
    return WalkedFactor(p, end, match);
}

// Inlined into the walk of a range, its only caller: a term is mostly one factor.
[[gnu::always_inline]] inline long double WalkedTerm(Index& p, Index end, const std::uint8_t* match) {
    long double result = WalkedFactorOrValue(p, end, match);
    if (report.errorCode) return 0;
    while (p < end && engine.stream.tokenKind[p] == kMulDiv) {
        const long double op = engine.stream.tokenValue[p++];
        const long double v = WalkedFactorOrValue(p, end, match);
        if (report.errorCode) return 0;
        result = CheckedProduct(result, op, v);
        if (report.errorCode) return 0;
    }
    return result;
}

// virazenie on a well-formed range, counted against the call limit the same way.
long double Walked(Index first, Index end, const std::uint8_t* match) {
    if (CallLimitReached()) return 0;
    while (engine.stream.tokenKind[first] == kOpen && match[first] == end - 1) {
        ++first;
        --end;
    }
    Index p = first;
    long double result = WalkedTerm(p, end, match);
    if (report.errorCode) return 0;
    while (p < end) {
        const long double op = engine.stream.tokenValue[p++];
        const long double v = WalkedTerm(p, end, match);
        if (report.errorCode) return 0;
        result = CheckedSum(result, op, v);
        if (report.errorCode) return 0;
    }
    return result;
}

}  // namespace

bool EvaluateIfWellFormed(long double& value) {
    std::uint8_t match[kMaxTokens];
    if (!WellFormed(engine.stream, match)) return false;
    value = Walked(0, engine.stream.tokenCount, match);
    return true;
}

FunctionValue CalculateFunctionAt(std::int32_t index, long double x) {
    engine.callCount = 0;
    SetErrorCode(kOk);
    const long double value = CallUserFunction(index, x);
    return report.errorCode ? FunctionValue{report.errorCode, 0} : FunctionValue{kOk, value};
}

FunctionValue CalculateFormulaAt(std::string_view formula, long double x) {
    engine.callCount = 0;
    SetErrorCode(kOk);
    const long double value = CallBody(formula.data(), static_cast<int>(formula.size()), x);
    return report.errorCode ? FunctionValue{report.errorCode, 0} : FunctionValue{kOk, value};
}

long double EvaluateStream() {
    long double value;
    return EvaluateIfWellFormed(value) ? value : virazenie(0, engine.stream.tokenCount);
}

}  // namespace vorbex
