/* Types a command line into the focused window with the given title, presses
 * Enter and prints the milliseconds until the results list is repainted, once
 * per run. Keys go through the XTEST extension, as from a real keyboard. The
 * list, scrolled to its last line, fills the upper part of the window: a new
 * line moves every line of it, so a band across it shows the repaint. The X
 * server tells (DAMAGE) when something is drawn into the band, and the band is
 * read then to see that it changed: reading it over and over instead took a
 * core from the X server and the program, and added a fifth of a millisecond.
 * Build: cc -O2 -o enter_paint enter_paint.c -lX11 -lXtst -lXdamage
 * Usage: enter_paint TITLE RUNS */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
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

static Window Find(Display* display, Window window, const char* title, int depth) {
    char* name = NULL;
    if (depth > 0 && XFetchName(display, window, &name) && name) {
        int found = strcmp(name, title) == 0;
        XFree(name);
        if (found) return window;
    }
    if (depth == 2) return 0;
    Window root, parent, *children = NULL, found = 0;
    unsigned count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) found = Find(display, children[i], title, depth + 1);
        if (children) XFree(children);
    }
    return found;
}

static void Key(Display* display, KeySym symbol, int shift) {
    KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L), code = XKeysymToKeycode(display, symbol);
    if (shift) XTestFakeKeyEvent(display, shiftCode, True, 0);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    if (shift) XTestFakeKeyEvent(display, shiftCode, False, 0);
    XFlush(display);
}

static int Same(XImage* a, XImage* b) { return memcmp(a->data, b->data, (size_t)a->bytes_per_line * a->height) == 0; }

static int ByValue(const void* a, const void* b) {
    double x = *(const double*)a, y = *(const double*)b;
    return (x > y) - (x < y);
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: enter_paint TITLE RUNS\n");
        return 2;
    }
    int runs = atoi(argv[2]);
    if (runs < 1 || runs > 1000) runs = 1;
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "enter_paint: cannot open the display\n");
        return 1;
    }
    Window window = Find(display, DefaultRootWindow(display), argv[1], 0);
    if (!window) {
        fprintf(stderr, "enter_paint: no window \"%s\"\n", argv[1]);
        return 1;
    }
    int damageEvent, damageError;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        fprintf(stderr, "enter_paint: the X server has no DAMAGE extension\n");
        return 1;
    }
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    const int bandTop = attributes.height * 3 / 10, bandHeight = attributes.height / 5;
    double* times = calloc((size_t)runs, sizeof *times);
    for (int run = 0; run < runs; ++run) {
        /* A different line each time ("11*7", "12*7", ...), so every new results line differs. */
        char text[32];
        snprintf(text, sizeof text, "%d*7", run + 11);
        for (const char* c = text; *c; ++c) {
            if (*c == '*')
                Key(display, XK_asterisk, 1);
            else
                Key(display, XK_0 + (*c - '0'), 0);
        }
        usleep(100000);
        XImage* before = XGetImage(display, window, 0, bandTop, attributes.width, bandHeight, AllPlanes, ZPixmap);
        Damage damage = XDamageCreate(display, window, XDamageReportRawRectangles);
        XSync(display, False);
        while (XPending(display)) {
            XEvent ignored;
            XNextEvent(display, &ignored);
        }
        double start = Now(), painted = 0;
        Key(display, XK_Return, 0);
        while (!painted) {
            while (XPending(display) && !painted) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type != damageEvent + XDamageNotify) continue;
                const XRectangle area = ((const XDamageNotifyEvent*)&event)->area;
                if (area.y >= bandTop + bandHeight || area.y + area.height <= bandTop) continue;
                double drawn = Now();
                XImage* now = XGetImage(display, window, 0, bandTop, attributes.width, bandHeight, AllPlanes, ZPixmap);
                if (!Same(before, now)) painted = drawn;
                XDestroyImage(now);
            }
            if (painted) break;
            if (Now() - start > 2000) {
                fprintf(stderr, "enter_paint: nothing painted after 2 s\n");
                return 1;
            }
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(ConnectionNumber(display), &readable);
            struct timeval wait = {0, 100000};
            select(ConnectionNumber(display) + 1, &readable, NULL, NULL, &wait);
        }
        XDamageDestroy(display, damage);
        times[run] = painted - start;
        XDestroyImage(before);
        usleep(100000);
    }
    qsort(times, (size_t)runs, sizeof *times, ByValue);
    printf("Enter to painted: median %.2f ms (min %.2f, max %.2f)\n", times[runs / 2], times[0], times[runs - 1]);
    free(times);
    return 0;
}
