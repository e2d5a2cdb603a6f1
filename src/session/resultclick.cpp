/*
 * Builds the new command text from a results line, with one case per mode joining the command text
 * to one side of the equals sign. Nothing is kept between calls.
 */
#include "session/resultclick.h"

#include <cstddef>

namespace vorbex {

namespace {

// Appends the result part of `line` to `text`; with `plusRule` each "=" also
// brings a "+" unless a "-" follows the character it skips.
void WalkResult(std::string_view line, bool plusRule, std::string& text) {
    bool copying = false;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // This runs before copying is turned on below, so the first "=" is left out but later ones
        // are kept: "a=b= 5" loses the b and the space and gives "=5".
        if (copying) text.push_back(c);
        if (c != '=') {
            ++i;
            continue;
        }
        copying = true;
        if (plusRule && !(i + 2 < line.size() && line[i + 2] == '-')) text.push_back('+');
        i += 2;
    }
}

std::string_view ExpressionPart(std::string_view line) {
    // A line without "=" has an empty expression part, so mode 3 then adds just the "+".
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : line.substr(0, equals);
}

}  // namespace

std::string TakeResultLine(int mode, std::string_view line, std::string_view commandText) {
    std::string text;
    switch (mode) {
        case kCopyResult: WalkResult(line, false, text); break;
        case kAddResult:
            text.assign(commandText);
            WalkResult(line, true, text);
            break;
        case kCopyExpression: text.assign(ExpressionPart(line)); break;
        case kAddExpression: text.assign(commandText).append("+").append(ExpressionPart(line)); break;
        default: text.assign(commandText); break;
    }
    return text;
}

}  // namespace vorbex
