/* Starts a program and prints the milliseconds from its start until a viewable
 * window with the given title appears, then the program's pid. It waits for the
 * X server's map notifications, so it costs the starting program nothing while
 * it watches.
 * Build: cc -O2 -o window_wait window_wait.c -lX11
 * Usage: window_wait TITLE PROGRAM [ARGS...]   (prints "MS PID") */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int Matches(Display* display, Window window, const char* title) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return 0;
    char* name = NULL;
    int found = XFetchName(display, window, &name) && name && strcmp(name, title) == 0;
    if (name) XFree(name);
    return found;
}

/* Clients a reparenting window manager has put in frames, with their frames. */
enum { kMaxFramed = 64 };
static Window framedClient[kMaxFramed], clientFrame[kMaxFramed];
static int framedCount;

static void NoteFrame(Window client, Window frame) {
    for (int i = 0; i < framedCount; ++i) {
        if (framedClient[i] == client) {
            clientFrame[i] = frame;
            return;
        }
    }
    if (framedCount < kMaxFramed) {
        framedClient[framedCount] = client;
        clientFrame[framedCount++] = frame;
    }
}

/* Windows may go away between the notice and the question. */
static int IgnoreError(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: window_wait TITLE PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "window_wait: cannot open the display\n");
        return 1;
    }
    /* Told of every window mapped, instead of asking: polling the window tree
     * loads the X server in proportion to the windows the program has made. The
     * server is asked only about a window that has just become viewable, so the
     * moment is the server's own and not the end of a round of questions. */
    XSetErrorHandler(IgnoreError);
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    double start = Now();
    pid_t pid = fork();
    if (pid == 0) {
        /* The caller reads our output to its end: the program must not hold it open. */
        FILE* null = freopen("/dev/null", "w", stdout);
        if (null) dup2(fileno(null), 2);
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ReparentNotify && event.xreparent.parent != root) {
                /* The client's own mapping is then told too, whichever the window
                 * manager maps first: the client or its frame. */
                NoteFrame(event.xreparent.window, event.xreparent.parent);
                XSelectInput(display, event.xreparent.window, StructureNotifyMask);
            } else if (event.type == MapNotify) {
                /* A frame with its clients, a framed client, or a top-level window. */
                Window mapped = event.xmap.window;
                int found = 0, frame = 0;
                for (int i = 0; i < framedCount && !found; ++i) {
                    if (clientFrame[i] != mapped) continue;
                    frame = 1;
                    found = Matches(display, framedClient[i], argv[1]);
                }
                if (!frame) found = Matches(display, mapped, argv[1]);
                if (found) {
                    printf("%.1f %d\n", Now() - start, (int)pid);
                    return 0;
                }
            }
        }
        double left = 10000 - (Now() - start);
        if (left <= 0) {
            fprintf(stderr, "window_wait: no window \"%s\" after 10 s\n", argv[1]);
            return 1;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        struct timeval wait = {(long)(left / 1000), (long)((long)left % 1000) * 1000};
        select(fd + 1, &readable, NULL, NULL, &wait);
    }
}
