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

/* Top-level windows and, under a reparenting window manager, their children. */
static int Shown(Display* display, Window window, const char* title, int depth) {
    if (depth > 0 && Matches(display, window, title)) return 1;
    if (depth == 2) return 0;
    Window root, parent, *children = NULL;
    unsigned count = 0;
    int found = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = Shown(display, children[i], title, depth + 1);
        if (children) XFree(children);
    }
    return found;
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
     * loads the X server in proportion to the windows the program has made. */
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
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                /* A window manager's frame: its client's mapping is reported to it. */
                XSelectInput(display, event.xcreatewindow.window, SubstructureNotifyMask);
            } else if (event.type == MapNotify) {
                Window top = event.xmap.event == root ? event.xmap.window : event.xmap.event;
                if (Shown(display, top, argv[1], 1)) {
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
