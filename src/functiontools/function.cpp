/*
 * Turns typed text into a function of x or a single number, both evaluated by the engine. Parse
 * settles the formula once, and Value runs it at each x, returning the error code beside the value
 * so that a gap does not stop the caller. Value sets up no QuietEvaluation itself, whereas At and
 * ReadArgument each hold one.
 */
#include "functiontools/function.h"

#include "base/blanks.h"
#include "engine/builtins.h"
#include "engine/engine.h"
#include "engine/formula.h"
#include "tables/tables.h"

namespace vorbex {

namespace {

std::string MessageString(ErrorCode code) {
    const MessageText message = MessageOf(code);
    return std::string(message.View());
}

}  // namespace

std::optional<FunctionOfX> FunctionOfX::Parse(std::string_view text, std::string& fault) {
    text = TrimmedBlanks(text);
    const std::string name(text);
    // Looked up before the built-ins, so a stored function wins over a built-in of the same name;
    // text longer than kNameLimit skips the lookup.
    const std::int32_t index = text.size() <= static_cast<std::size_t>(kNameLimit) ? FindFunction(name.c_str()) : -1;
    if (index >= 0) return FunctionOfX(FunctionName(index), FunctionFormula(index));
    // A built-in's name alone is the built-in of x: "sin" is sin(x).
    for (const BuiltinName& builtin : kBuiltinNames) {
        if (builtin.name == text) return FunctionOfX(name, name + "(x)");
    }
    fault = FormulaFault(text);
    if (!fault.empty()) return std::nullopt;
    return FunctionOfX(name, name);
}

Point FunctionOfX::Value(long double x) const {
    const FunctionValue v = CalculateFormulaAt(formula_, x);
    return {v.error, v.value};
}

Point FunctionOfX::At(long double x) const {
    const QuietEvaluation quiet;
    return Value(x);
}

std::optional<long double> ReadArgument(std::string_view text, bool infinite, std::string& fault) {
    text = TrimmedBlanks(text);
    if (infinite) {
        if (text == "inf" || text == "+inf") return HUGE_VALL;
        if (text == "-inf") return -HUGE_VALL;
    }
    // Tested before CalculateText runs, so an assignment is refused without being evaluated.
    if (text.find('=') != std::string_view::npos) {
        fault = "an argument cannot assign: " + std::string(text);
        return std::nullopt;
    }
    if (text.empty()) {
        fault = "empty argument";
        return std::nullopt;
    }
    const QuietEvaluation quiet;
    const CalcResult& result = CalculateText(text);
    if (result.error != kOk) {
        fault = MessageString(result.error);
        return std::nullopt;
    }
    return result.value;
}

long double SureValue(long double value, long double error) {
    // The negated comparison also catches a NaN error.
    if (!(error > 0) || !std::isfinite(value) || !std::isfinite(error)) return value;
    // An error of 0.03 has log10 near -1.52, raised to -1, so quantum is 0.1 and 1.2345 becomes 12
    // * 0.1 = 1.2.
    const long double quantum = std::pow(10.0L, std::ceil(std::log10(error)));
    if (std::fabs(value) >= quantum * 1e17L) return value;
    return std::nearbyint(value / quantum) * quantum;
}

}  // namespace vorbex
