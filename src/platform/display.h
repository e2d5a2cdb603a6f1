// The display the program opens, chosen and tried before the toolkit starts: Qt
// ends a program whose display it cannot open with an abort and a core dump.
#pragma once

#include <string>

namespace vorbex::platform {

// Where a Wayland session also offers X (XWayland) and the user chose no platform
// (-platform or QT_QPA_PLATFORM), X is taken: only there can the program place its
// windows. Then the display of the platform to be used is opened once and closed
// again. Returns the line to say when it cannot be opened, such as "cannot open
// display ':69'", and nothing for a platform without a display (offscreen).
std::string ChooseDisplay(int argc, char** argv);

// Called once the application object exists: the choice made above is not
// handed on to the programs this one starts.
void ForgetChosenPlatform();

}  // namespace vorbex::platform
