// Taking a results line back into the command line, as "Click on result" says.
#pragma once

#include <string>
#include <string_view>

namespace vorbex {

// The modes of clickOnResultMode.
enum ResultClickMode : int {
    kCopyResult = 0,      // the result part
    kAddResult = 1,       // the command text, "+" unless the result begins with "-", the result part
    kCopyExpression = 2,  // the expression part (the text before the first "=")
    kAddExpression = 3,   // the command text, "+", the expression part
};

// The new command text when `line` is taken in `mode` with `commandText` in the
// command line. The result part is walked character by character: each "=" turns
// copying on and skips the character after it (in mode 1 followed by a "+" unless
// the character after the skipped one is "-"; the end of the line counts as not
// "-"). A mode outside 0..3 returns `commandText` unchanged. The text is not
// limited to 100 characters. With no line to take (an empty results list) the
// caller does nothing and does not call this.
std::string TakeResultLine(int mode, std::string_view line, std::string_view commandText);

}  // namespace vorbex
