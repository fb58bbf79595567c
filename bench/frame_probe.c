/* Starts a program and watches the X server's pixels until its window's first complete frame.
 *
 * Usage: frame_probe [--settle-ms N] [--limit-ms N] -- COMMAND [ARGS...]
 * Prints one line: "<first frame ms> <VmHWM kB> <polls>" and exits 0; anything else is a failure.
 *
 * The clock starts just before the fork. The first top-level window the program maps is found
 * by its MapNotify on the root window; from then on the screen area it covers is read back from
 * the server (MIT-SHM when there is one, else plain GetImage) as fast as the server answers.
 * Once the area has not changed for --settle-ms, its last image is the complete frame, and the
 * first-frame time is when the first read showing exactly that image was asked for. This is what
 * a person at the screen would see, whatever the program does in between (a partly drawn frame,
 * a black window, its teardown), and it needs no help from the program.
 *
 * Everything the reads use is made and touched before the fork, on both sides: a shared segment
 * the size of the screen that the server has written once, and the buffer the last image is kept
 * in. Otherwise the first reads of a large window would wait for the server and the probe to
 * fault in fresh pages, a cost of the probe that grows with the window and is no part of what a
 * person at the screen waits for.
 *
 * The peak memory is the program's own VmHWM from /proc/PID/status, read while it still runs
 * (after the settle), so it is the program's peak and not the measuring process's. The program
 * is then killed: its exit is not part of the figure. */
#define _GNU_SOURCE /* NOLINT(bugprone-reserved-identifier): the C library's feature-test macro */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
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
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

static void fail(pid_t child, const char* why) {
    if (child > 0) kill(child, SIGKILL);
    fprintf(stderr, "frame_probe: %s\n", why);
    exit(1);
}

static long vm_hwm_kb(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* status = fopen(path, "r");
    if (!status) return -1;
    char line[256];
    long kb = -1;
    while (fgets(line, sizeof line, status))
        if (sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    fclose(status);
    return kb;
}

/* Reads the screen area back from the server into one reusable image. */
typedef struct {
    Display* display;
    XImage* image;
    XShmSegmentInfo shm; /* the size of the screen, made by reader_prepare */
    int use_shm;
    int x, y, width, height;
} Reader;

static XImage* shm_image(Reader* r, int width, int height) {
    int screen = DefaultScreen(r->display);
    XImage* image = XShmCreateImage(r->display, DefaultVisual(r->display, screen), DefaultDepth(r->display, screen),
                                    ZPixmap, r->shm.shmaddr, &r->shm, (unsigned)width, (unsigned)height);
    if (image) image->data = r->shm.shmaddr;
    return image;
}

/* Before the fork: the segment, attached, and written once by the server over the whole screen. */
static void reader_prepare(Reader* r, Display* display) {
    memset(r, 0, sizeof *r);
    r->display = display;
    if (!XShmQueryExtension(display)) return;
    int screen = DefaultScreen(display);
    int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    XImage* whole = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen), ZPixmap,
                                    NULL, &r->shm, (unsigned)width, (unsigned)height);
    if (!whole) return;
    r->shm.shmid = shmget(IPC_PRIVATE, (size_t)whole->bytes_per_line * height, IPC_CREAT | 0600);
    r->shm.shmaddr = whole->data = shmat(r->shm.shmid, NULL, 0);
    r->shm.readOnly = False;
    XShmAttach(display, &r->shm);
    XSync(display, False);
    shmctl(r->shm.shmid, IPC_RMID, NULL); /* gone once both sides detach */
    XShmGetImage(display, DefaultRootWindow(display), whole, 0, 0, AllPlanes);
    XSync(display, False);
    whole->data = NULL;
    XDestroyImage(whole);
    r->use_shm = 1;
}

static void reader_open(Reader* r, int x, int y, int width, int height) {
    r->x = x, r->y = y, r->width = width, r->height = height;
    if (r->use_shm) r->image = shm_image(r, width, height);
}

