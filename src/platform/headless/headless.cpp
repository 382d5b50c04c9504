// Headless backend: the shared framebuffer and drawing with no window, input from a queue a
// test fills, a virtual clock that advances 1 ms per poll (and by the window's longest wait when
// a poll would block with nothing to take), and PNG screenshots.
#include "platform/headless/headless.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/backend.h"

namespace headless {
namespace {
enum class kind { mouse, keys, close };

// One queued piece of input: a mouse event, the bytes of one key, or a close request.
struct entry {
    kind what = kind::mouse;
    int16_t buttons = 0, x = 0, y = 0;
    uint8_t bytes[2] = {0, 0};
    int nbytes = 0;
};

// Input the test queued and no poll has taken yet, oldest first.
std::deque<entry> queue;
// Button word and position after the last queued mouse event.
int16_t qbuttons = 0, qx = 0, qy = 0;
// The virtual clock in milliseconds.
int64_t clockms = 0;
// Clock value when input was last queued or taken; a dry spell longer than `failafter` fails.
int64_t lastinput = 0;
int64_t failafter = 10 * 60 * 1000;
// Called when a poll finds the queue empty.
std::function<void()> idlehook;
// Called at the start of each pause, with the picture of the pause shown.
std::function<void()> pausehook;
// Frames a real window would have shown, and when to show and when to block.
int frames = 0;
pacing pace;
// The picture a real window would show now, pointer included.
uint8_t shown[scrheight * scrwidth];
// Result of the last initgraph.
int16_t result = -1;

constexpr int64_t frameinterval = 16;

void stallcheck()
{
    if (clockms - lastinput <= failafter) return;
    char msg[160];
    std::snprintf(msg, sizeof msg,
                  "headless: a loop kept polling for %lld virtual seconds with no input left "
                  "(queue ran dry; the screen is waiting for input the test did not give)",
                  static_cast<long long>((clockms - lastinput) / 1000));
    throw Stalled(msg);
}

// Shows a changed picture the way the window would (see afterpoll): at once after a wait,
// else no sooner than one frame interval after the last one.
void showchanges()
{
    if (!screenchanged()) return;
    if (!presentnow(pace, clockms, frameinterval)) clockms = pace.lastpresent + frameinterval;
    ++frames;
    markshown(pace, clockms);
    markpresented();
    framewithpointer(shown);
}

// After each poll, as in the window: at a wait a changed picture is shown or else the program
// would block until the next event; an animation is shown as it draws.
void present(bool gotinput)
{
    switch (afterpoll(pace, gotinput, clockms, frameinterval)) {
        case pollstep::go:
            return;
        case pollstep::frame:
            if (screenchanged()) showchanges();
            return;
        case pollstep::wait:
            if (screenchanged()) {
                showchanges();
            } else if (!inputwaiting()) {
                // The window's poll would block here until the next event, or for its longest
                // wait when none comes: the virtual clock moves on by that much.
                markblocked(pace);
                if (queue.empty()) clockms += safetywaitms;
            }
            return;
    }
}

// Takes the entry at the head of the queue, leaving no copy of its bytes behind.
entry takefront()
{
    const entry e = queue.front();
    wipebytes(&queue.front(), sizeof(entry));
    queue.pop_front();
    return e;
}

// Takes the close requests at the head of the queue; true when any was taken.
bool takecloses()
{
    bool any = false;
    while (!queue.empty() && queue.front().what == kind::close) {
        takefront();
        closerequest();
        lastinput = clockms;
        any = true;
    }
    return any;
}

// Nothing left to take: let the test's idle hook add more, and fail a loop that never stops.
void dry()
{
    if (idlehook) {
        const size_t before = queue.size();
        idlehook();
        if (queue.size() != before) {
            lastinput = clockms;
            return;
        }
    }
    stallcheck();
}

void pollmouse()
{
    ++clockms;
    bool got = takecloses();
    // While a close is being unwound, later input waits for the save prompt.
    if (!closepending()) {
        if (queue.empty()) dry();
        takecloses();
        if (!closepending() && !queue.empty() && queue.front().what == kind::mouse) {
            const entry e = takefront();
            mouseinput(e.buttons, e.x, e.y);
            lastinput = clockms;
            got = true;
        }
    } else {
        stallcheck();
    }
    present(got);
}

void takekey()
{
    entry e = takefront();
    for (int i = 0; i < e.nbytes; ++i) keyinput(e.bytes[i]);
    wipebytes(e.bytes, sizeof e.bytes);
    lastinput = clockms;
}

void pollkeys()
{
    ++clockms;
    bool got = takecloses();
    if (!closepending()) {
        if (keyqueueempty() && queue.empty()) dry();
        takecloses();
        if (!closepending() && keyqueueempty() && !queue.empty() &&
            queue.front().what == kind::keys) {
            takekey();
            got = true;
        }
    } else {
        stallcheck();
    }
    present(got);
}

// getch with no byte waiting: the mouse events on the way to the next key arrive during the
// wait, then the key. (What the wait keeps of the mouse is getch's own rule.)
void waitkey()
{
    showchanges();
    for (;;) {
        takecloses();
        if (closepending()) return;
        while (!queue.empty() && queue.front().what == kind::mouse) {
            const entry e = takefront();
            mouseinput(e.buttons, e.x, e.y);
            lastinput = clockms;
        }
        if (!queue.empty() && queue.front().what == kind::keys) {
            takekey();
            markblocked(pace);
            return;
        }
        if (queue.empty()) {
            ++clockms;
            dry();
            present(false);
        }
    }
}

int64_t nowvirtual()
{
    return clockms;
}

void pausevirtual(int16_t secs)
{
    if (secs <= 0) return;
    showchanges();
    const bool none = queue.empty();
    if (pausehook) pausehook();
    // The mouse events the hook queued arrived during the pause, as a window's would: the
    // driver takes them now, up to the first key.
    if (none)
        while (!queue.empty() && queue.front().what == kind::mouse) {
            const entry e = takefront();
            mouseinput(e.buttons, e.x, e.y);
        }
    mousepause();
    clockms += int64_t(secs) * 1000;
    markblocked(pace);
}

void push(const entry &e)
{
    queue.push_back(e);
    lastinput = clockms;
}

void pushmouse(int16_t b, int x, int y)
{
    qbuttons = b;
    qx = int16_t(std::clamp(x, -32768, 32767));
    qy = int16_t(std::clamp(y, -32768, 32767));
    entry e;
    e.what = kind::mouse;
    e.buttons = qbuttons;
    e.x = qx;
    e.y = qy;
    push(e);
}

void installhooks()
{
    backend.pollmouse = pollmouse;
    backend.pollkeys = pollkeys;
    backend.waitkey = waitkey;
    backend.nowms = nowvirtual;
    backend.pause = pausevirtual;
    backend.warp = nullptr;
    backend.show = showchanges;
}
}  // namespace

void reset(int32_t startsecs)
{
    for (entry &e : queue) wipebytes(&e, sizeof e);
    queue.clear();
    qbuttons = 0;
    qx = 0;
    qy = 0;
    clockms = int64_t(startsecs) * 1000;
    lastinput = clockms;
    failafter = 10 * 60 * 1000;
    idlehook = nullptr;
    pausehook = nullptr;
    frames = 0;
    pace = pacing{};
    pace.lastpresent = clockms - 1000000;
    std::memset(shown, 0, sizeof shown);
    voicereset();
    int16_t driver = 9, mode = 2;
    initgraph(&driver, &mode, "");
}

void move(int x, int y)
{
    pushmouse(qbuttons, x, y);
}
void buttons(int word)
{
    pushmouse(int16_t(word & 7), qx, qy);
}
void press(int x, int y)
{
    pushmouse(1, x, y);
}
void release(int x, int y)
{
    pushmouse(0, x, y);
}
void click(int x, int y)
{
    press(x, y);
    release(x, y);
}

void key(uint8_t byte)
{
    entry e;
    e.what = kind::keys;
    e.bytes[0] = byte;
    e.nbytes = 1;
    push(e);
}

void ext(uint8_t scan)
{
    entry e;
    e.what = kind::keys;
    e.bytes[0] = 0;
    e.bytes[1] = scan;
    e.nbytes = 2;
    push(e);
}

void type(const std::string &s)
{
    for (unsigned char c : s) key(c);
}

void requestclose()
{
    entry e;
    e.what = kind::close;
    push(e);
}

void onpause(std::function<void()> fn)
{
    pausehook = std::move(fn);
}

void onidle(std::function<void()> fn)
{
    idlehook = std::move(fn);
}
bool queueempty()
{
    return queue.empty();
}

int64_t nowms()
{
    return clockms;
}

void passtime(int64_t secs)
{
    clockms += secs * 1000;
    lastinput = clockms;
}
void setfailafter(int64_t ms)
{
    failafter = ms;
}

uint8_t shownpixel(int x, int y)
{
    if (x < 0 || y < 0 || x >= scrwidth || y >= scrheight) return 0;
    return shown[size_t(y) * scrwidth + size_t(x)];
}

uint8_t pixel(int x, int y)
{
    return getpixel(int16_t(std::clamp(x, -1, 640)), int16_t(std::clamp(y, -1, 480)));
}

int count(int x1, int y1, int x2, int y2, int colour)
{
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, scrwidth - 1);
    y2 = std::min(y2, scrheight - 1);
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (framebuffer[y][x] == colour) ++n;
    return n;
}

