#include "session/firststart.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "session/history.h"
#include "settings/settings.h"
#include "tables/datafile.h"

namespace vorbex {

namespace {

// Only a name that leads nowhere is missing; a file the system refuses is there.
bool Missing(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) != 0 && errno == ENOENT;
}

}  // namespace

bool IsFirstStart() { return Missing(CurrentDataFile) && Missing(kHistoryFile) && Missing(kSettingsFile); }

}  // namespace vorbex
