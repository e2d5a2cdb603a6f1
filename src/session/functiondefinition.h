// A user function defined by a line "NAME(x)=FORMULA", as the console takes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorbex {

struct FunctionDefinition {
    std::string name;
    std::string formula;
};

// The parts of `text` when it has the shape NAME(x)=FORMULA (blanks allowed
// around each part); nothing otherwise. The parts are not checked here.
std::optional<FunctionDefinition> ReadFunctionDefinition(std::string_view text);

// Checks the name and the formula as the Add Function dialog does, then adds
// the function or replaces the formula of the one of that name (its comment
// stays). Returns the fault's message, or "" when the function was stored.
std::string DefineFunction(const FunctionDefinition& definition);

}  // namespace vorbex
