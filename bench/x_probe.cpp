// SPDX-License-Identifier: GPL-3.0-or-later
// Drives one session of a program on an X server and times what the user would see:
//   map     exec until the program's first top-level window is mapped;
//   open    the key that presses the first window's default button until the next window maps;
//   result  Enter in that window until the watched rectangle shows new pixels (XDamage);
//   open2   Tab, Enter in the first window (its second button) until a further window maps;
//   peak    the process's peak resident set (VmHWM) after all of the above.
// It watches the root window for MapNotify (SubstructureNotify), injects input with XTest and
// needs nothing from the program under test: the layout of the second window comes in as
// coordinates relative to that window.
//
//   tesvali_bench_probe [--setup ACTIONS] [--result X,Y,W,H] [--open-only] -- PROGRAM [ARGS...]
// ACTIONS is a ';'-separated list run in the second window before Enter:
//   click:X,Y   left click at (X, Y) relative to the window
//   type:TEXT   type ASCII digits, '.', '-', 'e'
// Prints one line "map_ms=.. map_cpu_ms=.. open_ms=.. result_ms=.. open2_ms=.. peak_kib=.."
// (map_cpu_ms: CPU time the program had used when its window mapped; a figure that could not be
// measured is "nan") and exits 0, or prints the reason and exits 1.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

double NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void SleepMs(int ms)
{
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

pid_t g_program = -1; // ended on failure, so no session outlives its probe

[[noreturn]] void Fail(const std::string& why)
{
    std::fprintf(stderr, "tesvali_bench_probe: %s\n", why.c_str());
    if (g_program > 0) {
        kill(g_program, SIGKILL);
        waitpid(g_program, nullptr, 0);
    }
    std::exit(1);
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Session {
    Display* dpy = nullptr;
    Window root = 0;
    pid_t pid = -1;
    int damageEvent = 0;
    Atom netWmPid = 0;
    Atom wmProtocols = 0;
    Atom wmDelete = 0;
    std::vector<Window> mapped; // top-level windows of the program, in order of mapping
};

bool BelongsToProgram(Session& s, Window w)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool ours = false;
    if (XGetWindowProperty(s.dpy, w, s.netWmPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1 && format == 32)
        ours = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == s.pid;
    if (data)
        XFree(data);
    return ours;
}

bool ProgramAlive(Session& s)
{
    int status = 0;
    if (waitpid(s.pid, &status, WNOHANG) == 0)
        return true;
    g_program = -1; // reaped (or never ours): nothing left to end
    return false;
}

// Waits for the program's next managed (not override-redirect) top-level window to map and
// returns the moment the MapNotify arrived, or nothing after timeoutMs.
std::optional<double> WaitForMap(Session& s, int timeoutMs, Window* out)
{
    const double deadline = NowMs() + timeoutMs;
    while (NowMs() < deadline) {
        while (XPending(s.dpy)) {
            XEvent ev;
            XNextEvent(s.dpy, &ev);
            const double at = NowMs();
            if (ev.type == MapNotify && ev.xmap.event == s.root && !ev.xmap.override_redirect &&
                BelongsToProgram(s, ev.xmap.window)) {
                s.mapped.push_back(ev.xmap.window);
                if (out)
                    *out = ev.xmap.window;
                return at;
            }
        }
        if (!ProgramAlive(s))
            return std::nullopt;
        // Sleep on the connection rather than spin, so the program gets the CPU.
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(s.dpy), &fds);
        timeval tv{0, 1000};
        select(ConnectionNumber(s.dpy) + 1, &fds, nullptr, nullptr, &tv);
    }
    return std::nullopt;
}

void Origin(Session& s, Window w, int* x, int* y)
{
    Window child = 0;
    XTranslateCoordinates(s.dpy, w, s.root, 0, 0, x, y, &child);
}

void Focus(Session& s, Window w)
{
    XSetInputFocus(s.dpy, w, RevertToParent, CurrentTime);
    XSync(s.dpy, False);
}

void Key(Session& s, KeySym sym, bool press)
{
    const KeyCode code = XKeysymToKeycode(s.dpy, sym);
    if (!code)
        Fail("no key code for a key the probe types");
    XTestFakeKeyEvent(s.dpy, code, press ? True : False, CurrentTime);
    XFlush(s.dpy);
}

void Tap(Session& s, KeySym sym)
{
    Key(s, sym, true);
    Key(s, sym, false);
}

void Click(Session& s, Window w, int x, int y)
{
    int ox = 0, oy = 0;
    Origin(s, w, &ox, &oy);
    XTestFakeMotionEvent(s.dpy, DefaultScreen(s.dpy), ox + x, oy + y, CurrentTime);
    XTestFakeButtonEvent(s.dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(s.dpy, 1, False, CurrentTime);
    XFlush(s.dpy);
}

KeySym SymFor(char c)
{
    switch (c) {
    case '.':
        return XK_period;
    case '-':
        return XK_minus;
    case '+':
        return XK_plus;
    case 'e':
        return XK_e;
    default:
        if (c >= '0' && c <= '9')
            return XK_0 + (c - '0');
    }
    Fail(std::string("cannot type '") + c + "'");
}

void RunSetup(Session& s, Window w, const std::string& actions)
{
    size_t start = 0;
    while (start < actions.size()) {
        size_t end = actions.find(';', start);
        if (end == std::string::npos)
            end = actions.size();
        const std::string step = actions.substr(start, end - start);
        start = end + 1;
        if (step.rfind("click:", 0) == 0) {
            int x = 0, y = 0;
            if (std::sscanf(step.c_str() + 6, "%d,%d", &x, &y) != 2)
                Fail("bad setup step: " + step);
            Click(s, w, x, y);
        } else if (step.rfind("type:", 0) == 0) {
            for (char c : step.substr(5)) {
                Tap(s, SymFor(c));
                SleepMs(15);
            }
        } else if (!step.empty()) {
            Fail("bad setup step: " + step);
        }
        SleepMs(60);
    }
}

XImage* Grab(Session& s, Window w, const Rect& r)
{
    return XGetImage(s.dpy, w, r.x, r.y, r.w, r.h, AllPlanes, ZPixmap);
}

bool SameImage(XImage* a, XImage* b)
{
    for (int y = 0; y < a->height; ++y)
        for (int x = 0; x < a->width; ++x)
            if (XGetPixel(a, x, y) != XGetPixel(b, x, y))
                return false;
    return true;
}

// Enter in window w; returns ms until the rectangle r of w first differs from what it showed.
std::optional<double> TimeResult(Session& s, Window w, const Rect& r)
{
    XImage* before = Grab(s, w, r);
    if (!before)
        return std::nullopt;
    Damage damage = XDamageCreate(s.dpy, w, XDamageReportNonEmpty);
    XSync(s.dpy, False);
    // Drop damage left from the setup, so only what Enter causes is seen.
    XDamageSubtract(s.dpy, damage, None, None);
    XSync(s.dpy, False);
    while (XPending(s.dpy)) {
        XEvent ev;
        XNextEvent(s.dpy, &ev);
        if (ev.type == MapNotify && ev.xmap.event == s.root && BelongsToProgram(s, ev.xmap.window))
            Fail("the window opened another window during setup (a message box?)");
    }

    std::optional<double> result;
    const double t0 = NowMs();
    Tap(s, XK_Return);
    const double deadline = t0 + 5000;
    while (!result && NowMs() < deadline) {
        XEvent ev;
        if (!XPending(s.dpy)) {
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(ConnectionNumber(s.dpy), &fds);
            timeval tv{0, 2000};
            select(ConnectionNumber(s.dpy) + 1, &fds, nullptr, nullptr, &tv);
            continue;
        }
        XNextEvent(s.dpy, &ev);
        if (ev.type == s.damageEvent + XDamageNotify) {
            const double at = NowMs();
            XDamageSubtract(s.dpy, damage, None, None);
            XImage* now = Grab(s, w, r);
            if (now) {
                if (!SameImage(before, now))
                    result = at - t0;
                XDestroyImage(now);
            }
        } else if (ev.type == MapNotify && ev.xmap.event == s.root && !ev.xmap.override_redirect &&
                   BelongsToProgram(s, ev.xmap.window)) {
            Fail("Enter opened a window instead of showing a result (a message box?)");
        }
    }
    XDamageDestroy(s.dpy, damage);
    XDestroyImage(before);
    return result;
}

void CloseWindow(Session& s, Window w)
{
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w;
    ev.xclient.message_type = s.wmProtocols;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(s.wmDelete);
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(s.dpy, w, False, NoEventMask, &ev);
    XFlush(s.dpy);
}

// Waits until w is unmapped (the program closed it) or the time is up.
bool WaitForUnmap(Session& s, Window w, int timeoutMs)
{
    const double deadline = NowMs() + timeoutMs;
    while (NowMs() < deadline) {
        while (XPending(s.dpy)) {
            XEvent ev;
            XNextEvent(s.dpy, &ev);
            if ((ev.type == UnmapNotify && ev.xunmap.window == w) ||
                (ev.type == DestroyNotify && ev.xdestroywindow.window == w))
                return true;
        }
        if (!ProgramAlive(s))
            return true;
        SleepMs(2);
    }
    return false;
}

// CPU time the program's threads have run so far (ns of /proc/PID/task/*/schedstat): the part of
// a start-up that does not depend on what else the machine is doing.
std::optional<double> CpuMs(pid_t pid)
{
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* tasks = opendir(dir.c_str());
    if (!tasks)
        return std::nullopt;
    double ns = 0;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        std::ifstream stat(dir + "/" + entry->d_name + "/schedstat");
        double onCpu = 0;
        if (stat >> onCpu)
            ns += onCpu;
    }
    closedir(tasks);
    return ns / 1e6;
}

long PeakKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

std::string Figure(const std::optional<double>& v)
{
    if (!v)
        return "nan";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", *v);
    return buf;
}

void EndProgram(Session& s)
{
    if (s.pid <= 0)
        return;
    const double deadline = NowMs() + 3000;
    int status = 0;
    while (NowMs() < deadline) {
        if (waitpid(s.pid, &status, WNOHANG) == s.pid) {
            g_program = -1;
            return;
        }
        SleepMs(5);
    }
    kill(s.pid, SIGKILL);
    waitpid(s.pid, &status, 0);
    std::fprintf(stderr, "tesvali_bench_probe: the program did not end when its windows closed\n");
    g_program = -1;
}

} // namespace