/* One read; returns the image's bytes (valid until the next read). */
static const char* reader_read(Reader* r, size_t* size) {
    Window root = DefaultRootWindow(r->display);
    if (r->use_shm) {
        XShmGetImage(r->display, root, r->image, r->x, r->y, AllPlanes);
    } else {
        if (r->image) XDestroyImage(r->image);
        r->image = XGetImage(r->display, root, r->x, r->y, (unsigned)r->width, (unsigned)r->height, AllPlanes, ZPixmap);
    }
    *size = (size_t)r->image->bytes_per_line * r->height;
    return r->image->data;
}

static void clip_to_screen(Display* display, XWindowAttributes* a) {
    int sw = DisplayWidth(display, DefaultScreen(display)), sh = DisplayHeight(display, DefaultScreen(display));
    if (a->x < 0) a->width += a->x, a->x = 0;
    if (a->y < 0) a->height += a->y, a->y = 0;
    if (a->x + a->width > sw) a->width = sw - a->x;
    if (a->y + a->height > sh) a->height = sh - a->y;
}

/* Waits for the first top-level window that is mapped (not an override-redirect popup). */
static Window wait_for_map(Display* display, pid_t child, double deadline) {
    int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect) return event.xmap.window;
        }
        if (waitpid(child, NULL, WNOHANG) == child) fail(-1, "the program ended before it mapped a window");
        if (now_ms() > deadline) fail(child, "no window was mapped in time");
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, 5);
    }
}

int main(int argc, char** argv) {
    int settle_ms = 300, limit_ms = 20000, first = 1;
    for (; first < argc && strcmp(argv[first], "--") != 0; first += 2) {
        if (first + 1 >= argc) fail(-1, "an option lacks its value");
        if (!strcmp(argv[first], "--settle-ms"))
            settle_ms = atoi(argv[first + 1]);
        else if (!strcmp(argv[first], "--limit-ms"))
            limit_ms = atoi(argv[first + 1]);
        else
            fail(-1, "unknown option");
    }
    if (first + 1 >= argc) fail(-1, "usage: frame_probe [--settle-ms N] [--limit-ms N] -- COMMAND [ARGS...]");

    Display* display = XOpenDisplay(NULL);
    if (!display) fail(-1, "cannot open the display");
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    Reader reader;
    reader_prepare(&reader, display);
    const size_t screen_bytes =
        (size_t)DisplayWidth(display, DefaultScreen(display)) * DisplayHeight(display, DefaultScreen(display)) * 4;
    char* last = malloc(screen_bytes); /* the latest image */
    if (!last) fail(-1, "no memory for the image");
    memset(last, 0, screen_bytes);
    XSync(display, False);

    const double started = now_ms();
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[first + 1], argv + first + 1);
        _exit(127);
    }
    if (child < 0) fail(-1, "fork failed");
    const double deadline = started + limit_ms;

    Window window = wait_for_map(display, child, deadline);
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, window, &a)) fail(child, "the mapped window is gone");
    clip_to_screen(display, &a);

    reader_open(&reader, a.x, a.y, a.width, a.height);
    size_t size = 0;
    int have_last = 0;
    double last_change = 0; /* when the latest image was first asked for */
    long polls = 0;
    for (;;) {
        double asked = now_ms();
        const char* image = reader_read(&reader, &size);
        ++polls;
        if (!have_last || memcmp(last, image, size) != 0) {
            memcpy(last, image, size);
            have_last = 1;
            last_change = asked;
        } else if (asked - last_change >= settle_ms) {
            break;
        }
        if (asked > deadline) fail(child, "the window never settled");
        if (waitpid(child, NULL, WNOHANG) == child) fail(-1, "the program ended before its frame settled");
    }
    free(last);

    long hwm = vm_hwm_kb(child);
    kill(child, SIGKILL);
    waitpid(child, NULL, 0);
    if (hwm < 0) fail(-1, "cannot read the program's VmHWM");
    printf("%.2f %ld %ld\n", last_change - started, hwm, polls);
    return 0;
}