bool matches(int x, int y, const char *const *rows, int nrows)
{
    for (int r = 0; r < nrows; ++r) {
        for (int c = 0; rows[r][c] != 0; ++c) {
            const char ch = rows[r][c];
            if (ch == '.') continue;
            int want = -1;
            if (ch >= '0' && ch <= '9')
                want = ch - '0';
            else if (ch >= 'a' && ch <= 'f')
                want = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F')
                want = ch - 'A' + 10;
            const int px = x + c, py = y + r;
            if (want < 0 || px < 0 || px >= scrwidth || py < 0 || py >= scrheight) return false;
            if (framebuffer[py][px] != want) return false;
        }
    }
    return true;
}

int16_t pointercounter()
{
    return pointercount();
}

void pointerpos(int *x, int *y)
{
    int16_t px = 0, py = 0;
    currentpointer(&px, &py);
    if (x) *x = px;
    if (y) *y = py;
}

int presents()
{
    return frames;
}

}  // namespace headless

// ---- The display, headless: always opens ----
void initgraph(int16_t *, int16_t *, const char *)
{
    headless::installhooks();
    rasterinit();
    mousedriverinit();
    keyboardinit();
    headless::result = 0;
}

int16_t graphresult()
{
    return headless::result;
}

const char *grapherrormsg(int16_t code)
{
    return code == 0 ? "No error" : "Graphics not initialized";
}

void closegraph()
{
    defaulthooks();
}
