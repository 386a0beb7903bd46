// How long a program takes from its start to its first window drawn in full, as the user sees it:
// the command is started, its top-level window (found by a part of its name) is watched once it
// is mapped, and the time is that of the window's last change before it stays still for a while.
// Each run ends the program with SIGTERM. Prints the median and the fastest run in milliseconds,
// and the median time at which the window was mapped.
//
//   first_window [-n RUNS] [-s STILL-MS] NAME COMMAND [ARGUMENT...]
//
// The pointer is put in the screen's far corner first, so that no cursor is drawn in the window.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void pause_ms(double ms) {
    struct timespec t = {0, (long)(ms * 1e6)};
    nanosleep(&t, NULL);
}

static int compare_doubles(const void* a, const void* b) {
    const double x = *(const double*)a, y = *(const double*)b;
    return x < y ? -1 : x > y;
}

static int named(Display* display, Window window, const char* name) {
    char* title = NULL;
    int found = 0;
    if (XFetchName(display, window, &title) && title) {
        found = strstr(title, name) != NULL;
        XFree(title);
    }
    return found;
}

// The window's picture, read through shared memory where the server offers it.
typedef struct {
    XImage* image;
    XShmSegmentInfo segment;
    int shared, width, height;
} Picture;

static void drop_picture(Display* display, Picture* p) {
    if (!p->image) return;
    if (p->shared) {
        XShmDetach(display, &p->segment);
        XDestroyImage(p->image);
        shmdt(p->segment.shmaddr);
        shmctl(p->segment.shmid, IPC_RMID, NULL);
    } else {
        XDestroyImage(p->image);
    }
    p->image = NULL;
}

// Reads the window into p; false when it cannot be read (the window is gone). Sets *size_changed
// when the window has another size than at the last read.
static int read_picture(Display* display, Window window, Picture* p, int* size_changed) {
    XWindowAttributes a;
    *size_changed = 0;
    if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) return 0;
    if (!p->image || p->width != a.width || p->height != a.height) {
        drop_picture(display, p);
        *size_changed = 1;
        p->width = a.width;
        p->height = a.height;
        p->shared = XShmQueryExtension(display);
        if (p->shared) {
            p->image = XShmCreateImage(display, a.visual, a.depth, ZPixmap, NULL, &p->segment, a.width, a.height);
            p->segment.shmid = shmget(IPC_PRIVATE, (size_t)p->image->bytes_per_line * a.height, IPC_CREAT | 0600);
            p->segment.shmaddr = p->image->data = shmat(p->segment.shmid, NULL, 0);
            p->segment.readOnly = False;
            XShmAttach(display, &p->segment);
        }
    }
    if (p->shared) return XShmGetImage(display, window, p->image, 0, 0, AllPlanes);
    if (p->image) XDestroyImage(p->image);
    p->image = XGetImage(display, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    return p->image != NULL;
}

static int errors_seen = 0;
static int count_error(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    ++errors_seen;
    return 0;
}

// One start of the command; sets *drawn and *mapped to the times after its start. False when no
// window of that name was drawn within the time allowed.
static int one_run(Display* display, char** command, const char* name, double still_ms, double* drawn, double* mapped) {
    const double allowed_ms = 20000;
    Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);
    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execvp(command[0], command);
        _exit(127);
    }
    // A window that is replaced (SDL makes its window anew for an OpenGL renderer) is followed
    // to the next one of that name.
    Window window = 0;
    Picture picture = {0};
    unsigned char* last = NULL;
    size_t last_bytes = 0;
    double changed = 0;
    int ok = 0;
    while (!ok && now_ms() - start < allowed_ms) {
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == MapNotify && named(display, e.xmap.window, name)) {
                drop_picture(display, &picture);
                window = e.xmap.window;
                *mapped = now_ms() - start;
                last_bytes = 0;
            }
        }
        if (!window) {
            pause_ms(0.2);
            continue;
        }
        int size_changed = 0;
        errors_seen = 0;
        if (!read_picture(display, window, &picture, &size_changed) || errors_seen) {
            drop_picture(display, &picture);
            window = 0;
            continue;
        }
        const size_t bytes = (size_t)picture.image->bytes_per_line * picture.height;
        if (size_changed || bytes != last_bytes || memcmp(last, picture.image->data, bytes) != 0) {
            changed = now_ms();
            last = realloc(last, bytes);
            memcpy(last, picture.image->data, bytes);
            last_bytes = bytes;
        } else if (now_ms() - changed >= still_ms) {
            ok = 1;
        }
        pause_ms(0.5);
    }
    *drawn = changed - start;
    free(last);
    drop_picture(display, &picture);
    kill(child, SIGTERM);
    for (int i = 0; i < 100 && waitpid(child, NULL, WNOHANG) == 0; ++i) pause_ms(10);
    if (waitpid(child, NULL, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, NULL, 0);
    }
    XSelectInput(display, root, NoEventMask);
    XSync(display, True);
    return ok;
}

int main(int argc, char** argv) {
    int runs = 10;
    double still_ms = 400;
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        if (strcmp(argv[i], "-n") == 0) runs = atoi(argv[i + 1]);
        else if (strcmp(argv[i], "-s") == 0) still_ms = atof(argv[i + 1]);
    }
    if (argc - i < 2 || runs < 1) {
        fprintf(stderr, "usage: first_window [-n RUNS] [-s STILL-MS] NAME COMMAND [ARGUMENT...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "first_window: no X display\n");
        return 1;
    }
    XSetErrorHandler(count_error);
    const int screen = DefaultScreen(display);
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, DisplayWidth(display, screen) - 1,
                 DisplayHeight(display, screen) - 1);
    double* drawn = calloc((size_t)runs, sizeof *drawn);
    double* mapped = calloc((size_t)runs, sizeof *mapped);
    for (int run = 0; run < runs; ++run) {
        if (!one_run(display, argv + i + 1, argv[i], still_ms, &drawn[run], &mapped[run])) {
            fprintf(stderr, "first_window: no window named \"%s\" was drawn\n", argv[i]);
            return 1;
        }
    }
    qsort(drawn, (size_t)runs, sizeof *drawn, compare_doubles);
    qsort(mapped, (size_t)runs, sizeof *mapped, compare_doubles);
    printf("%.1f %.1f %.1f\n", drawn[runs / 2], drawn[0], mapped[runs / 2]);
    return 0;
}
