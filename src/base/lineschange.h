// What one change did to a list of lines, as the list's owner tells its views.
#pragma once

namespace vorbex {

// Lines dropped from the front and back of the old list, then lines added at the
// front and end; or the whole list replaced, when the counts say nothing.
struct LinesChange {
    bool replaced = false;
    int droppedFromFront = 0;
    int droppedFromBack = 0;
    int addedAtFront = 0;
    int addedAtEnd = 0;

    static constexpr LinesChange Replaced() { return {.replaced = true}; }
    // How many lines the list gained, which is negative when it lost some.
    constexpr int Growth() const { return addedAtFront + addedAtEnd - droppedFromFront - droppedFromBack; }
};

}  // namespace vorbex
