#include "session/functiondefinition.h"

#include "base/errors.h"
#include "engine/formula.h"
#include "engine/names.h"
#include "tables/tables.h"

namespace vorbex {

namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Loops, not searches: the console asks this of every line it reads.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<FunctionDefinition> ReadFunctionDefinition(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    std::string_view head = Trimmed(text.substr(0, equals));
    if (head.empty() || head.back() != ')') return std::nullopt;
    head.remove_suffix(1);
    const std::size_t open = head.rfind('(');
    if (open == std::string_view::npos || Trimmed(head.substr(open + 1)) != "x") return std::nullopt;
    return FunctionDefinition{std::string(Trimmed(head.substr(0, open))),
                              std::string(Trimmed(text.substr(equals + 1)))};
}

std::string DefineFunction(const FunctionDefinition& definition) {
    const std::string_view nameFault = NameFault(definition.name);
    if (!nameFault.empty()) return std::string(nameFault);
    if (definition.name.size() > static_cast<std::size_t>(kNameLimit))
        return std::string(MessageOf(kNameTooLong).View());
    std::string fault = FormulaFault(definition.formula);
    if (!fault.empty()) return fault;
    if (FindFunction(definition.name.c_str()) < 0 && FunctionCount() >= kSpareSlot)
        return std::string(MessageOf(kTooManyFunctions).View());
    SetFunction(definition.name.c_str(), definition.formula.c_str());
    return {};
}

}  // namespace vorbex
