/*
 * Splits a typed line such as "f(x)=2*x" into a name and a formula, and stores such a pair in the
 * function table. Storing goes through the name, length, formula and free-slot checks first, and
 * SetFunction runs only once they have passed.
 */
#include "session/functiondefinition.h"

#include "base/blanks.h"
#include "base/errors.h"
#include "engine/formula.h"
#include "engine/names.h"
#include "tables/tables.h"

namespace vorbex {

std::optional<FunctionDefinition> ReadFunctionDefinition(std::string_view text) {
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    std::string_view head = TrimmedBlanks(text.substr(0, equals));
    if (head.empty() || head.back() != ')') return std::nullopt;
    head.remove_suffix(1);
    // With the closing bracket gone, "f(x" leaves "x" after its last "(".
    const std::size_t open = head.rfind('(');
    if (open == std::string_view::npos || TrimmedBlanks(head.substr(open + 1)) != "x") return std::nullopt;
    return FunctionDefinition{std::string(TrimmedBlanks(head.substr(0, open))),
                              std::string(TrimmedBlanks(text.substr(equals + 1)))};
}

std::string DefineFunction(const FunctionDefinition& definition) {
    const std::string_view nameFault = NameFault(definition.name);
    if (!nameFault.empty()) return std::string(nameFault);
    if (definition.name.size() > static_cast<std::size_t>(kNameLimit))
        return std::string(MessageOf(kNameTooLong).View());
    std::string fault = FormulaFault(definition.formula);
    if (!fault.empty()) return fault;
    // Only a name not yet in the table needs a free slot, so a formula can still be replaced when
    // the table is full.
    if (FindFunction(definition.name.c_str()) < 0 && FunctionCount() >= kSpareSlot)
        return std::string(MessageOf(kTooManyFunctions).View());
    SetFunction(definition.name.c_str(), definition.formula.c_str());
    return {};
}

}  // namespace vorbex
