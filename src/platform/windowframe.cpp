#include "platform/windowframe.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vorbex::platform {

namespace {

// Null without an application object or on a platform other than X11; both public functions test
// for it.
xcb_connection_t* Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

struct Atoms {
    xcb_atom_t request = XCB_ATOM_NONE;
    xcb_atom_t extents = XCB_ATOM_NONE;
    xcb_atom_t supported = XCB_ATOM_NONE;
    xcb_atom_t check = XCB_ATOM_NONE;
    xcb_atom_t state = XCB_ATOM_NONE;
    xcb_atom_t skipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t skipPager = XCB_ATOM_NONE;
    xcb_atom_t protocols = XCB_ATOM_NONE;
    xcb_atom_t takeFocus = XCB_ATOM_NONE;
};

// All at one round trip, once per run.
const Atoms& FrameAtoms(xcb_connection_t* c) {
    static const Atoms atoms = [c] {
        const auto intern = [c](const char* name) {
            return xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
        };
        const xcb_intern_atom_cookie_t cookies[] = {
            intern("_NET_REQUEST_FRAME_EXTENTS"), intern("_NET_FRAME_EXTENTS"), intern("_NET_SUPPORTED"),
            intern("_NET_SUPPORTING_WM_CHECK"),   intern("_NET_WM_STATE"),      intern("_NET_WM_STATE_SKIP_TASKBAR"),
            intern("_NET_WM_STATE_SKIP_PAGER"),   intern("WM_PROTOCOLS"),       intern("WM_TAKE_FOCUS")};
        constexpr int kCount = sizeof cookies / sizeof cookies[0];
        xcb_atom_t found[kCount] = {};
        for (int i = 0; i < kCount; ++i) {
            if (auto* reply = xcb_intern_atom_reply(c, cookies[i], nullptr)) {
                found[i] = reply->atom;
                std::free(reply);
            }
        }
        return Atoms{found[0], found[1], found[2], found[3], found[4], found[5], found[6], found[7], found[8]};
    }();
    return atoms;
}

// The 32-bit values of a property, at one round trip; empty when it is missing.
std::vector<uint32_t> PropertyValues(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                                     uint32_t most) {
    std::vector<uint32_t> values;
    if (property == XCB_ATOM_NONE) return values;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, most), nullptr);
    if (!reply) return values;
    if (reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// The root window of the connection's first screen, where the window manager listens.
xcb_window_t Root(xcb_connection_t* c) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    if (screens.rem <= 0) return XCB_WINDOW_NONE;
    return screens.data->root;
}

// Whether a running window manager says it supports `feature`: its check window
// names itself (a window manager that died leaves the root's properties behind).
bool WindowManagerSupports(xcb_connection_t* c, const Atoms& atoms, xcb_atom_t feature) {
    const xcb_window_t root = Root(c);
    const std::vector<uint32_t> check = PropertyValues(c, root, atoms.check, XCB_ATOM_WINDOW, 1);
    if (check.size() != 1 || PropertyValues(c, check[0], atoms.check, XCB_ATOM_WINDOW, 1) != check) return false;
    const std::vector<uint32_t> supported = PropertyValues(c, root, atoms.supported, XCB_ATOM_ATOM, 4096);
    return std::find(supported.begin(), supported.end(), feature) != supported.end();
}

// Passes each frame announced on to the window that asked. The window manager
// also answers with a made-up ConfigureNotify that gives the
// geometry the window had when it asked; Qt would take it for the window's
// own, undoing any size set since. Until the window is framed (reparented,
// or mapped by a window manager that does not frame), none of its own
// geometry comes that way.
class FrameAnswers : public QAbstractNativeEventFilter {
public:
    explicit FrameAnswers(xcb_atom_t extents) : extentsAtom_(extents) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const bool madeUp = (event->response_type & 0x80) != 0;
        switch (event->response_type & 0x7f) {
            case XCB_PROPERTY_NOTIFY: {
                const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                if (change->atom == extentsAtom_) Answered(change->window);
                return false;
            }
            case XCB_CONFIGURE_NOTIFY:
                return madeUp && asking_.contains(reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window);
            case XCB_REPARENT_NOTIFY:
                asking_.erase(reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window);
                return false;
            case XCB_MAP_NOTIFY: {
                const xcb_window_t window = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
                asking_.erase(window);
                TakeInputAgain(window);
                if (listeners_.contains(window)) {
                    framed_.insert(window);
                    Answered(window);
                }
                return false;
            }
            case XCB_DESTROY_NOTIFY: {
                const xcb_window_t window = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
                asking_.erase(window);
                listeners_.erase(window);
                framed_.erase(window);
                withoutInput_.erase(window);
                return false;
            }
            default: return false;
        }
    }
    void Asking(xcb_window_t id, QWindow* window, std::function<void()> answered) {
        asking_.insert(id);
        listeners_[id] = {window, std::move(answered)};
    }
    bool Framed(xcb_window_t id) const { return framed_.contains(id); }
    // `hints` and `protocols` are given back to the window once it is mapped.
    void WithoutInput(xcb_window_t id, std::vector<uint32_t> hints, std::vector<uint32_t> protocols) {
        withoutInput_[id] = {std::move(hints), std::move(protocols)};
    }

