// Blanks around the words of a typed line: spaces and tabs.
#pragma once

#include <string_view>

namespace vorbex {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// `text` without the blanks at either end; loops, not searches, since the
// console asks this of lines it reads.
constexpr std::string_view TrimmedBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace vorbex
