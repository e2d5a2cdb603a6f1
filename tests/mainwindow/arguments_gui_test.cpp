// The desktop program's own arguments, answered before the toolkit needs a display.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"

namespace vorbex::testing {
namespace {

using testing::RunShell;
using testing::ShellQuote;

TEST(DesktopArguments, HelpAndVersionNeedNoDisplay) {
    const char* program = VORBEX_CALCULATOR;
    // With no display and the display platform, the toolkit would abort.
    const std::string run = "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb " + ShellQuote(program);
    const auto version = RunShell(run + " --version");
    EXPECT_EQ(version.exit, 0);
    EXPECT_EQ(version.out, "vorbex-calculator 1.1.0\n");
    const auto help = RunShell(run + " --help");
    EXPECT_EQ(help.exit, 0);
    EXPECT_EQ(help.out.rfind("usage: vorbex-calculator ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--version"), std::string::npos);
}

}  // namespace
}  // namespace vorbex::testing
