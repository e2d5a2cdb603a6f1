/* Starts a program and prints each client size its window of the given title
 * has, from the program's first sizing of it until a second after its mapping:
 * one "WIDTHxHEIGHT" line per size. A window mapped at one size and resized at
 * once prints two lines, and so does one sized again between the request to map
 * it and the mapping, as the window manager frames it: its frame was learnt
 * too late, and on a busy machine the window manager maps it before the size
 * changes. The size a window is made with is Qt's, not the program's; it is
 * printed only when the window is mapped at it.
 * Usage: map_sizes TITLE PROGRAM [ARGS...] */
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

/* Top-level windows created after the table is full are not tracked, so they can never be chosen
   as the target. Entries are not removed when a window goes away. */
enum { kMaxWindows = 256 };

static struct {
    xcb_window_t id;
    int width, height;
    int sized;  // by the program since it was made
} windows[kMaxWindows];
static int count;
enum { kMaxEarlySizes = 16 };
static struct Size {
    int width, height;
} early[kMaxWindows][kMaxEarlySizes];

static int Find(xcb_window_t id) {
    for (int i = 0; i < count; ++i)
        if (windows[i].id == id) return i;
    return -1;
}

/* Milliseconds on the monotonic clock, so setting the system time does not move a deadline. */
static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Waits for the server's reply. The request is for up to 256 four-byte units, 1024 bytes.
   Comparing the lengths first makes this an exact match, not a prefix match, and keeps memcmp
   within both strings. */
static int Named(xcb_connection_t* c, xcb_window_t window, const char* title) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), NULL);
    if (!reply) return 0;
    const int length = xcb_get_property_value_length(reply);
    const int same = length == (int)strlen(title) && memcmp(xcb_get_property_value(reply), title, length) == 0;
    free(reply);
    return same;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: map_sizes TITLE PROGRAM [ARGS...]\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "map_sizes: cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t rootEvents = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootEvents);
    xcb_flush(c);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!freopen("/dev/null", "w", stdout) || dup2(fileno(stdout), 2) < 0) _exit(126);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    xcb_window_t target = XCB_WINDOW_NONE;
    int lastWidth = -1, lastHeight = -1;
    double end = Now() + 10000;
    for (;;) {
        xcb_generic_event_t* event;
        while ((event = xcb_poll_for_event(c))) {
            const int kind = event->response_type & 0x7f;
            const int madeUp = (event->response_type & 0x80) != 0;
            int at = -1;
            if (kind == XCB_CREATE_NOTIFY) {
                const xcb_create_notify_event_t* e = (const xcb_create_notify_event_t*)event;
                if (e->parent == root && count < kMaxWindows) {
                    windows[count].id = e->window;
                    windows[count].width = e->width;
                    windows[count].height = e->height;
                    ++count;
                    const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                    xcb_change_window_attributes(c, e->window, XCB_CW_EVENT_MASK, &events);
                    xcb_flush(c);
                }
            } else if (kind == XCB_CONFIGURE_NOTIFY && !madeUp) {
                const xcb_configure_notify_event_t* e = (const xcb_configure_notify_event_t*)event;
                if (e->event == e->window && (at = Find(e->window)) >= 0 &&
                    (e->width != windows[at].width || e->height != windows[at].height)) {
                    windows[at].width = e->width;
                    windows[at].height = e->height;
                    // The window's sizes before its mapping are printed once it is known to be the one.
                    if (target == XCB_WINDOW_NONE && windows[at].sized++ < kMaxEarlySizes)
                        early[at][windows[at].sized - 1] = (struct Size){e->width, e->height};
                }
            } else if (kind == XCB_MAP_NOTIFY && target == XCB_WINDOW_NONE) {
                const xcb_map_notify_event_t* e = (const xcb_map_notify_event_t*)event;
                if (e->event == e->window && (at = Find(e->window)) >= 0 && Named(c, e->window, argv[1])) {
                    target = e->window;
                    end = Now() + 1000;
                    const int sized = windows[at].sized < kMaxEarlySizes ? windows[at].sized : kMaxEarlySizes;
                    for (int i = 0; i + 1 < sized; ++i) printf("%dx%d\n", early[at][i].width, early[at][i].height);
                }
            }
            if (target != XCB_WINDOW_NONE && (at = Find(target)) >= 0 &&
                (windows[at].width != lastWidth || windows[at].height != lastHeight)) {
                lastWidth = windows[at].width;
                lastHeight = windows[at].height;
                printf("%dx%d\n", lastWidth, lastHeight);
            }
            free(event);
        }
        const double left = end - Now();
        if (left <= 0 || xcb_connection_has_error(c)) break;
        struct pollfd ready = {xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&ready, 1, (int)left + 1);
    }
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    if (target == XCB_WINDOW_NONE) {
        fprintf(stderr, "map_sizes: no window \"%s\" after 10 s\n", argv[1]);
        return 1;
    }
    return 0;
}
