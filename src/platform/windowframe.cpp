/*
 * Asks an X11 window manager for the size of a window's frame and reads the answer.
 * RequestFrameExtents notes the window in an event filter and sends a message to the root window;
 * the window manager replies by setting a property, which AnnouncedFrameExtents reads later. The
 * filter meanwhile hides from Qt the made-up geometry events for that window. Without an X11
 * connection both functions return early.
 */
#include "platform/windowframe.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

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
};

// Both at one round trip, once per run.
const Atoms& FrameAtoms(xcb_connection_t* c) {
    // The first call's connection fills the atoms, and later calls return the same ones.
    static const Atoms atoms = [c] {
        constexpr const char* kRequest = "_NET_REQUEST_FRAME_EXTENTS";
        constexpr const char* kExtents = "_NET_FRAME_EXTENTS";
        // Both requests go out before either reply is awaited, which saves the second round trip.
        // The 0 asks the server to create an unknown name, so an atom stays XCB_ATOM_NONE only
        // when its reply fails.
        const auto request = xcb_intern_atom(c, 0, std::strlen(kRequest), kRequest);
        const auto extents = xcb_intern_atom(c, 0, std::strlen(kExtents), kExtents);
        Atoms found;
        if (auto* reply = xcb_intern_atom_reply(c, request, nullptr)) {
            found.request = reply->atom;
            // xcb hands over replies allocated with malloc, so the caller frees them.
            std::free(reply);
        }
        if (auto* reply = xcb_intern_atom_reply(c, extents, nullptr)) {
            found.extents = reply->atom;
            std::free(reply);
        }
        return found;
    }();
    return atoms;
}

// The root window of the connection's first screen, where the window manager listens.
xcb_window_t Root(xcb_connection_t* c) {
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    if (screens.rem <= 0) return XCB_WINDOW_NONE;
    return screens.data->root;
}

// The window manager answers with a made-up ConfigureNotify that gives the
// geometry the window had when it asked; Qt would take it for the window's
// own, undoing any size set since. Until the window is framed (reparented,
// or mapped by a window manager that does not frame), none of its own
// geometry comes that way.
class FrameAnswers : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client, and the low seven bits are its type:
        // a ConfigureNotify is 22 from the server and 150 when sent.
        const bool madeUp = (event->response_type & 0x80) != 0;
        switch (event->response_type & 0x7f) {
            case XCB_CONFIGURE_NOTIFY:
                // Returning true keeps the event from Qt. Real ConfigureNotify events, and those
                // of windows that did not ask, pass through.
                return madeUp && asking_.contains(reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window);
            case XCB_REPARENT_NOTIFY:
                // From here on a sent ConfigureNotify can carry the window's true position, so Qt
                // must see it again.
                asking_.erase(reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window);
                return false;
            case XCB_MAP_NOTIFY:
                asking_.erase(reinterpret_cast<const xcb_map_notify_event_t*>(event)->window);
                return false;
            case XCB_DESTROY_NOTIFY:
                // The server may give the number to a new window, whose events must not be held
                // back.
                asking_.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
                return false;
            default: return false;
        }
    }
    void Asking(xcb_window_t window) { asking_.insert(window); }

private:
    std::unordered_set<xcb_window_t> asking_;
};

FrameAnswers& Answers() {
    // The filter needs qApp; the one caller gets here after Connection() has found it.
    static FrameAnswers* answers = [] {
        auto* filter = new FrameAnswers;  // lives as long as the application
        qApp->installNativeEventFilter(filter);
        return filter;
    }();
    return *answers;
}

}  // namespace

void RequestFrameExtents(QWindow* window) {
    xcb_connection_t* c = Connection();
    if (!c || !window) return;
    const Atoms& atoms = FrameAtoms(c);
    const xcb_window_t root = Root(c);
    if (atoms.request == XCB_ATOM_NONE || root == XCB_WINDOW_NONE) return;
    // Noted before the message goes out, so that the answer cannot arrive ahead of the note.
    Answers().Asking(static_cast<xcb_window_t>(window->winId()));
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->winId());
    message.type = atoms.request;
    // These masks direct the event to the clients that selected them on the root window, as a
    // window manager does.
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    // xcb buffers requests, so without the flush the message could wait unsent. The answer is not
    // awaited here.
    xcb_flush(c);
}

std::optional<QMargins> AnnouncedFrameExtents(QWindow* window) {
    xcb_connection_t* c = Connection();
    if (!c || !window) return std::nullopt;
    const Atoms& atoms = FrameAtoms(c);
    if (atoms.extents == XCB_ATOM_NONE) return std::nullopt;
    // The length counts 32-bit units, so 4 asks for the 16 bytes checked below. The first 0 leaves
    // the property in place for later reads.
    const auto cookie =
        xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()), atoms.extents, XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply) return std::nullopt;
    std::optional<QMargins> frame;
    // Left, right, top, bottom.
    if (reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto* sides = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // QMargins takes left, top, right, bottom, hence the swapped middle indexes: a property of
        // 1, 2, 30, 4 becomes QMargins(1, 30, 2, 4).
        frame = QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]), static_cast<int>(sides[1]),
                         static_cast<int>(sides[3]));
    }
    // Reached for an absent property too; its reply has format 0, so `frame` is still empty.
    std::free(reply);
    return frame;
}

}  // namespace vorbex::platform