int main(int argc, char** argv)
{
    std::string setup;
    std::optional<Rect> resultRect;
    bool openOnly = false;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        } else if (a == "--setup" && i + 1 < argc) {
            setup = argv[++i];
        } else if (a == "--result" && i + 1 < argc) {
            Rect r;
            if (std::sscanf(argv[++i], "%d,%d,%d,%d", &r.x, &r.y, &r.w, &r.h) != 4 || r.w <= 0 || r.h <= 0)
                Fail("bad --result rectangle");
            resultRect = r;
        } else if (a == "--open-only") {
            openOnly = true;
        } else {
            Fail("unknown argument " + a);
        }
    }
    if (i >= argc)
        Fail("no program given after --");

    Session s;
    s.dpy = XOpenDisplay(nullptr);
    if (!s.dpy)
        Fail("cannot open the display");
    int major = 0, minor = 0, evBase = 0, errBase = 0;
    if (!XTestQueryExtension(s.dpy, &evBase, &errBase, &major, &minor))
        Fail("the X server has no XTEST");
    if (!XDamageQueryExtension(s.dpy, &s.damageEvent, &errBase))
        Fail("the X server has no DAMAGE");
    s.root = DefaultRootWindow(s.dpy);
    s.netWmPid = XInternAtom(s.dpy, "_NET_WM_PID", False);
    s.wmProtocols = XInternAtom(s.dpy, "WM_PROTOCOLS", False);
    s.wmDelete = XInternAtom(s.dpy, "WM_DELETE_WINDOW", False);
    XSelectInput(s.dpy, s.root, SubstructureNotifyMask);
    // Park the pointer where no window will be, so no hover effect differs between runs.
    XTestFakeMotionEvent(s.dpy, DefaultScreen(s.dpy), DisplayWidth(s.dpy, DefaultScreen(s.dpy)) - 1,
                         DisplayHeight(s.dpy, DefaultScreen(s.dpy)) - 1, CurrentTime);
    XSync(s.dpy, False);

    const double t0 = NowMs();
    s.pid = fork();
    if (s.pid == 0) {
        // The program's output goes with the probe's diagnostics, never into its figures.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(argv[i], argv + i);
        _exit(127);
    }
    if (s.pid < 0)
        Fail("fork failed");
    g_program = s.pid;

    Window first = 0;
    const auto mappedAt = WaitForMap(s, 15000, &first);
    if (!mappedAt)
        Fail("the program showed no window");
    std::optional<double> map = *mappedAt - t0, open, result, open2;
    const std::optional<double> mapCpu = CpuMs(s.pid);
    long peak = -1;

    if (!openOnly) {
        // Let start-up settle (first paint, idle) before the next step is timed.
        SleepMs(400);
        Focus(s, first);
        SleepMs(50);
        Window second = 0;
        double pressed = NowMs();
        Tap(s, XK_Return);
        if (auto at = WaitForMap(s, 5000, &second)) {
            open = *at - pressed;
            SleepMs(400);
            Focus(s, second);
            RunSetup(s, second, setup);
            SleepMs(300);
            if (resultRect)
                result = TimeResult(s, second, *resultRect);
            SleepMs(100);
            CloseWindow(s, second);
            if (!WaitForUnmap(s, second, 3000))
                Fail("the second window did not close");
            SleepMs(200);
            Focus(s, first);
            Tap(s, XK_Tab);
            SleepMs(50);
            Window third = 0;
            pressed = NowMs();
            Tap(s, XK_Return);
            if (auto at3 = WaitForMap(s, 5000, &third)) {
                open2 = *at3 - pressed;
                SleepMs(400);
                peak = PeakKib(s.pid);
                CloseWindow(s, third);
                WaitForUnmap(s, third, 3000);
                SleepMs(100);
            }
        }
    }
    if (peak < 0)
        peak = PeakKib(s.pid);
    CloseWindow(s, first);
    EndProgram(s);

    std::printf("map_ms=%s map_cpu_ms=%s open_ms=%s result_ms=%s open2_ms=%s peak_kib=%ld\n",
                Figure(map).c_str(), Figure(mapCpu).c_str(), Figure(open).c_str(), Figure(result).c_str(),
                Figure(open2).c_str(), peak);
    XCloseDisplay(s.dpy);
    return 0;
}