private:
    void TakeInputAgain(xcb_window_t id) {
        const auto found = withoutInput_.find(id);
        if (found == withoutInput_.end()) return;
        xcb_connection_t* c = Connection();
        const Atoms& atoms = FrameAtoms(c);
        const auto& [hints, protocols] = found->second;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                            static_cast<uint32_t>(hints.size()), hints.data());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atoms.protocols, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(protocols.size()), protocols.data());
        xcb_flush(c);
        withoutInput_.erase(found);
    }

    void Answered(xcb_window_t id) {
        const auto found = listeners_.find(id);
        if (found == listeners_.end()) return;
        QWindow* window = found->second.window;
        if (!window) {
            listeners_.erase(found);
            return;
        }
        // Not from inside the event filter; dropped if the window dies first.
        QMetaObject::invokeMethod(window, found->second.answered, Qt::QueuedConnection);
    }

    struct Listener {
        QPointer<QWindow> window;
        std::function<void()> answered;
    };
    xcb_atom_t extentsAtom_;
    std::unordered_set<xcb_window_t> asking_;
    // Mapped since they asked: the frame set on them is their own.
    std::unordered_set<xcb_window_t> framed_;
    std::unordered_map<xcb_window_t, Listener> listeners_;
    // Mapped as taking no input: the hints and protocols they had.
    std::unordered_map<xcb_window_t, std::pair<std::vector<uint32_t>, std::vector<uint32_t>>> withoutInput_;
};

FrameAnswers& Answers(xcb_atom_t extents) {
    static FrameAnswers* answers = [extents] {
        auto* filter = new FrameAnswers(extents);  // lives as long as the application
        qApp->installNativeEventFilter(filter);
        return filter;
    }();
    return *answers;
}

}  // namespace

bool RequestFrameExtents(QWindow* window, std::function<void()> answered) {
    xcb_connection_t* c = Connection();
    if (!c || !window) return false;
    const Atoms& atoms = FrameAtoms(c);
    const xcb_window_t root = Root(c);
    if (atoms.request == XCB_ATOM_NONE || root == XCB_WINDOW_NONE) return false;
    Answers(atoms.extents).Asking(static_cast<xcb_window_t>(window->winId()), window, std::move(answered));
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->winId());
    message.type = atoms.request;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    return true;
}

bool WindowFramed(QWindow* window) {
    xcb_connection_t* c = Connection();
    if (!c || !window) return false;
    return Answers(FrameAtoms(c).extents).Framed(static_cast<xcb_window_t>(window->winId()));
}

bool WindowManagerSetsFrames() {
    xcb_connection_t* c = Connection();
    return c && WindowManagerSupports(c, FrameAtoms(c), FrameAtoms(c).extents);
}

