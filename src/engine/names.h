// The rules of variable and function names, shared by the engine and the dialogs.
#pragma once

#include <string_view>

namespace vorbex {

constexpr bool IsNameLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsNameDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsNameCharacter(char c) { return IsNameLetter(c) || IsNameDigit(c); }

// "PI", "Pi", "pi", "E" and "e": the constants, which no assignment may target.
constexpr bool IsConstantName(std::string_view name) {
    return name == "PI" || name == "Pi" || name == "pi" || name == "E" || name == "e";
}

}  // namespace vorbex
