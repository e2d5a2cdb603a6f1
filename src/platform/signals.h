// Signals that end a session (log-out, a closed terminal, kill), delivered to the
// event loop instead of killing the program in the middle of its work; and the end
// of the display, which the toolkit does not survive.
#pragma once

#include <functional>
#include <initializer_list>

namespace vorbex::platform {

// From now on each of the signal `numbers` calls `handler` with its number from the event
// loop, as soon as the loop is free; the signal itself only wakes the loop.
// Call once, after the application object exists.
void DeliverSignals(std::initializer_list<int> numbers, std::function<void(int)> handler);

// From now on, when the connection to the X server breaks (the server died, the link
// dropped), `last` runs once on the GUI thread, just before the toolkit ends the program
// with status 1. The display is gone then: `last` may show nothing. An empty `last`
// disarms.
void WhenDisplayLost(std::function<void()> last);

// Whether the display was lost: true from just before `last` runs.
bool DisplayLost();

}  // namespace vorbex::platform
