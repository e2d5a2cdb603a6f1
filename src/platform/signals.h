// Signals that end a session (log-out, a closed terminal, kill), delivered to the
// event loop instead of killing the program in the middle of its work.
#pragma once

#include <functional>
#include <initializer_list>

namespace vorbex::platform {

// From now on each of the signal `numbers` calls `handler` with its number from the event
// loop, as soon as the loop is free; the signal itself only wakes the loop.
// Call once, after the application object exists.
void DeliverSignals(std::initializer_list<int> numbers, std::function<void(int)> handler);

}  // namespace vorbex::platform