void KeepOutOfTaskbar(QWindow* window) {
    xcb_connection_t* c = Connection();
    if (!c || !window) return;
    const Atoms& atoms = FrameAtoms(c);
    if (atoms.state == XCB_ATOM_NONE || atoms.skipTaskbar == XCB_ATOM_NONE || atoms.skipPager == XCB_ATOM_NONE) return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Kept with the states already asked for; the toolkit adds its own to these when it maps the window.
    std::vector<uint32_t> states = PropertyValues(c, id, atoms.state, XCB_ATOM_ATOM, 64);
    for (const xcb_atom_t wanted : {atoms.skipTaskbar, atoms.skipPager}) {
        if (std::find(states.begin(), states.end(), wanted) == states.end()) states.push_back(wanted);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atoms.state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(c);
}

void MapWithoutFocus(QWindow* window) {
    xcb_connection_t* c = Connection();
    if (!c || !window) return;
    const Atoms& atoms = FrameAtoms(c);
    if (atoms.protocols == XCB_ATOM_NONE || atoms.takeFocus == XCB_ATOM_NONE) return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Flags, input, then the icon and group fields, which stay as they are.
    std::vector<uint32_t> hints = PropertyValues(c, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 9);
    const std::vector<uint32_t> protocols = PropertyValues(c, id, atoms.protocols, XCB_ATOM_ATOM, 32);
    if (hints.size() < 2) return;
    // Given back as it is mapped, when the window manager has decided.
    Answers(atoms.extents).WithoutInput(id, hints, protocols);
    constexpr uint32_t kInputHint = 1;
    hints[0] |= kInputHint;
    hints[1] = 0;
    std::vector<uint32_t> noFocus;
    std::copy_if(protocols.begin(), protocols.end(), std::back_inserter(noFocus),
                 [&atoms](uint32_t atom) { return atom != atoms.takeFocus; });
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        static_cast<uint32_t>(hints.size()), hints.data());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atoms.protocols, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(noFocus.size()), noFocus.data());
    xcb_flush(c);
}

std::optional<QMargins> AnnouncedFrameExtents(QWindow* window) {
    xcb_connection_t* c = Connection();
    if (!c || !window) return std::nullopt;
    const std::vector<uint32_t> sides =
        PropertyValues(c, static_cast<xcb_window_t>(window->winId()), FrameAtoms(c).extents, XCB_ATOM_CARDINAL, 4);
    if (sides.size() != 4) return std::nullopt;
    // Left, right, top, bottom.
    return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]), static_cast<int>(sides[1]),
                    static_cast<int>(sides[3]));
}

namespace {

// A window of the program's own, never mapped, that the window manager is asked to widen: a
// window manager handles the requests it gets in their order, so once the width has changed it
// has read every request sent before.
class ManagerPing {
public:
    void Send(xcb_connection_t* c) {
        if (window_ == XCB_WINDOW_NONE) {
            window_ = xcb_generate_id(c);
            xcb_create_window(c, 0, window_, Root(c), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                              XCB_COPY_FROM_PARENT, 0, nullptr);
        }
        width_ = width_ == 1 ? 2 : 1;
        xcb_configure_window(c, window_, XCB_CONFIG_WINDOW_WIDTH, &width_);
        xcb_flush(c);
    }
    bool Returned(xcb_connection_t* c) const {
        xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(c, xcb_get_geometry(c, window_), nullptr);
        const bool returned = reply && reply->width == width_;
        std::free(reply);
        return returned;
    }

private:
    xcb_window_t window_ = XCB_WINDOW_NONE;
    uint32_t width_ = 1;
};

// Looks again, every 2 ms for a second: Qt's reader takes every event. With `ping`, stops as soon
// as the window manager has passed the frame request by without answering it.
std::optional<QMargins> PollFrameExtents(QWindow* window, ManagerPing* ping = nullptr) {
    xcb_connection_t* c = Connection();
    if (ping) ping->Send(c);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Looked at before the frame: an answer given before the ping came back is seen.
        const bool passedBy = ping && ping->Returned(c);
        if (std::optional<QMargins> frame = AnnouncedFrameExtents(window)) return frame;
        if (passedBy) break;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QMargins> FrameOfFramed(QWindow* window) {
    if (!WindowFramed(window)) return std::nullopt;
    if (std::optional<QMargins> frame = AnnouncedFrameExtents(window)) return frame;
    if (!WindowManagerSetsFrames()) return std::nullopt;
    return PollFrameExtents(window);
}

std::optional<QMargins> AwaitFrameExtents(QWindow* window) {
    static bool unanswered = false;
    xcb_connection_t* c = Connection();
    if (!c || !window) return std::nullopt;
    if (std::optional<QMargins> frame = AnnouncedFrameExtents(window)) return frame;
    if (unanswered || !WindowManagerSupports(c, FrameAtoms(c), FrameAtoms(c).request)) return std::nullopt;
    // The answer comes as a property change; a window manager that answers only once it has framed
    // the window (fluxbox) lets the ping by first.
    static ManagerPing ping;
    if (std::optional<QMargins> frame = PollFrameExtents(window, &ping)) return frame;
    unanswered = true;
    return std::nullopt;
}

bool DisplayConnectionBroken() {
    xcb_connection_t* c = Connection();
    return c && xcb_connection_has_error(c) != 0;
}

}  // namespace vorbex::platform
