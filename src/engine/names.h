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

// What the Add dialogs say of a name, or "" when it is acceptable. Its length
// is the caller's to check: the dialogs' fields hold no more than fits.
constexpr std::string_view NameFault(std::string_view name) {
    if (name.empty()) return "empty name";
    if (!IsNameLetter(name.front())) return "name must start with a letter";
    for (const char c : name.substr(1)) {
        if (!IsNameCharacter(c)) return "name must be only of letters and digits";
    }
    return "";
}

}  // namespace vorbex
