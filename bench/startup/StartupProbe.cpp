// Starts a program under the current X display and reports, in one line:
// the milliseconds from launch until the X server maps the program's own
// first top-level window (its MapNotify, told apart from other programs'
// windows by _NET_WM_PID), the program's peak resident memory (VmHWM) in KiB
// once that window has been up for a settling time, and the window's width
// and height. With --click X Y it then clicks at X,Y in that window, as the
// pointer would, and adds the milliseconds from the click until the program
// maps its next window. Then it ends the program.
//   startup-probe SETTLE_MS [--click X Y] PROGRAM [ARGS...]

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long PeakResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

// The process that says it owns a window, or 0.
long OwnerOf(Display* display, Window window)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
            Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && items == 1) {
            pid = *reinterpret_cast<long*>(data); // Xlib hands 32-bit items over as longs
        }
        XFree(data);
    }
    return pid;
}

// Waits for the next MapNotify of a top-level window of `pid`.
Window WaitForOwnMap(Display* display, pid_t pid)
{
    XEvent event;
    for (;;) {
        XNextEvent(display, &event);
        if (event.type == MapNotify && OwnerOf(display, event.xmap.window) == pid) {
            return event.xmap.window;
        }
    }
}

double Ms(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup-probe SETTLE_MS [--click X Y] PROGRAM [ARGS...]\n");
        return 2;
    }
    const int settleMs = std::atoi(argv[1]);
    int program = 2;
    bool click = false;
    int clickX = 0;
    int clickY = 0;
    if (std::strcmp(argv[2], "--click") == 0) {
        if (argc < 6) {
            std::fprintf(stderr, "usage: startup-probe SETTLE_MS [--click X Y] PROGRAM [ARGS...]\n");
            return 2;
        }
        click = true;
        clickX = std::atoi(argv[3]);
        clickY = std::atoi(argv[4]);
        program = 5;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no X display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[program], argv + program);
        _exit(127);
    }
    const Window window = WaitForOwnMap(display, child);
    const auto mapped = Clock::now();

    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long peak = PeakResidentKiB(child);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    std::printf("%.1f %ld %d %d", Ms(start, mapped), peak, attributes.width, attributes.height);

    if (click) {
        int rootX = 0;
        int rootY = 0;
        Window unused = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), clickX, clickY, &rootX, &rootY, &unused);
        XTestFakeMotionEvent(display, -1, rootX, rootY, 0);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto pressed = Clock::now();
        XTestFakeButtonEvent(display, 1, True, 0);
        XTestFakeButtonEvent(display, 1, False, 0);
        XFlush(display);
        WaitForOwnMap(display, child);
        std::printf(" %.1f", Ms(pressed, Clock::now()));
    }
    std::printf("\n");

    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    return 0;
}
