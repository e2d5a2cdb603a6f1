// Whether a session starts in its folder for the first time.
#pragma once

namespace vorbex {

// A first start: none of the files a session keeps in its working folder exists
// yet (CurrentDataFile, the history file, the settings file), so a file missing
// at start-up is only one not made yet, and its loading message is left out.
// At a later start (any one of them there) a missing file is still reported:
// the settings file alone says an earlier session ran here. Anything in a
// file's place, even a dangling link, counts as there. Call before the loads.
bool IsFirstStart();

}  // namespace vorbex
