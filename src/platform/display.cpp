/*
 * ChooseDisplay settles on a platform from the command line first, then the environment, and tries
 * its display with a short connection of its own. An empty string means success throughout; other
 * text is the message to show. When the choice is made here rather than by the user, it reaches Qt
 * through QT_QPA_PLATFORM, so ChooseDisplay must run before the application object is built and
 * ForgetChosenPlatform after it.
 */
#include "platform/display.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QLibraryInfo>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace vorbex::platform {

namespace {

// True only after Choose() has written QT_QPA_PLATFORM, so a value the user set is never removed.
bool chosePlatform = false;

// An unset variable and an empty one look the same to callers.
std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Qt's own options, which it takes with one dash or two.
std::string QtOption(int argc, char** argv, std::string_view name) {
    std::string value;
    // The last occurrence wins, and an option with no argument after it is ignored. For "display",
    // "--display" loses one dash and matches at 8 characters; its value is then skipped, so it is
    // not read as an option.
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with("--")) arg.remove_prefix(1);
        if (arg.size() == name.size() + 1 && arg.substr(1) == name && arg[0] == '-') value = argv[++i];
    }
    return value;
}

// "wayland;xcb" names plugins to try in turn; each may carry ":options".
std::vector<std::string> PlatformNames(const std::string& list) {
    std::vector<std::string> names;
    std::string_view rest = list;
    while (!rest.empty()) {
        // Options are cut off and empty entries dropped: "wayland:a;;xcb" gives "wayland" and
        // "xcb".
        const std::size_t end = rest.find(';');
        std::string_view entry = rest.substr(0, end);
        entry = entry.substr(0, entry.find(':'));
        if (!entry.empty()) names.emplace_back(entry);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return names;
}

std::string OpenX(const std::string& display) {
    if (display.empty()) return "cannot open display: DISPLAY is not set";
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    // xcb_connect returns a connection object even on failure, so the error has to be asked for,
    // and the object is released either way.
    const bool failed = xcb_connection_has_error(c) != 0;
    xcb_disconnect(c);
    return failed ? "cannot open display '" + display + "'" : "";
}

std::string OpenWayland() {
    // A socket handed over by the compositor is already open.
    if (!Environment("WAYLAND_SOCKET").empty()) return "";
    std::string name = Environment("WAYLAND_DISPLAY");
    if (name.empty()) name = "wayland-0";
    std::string path = name;
    // An absolute name is the socket's path; any other lies in the runtime directory, so
    // "wayland-0" becomes "/run/user/1000/wayland-0" when that directory is "/run/user/1000".
    if (name.front() != '/') {
        const std::string runtime = Environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) return "cannot open Wayland display '" + name + "': XDG_RUNTIME_DIR is not set";
        path = runtime + "/" + name;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path exactly as long as sun_path is refused too, since the copy below includes the
    // terminating null.
    if (path.size() >= sizeof address.sun_path) return "cannot open Wayland display '" + name + "'";
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // connect() is skipped when no socket could be made.
    const bool failed =
        socket < 0 || ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0;
    if (socket >= 0) ::close(socket);
    return failed ? "cannot open Wayland display '" + name + "'" : "";
}

bool WaylandPluginInstalled() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty();
}

void Choose(const char* platform) {
    setenv("QT_QPA_PLATFORM", platform, 1);
    chosePlatform = true;
}

}  // namespace

std::string ChooseDisplay(int argc, char** argv) {
    const std::string option = QtOption(argc, argv, "display");
    const std::string x = option.empty() ? Environment("DISPLAY") : option;
    const bool wayland = !Environment("WAYLAND_DISPLAY").empty();
    std::string platform = QtOption(argc, argv, "platform");
    if (platform.empty()) platform = Environment("QT_QPA_PLATFORM");
    if (platform.empty()) {
        if (!wayland && x.empty()) return "cannot open display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        if (!x.empty()) {
            // With X alone the variable stays unset and the platform is left to Qt; it is set only
            // where Wayland is offered as well.
            if (wayland) Choose("xcb");
            return OpenX(x);
        }
        // Only Wayland: Qt would try X first, which is not there.
        if (std::string problem = OpenWayland(); !problem.empty()) return problem;
        if (!WaylandPluginInstalled()) return "cannot open Wayland display: Qt's wayland platform is not installed";
        Choose("wayland");
        return "";
    }
    // Qt takes the first plugin that starts, so the first display that opens is the one used.
    std::string first;
    // Names other than xcb and wayland* are not tried and count as usable, so "xcb;offscreen"
    // succeeds without an X server. If every entry fails, the first one's message is returned, as
    // that is the platform preferred.
    for (const std::string& name : PlatformNames(platform)) {
        std::string problem;
        if (name == "xcb") {
            problem = OpenX(x);
        } else if (name.starts_with("wayland")) {
            problem = OpenWayland();
        }
        if (problem.empty()) return "";
        if (first.empty()) first = problem;
    }
    return first;
}

void ForgetChosenPlatform() {
    if (chosePlatform) unsetenv("QT_QPA_PLATFORM");
    // Cleared so that a second call leaves alone a value set in the meantime.
    chosePlatform = false;
}

}  // namespace vorbex::platform
