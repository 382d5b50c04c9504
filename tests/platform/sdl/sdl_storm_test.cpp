// The trainer under a storm of window resizes (under Xvfb): a SIGTERM sent in the middle of it
// still ends the program within seconds. The resizes go straight to the X server, as from a
// window manager gone wild, as fast as the server takes them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Xlib last: its macros (None, Bool, Status) would clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {
using clock_type = std::chrono::steady_clock;

double secondssince(clock_type::time_point t)
{
    return std::chrono::duration<double>(clock_type::now() - t).count();
}

// The top-level window of process `pid`, found by the _NET_WM_PID property SDL sets; 0 if none.
Window windowofpid(Display *d, pid_t pid)
{
    const Atom pidatom = XInternAtom(d, "_NET_WM_PID", True);
    if (pidatom == None) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && found == 0; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(d, children[i], pidatom, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data) == Success &&
            data != nullptr && items == 1 && format == 32 &&
            pid_t(*reinterpret_cast<unsigned long *>(data)) == pid)
            found = children[i];
        if (data != nullptr) XFree(data);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// The window is gone once the trainer has ended: the resizes still on their way then fail.
int ignoreerror(Display *, XErrorEvent *)
{
    return 0;
}

// Sends `count` resizes of `w` to the server, then waits until it has taken them.
void resizes(Display *d, Window w, int count, int *n)
{
    for (int i = 0; i < count; ++i, ++*n)
        XResizeWindow(d, w, unsigned(640 + *n % 400), unsigned(480 + (*n * 7) % 300));
    XSync(d, False);
}
}  // namespace

TEST(SdlTrainer, ASigtermInTheMiddleOfAResizeStormEndsTheTrainer)
{
    const char *display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0) GTEST_SKIP() << "no X display (run under xvfb-run)";
    Display *d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    XErrorHandler before = XSetErrorHandler(ignoreerror);
    std::string tmpl = std::filesystem::temp_directory_path() / "zendrill-storm-XXXXXX";
    std::vector<char> dir(tmpl.begin(), tmpl.end());
    dir.push_back(0);
    ASSERT_NE(mkdtemp(dir.data()), nullptr);

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(dir.data()) != 0) _exit(126);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        execl(ZENDRILL_TRAINER, ZENDRILL_TRAINER, static_cast<char *>(nullptr));
        _exit(127);
    }
    Window w = 0;
    const auto opened = clock_type::now();
    while (w == 0 && secondssince(opened) < 20 && waitpid(pid, nullptr, WNOHANG) == 0) {
        w = windowofpid(d, pid);
        if (w == 0) usleep(50 * 1000);
    }
    int status = 0;
    bool ended = false;
    double took = 0;
    if (w != 0) {
        // Two seconds of storm, then the signal, and the storm goes on until the trainer ends.
        int n = 0;
        const auto start = clock_type::now();
        while (secondssince(start) < 2) resizes(d, w, 40, &n);
        kill(pid, SIGTERM);
        const auto sent = clock_type::now();
        while (!ended && secondssince(sent) < 5) {
            resizes(d, w, 40, &n);
            ended = waitpid(pid, &status, WNOHANG) == pid;
        }
        took = secondssince(sent);
        std::printf("%d resizes sent; the trainer %s %.2f s after SIGTERM\n", n,
                    ended ? "ended" : "still ran", took);
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    XCloseDisplay(d);
    XSetErrorHandler(before);
    std::filesystem::remove_all(dir.data());
    ASSERT_NE(w, 0u) << "the trainer opened no window within 20 s";
    EXPECT_TRUE(ended) << "the trainer still ran 5 s after SIGTERM in a resize storm";
    EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
}
