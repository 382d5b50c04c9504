// SDL2 backend: the window that shows the shared framebuffer, and the mouse, keyboard, clock
// and pause of a desktop session.
//
// Video pipeline. The program draws palette indices into the shared 640x480 framebuffer
// (platform/raster.cpp). When the program waits for input and the picture has changed, the
// rows that differ from what the window shows are found (in the same pass that keeps the copy of
// what it shows), and only those go through the 16-colour palette, in the window surface's own
// pixel format, into the window's surface as s x s blocks (whole factor s, black bars around);
// the pointer's box, composited on its own (never into the framebuffer), goes over them where it
// meets them or has moved, and only those rectangles are sent to the display
// (platform/sdl/sdlpresent.cpp). So: indices -> changed rows -> palette -> s x s blocks ->
// window surface. A window smaller than the screen shows it scaled down to fit, the nearest
// screen pixel for each window pixel. Where a window has no surface of its own, a renderer
// scales a texture instead.
//
// Why the window surface. With framebuffer acceleration off the surface is a plain
// shared-memory image of the window: nothing starts a GPU driver (which took 150-230 ms and
// 100 MiB before the first frame when measured against it), and writing the blocks ourselves
// costs a third of the software renderer's per-pixel scaled copy with its full-window clear.
//
// When to present. Not on a timer: the picture goes out when the program next waits for input
// (a quiet run of polls, getch's wait, a pause), so a change drawn between two waits is shown
// once and whole; only a program that keeps drawing without waiting is held to one picture per
// display refresh (see presentnow in platform/backend.h).
//
// Input and idling. Every mouse read and keyboard test takes the events queued so far into the
// shared queues (each button change keeps its own entry); window events among them are taken
// together, and a run of size changes is acted on once, for the last size (a storm of them is
// coalesced even before SDL sees it: platform/sdl/sdlx11.h). After a run of polls
// with nothing new the poll blocks in SDL_WaitEventTimeout until the next event, so a screen
// waiting for input costs no CPU; the 1-second safety wake-up keeps any loop watching the
// whole-second clock alive. Whether a poll may block is the shared rule's to say (never while
// keys or clicks wait for the program). Window close arrives as SDL_QUIT; SIGINT, SIGTERM and
// SIGHUP are caught by the shared signal code instead of SDL's; both become close requests.
// Events that carried typed text are wiped once taken, so no copy of a password stays in our
// memory.
#include "platform/sdl/sdlvideo.h"

#include <SDL.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/sdl/sdlkeys.h"
#include "platform/sdl/sdlpresent.h"
#include "platform/sdl/sdlx11.h"
#include "platform/voice.h"

namespace {
// The window.
SDL_Window *window = nullptr;
// Result of the last initgraph and its message.
int16_t result = -1;
char message[320] = "Graphics not initialized";
// Milliseconds between two presents: one display refresh.
int64_t refreshms = 16;
// When to present and when to block (SDL ticks).
pacing pace;
// The window needs a present whatever changed (exposed, resized, full screen toggled).
bool mustpresent = true;
// The desktop lost what the window showed: the next present sends all of it.
bool wholepresent = true;
// The desktop's pointer is over the window; outside it the desktop shows its own pointer, so
// ours is left out of the picture rather than standing at the edge where it left.
bool pointerinside = true;
// Polls that blocked waiting for an event, since initgraph.
int blockingwaits = 0;
// The last key pressed and its modifiers: the text event that follows belongs to it.
int32_t lastsym = 0;
uint16_t lastmod = 0;
// Frames presented since initgraph, and how often the window's size was taken in.
int presents = 0;
int refits = 0;
// The button word as the events have built it.
int16_t sdlbuttons = 0;
// Last pointer position the events reported, in screen pixels.
int16_t lastx = 0, lasty = 0;

// BGI's result code for a display that cannot be found.
constexpr int16_t grNotDetected = -2;

int64_t ticks()
{
    return int64_t(SDL_GetTicks64());
}

int16_t clamp16(int v)
{
    return int16_t(std::clamp(v, -32768, 32767));
}

int16_t buttonbit(uint8_t b)
{
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        case SDL_BUTTON_MIDDLE:
            return 4;
        default:
            return 0;
    }
}

// Screen pixel under a window position.
void toscreen(int wx, int wy)
{
    int sx = 0, sy = 0;
    windowtoscreen(presenterplacement(), wx, wy, &sx, &sy);
    lastx = clamp16(sx);
    lasty = clamp16(sy);
}

// The window has a new size: place the screen in it again.
void refit()
{
    presenterresized();
    ++refits;
    mustpresent = true;
    wholepresent = true;
}

// The window's size and place before full screen, given back when it ends. A window manager
// restores them by itself; without one the window would keep the desktop's size, and the
// picture its place in the middle of it.
int windowedx = 0, windowedy = 0, windowedw = 0, windowedh = 0;

void togglefullscreen()
{
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (!full) {
        SDL_GetWindowPosition(window, &windowedx, &windowedy);
        SDL_GetWindowSize(window, &windowedw, &windowedh);
    }
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (full && windowedw > 0 && windowedh > 0) {
        SDL_SetWindowSize(window, windowedw, windowedh);
        SDL_SetWindowPosition(window, windowedx, windowedy);
    }
    refit();
}

void present()
{
    if (presenterframe(wholepresent, pointerinside)) ++presents;
    markshown(pace, ticks());
    mustpresent = false;
    wholepresent = false;
}

// Shows a changed picture: at once after a wait, and no sooner than one refresh after the last
// one while the program draws on without waiting. True when there was one to show.
bool showchanges()
{
    if (!mustpresent && !screenchanged()) return false;
    const int64_t now = ticks();
    if (!presentnow(pace, now, refreshms)) SDL_Delay(Uint32(refreshms - (now - pace.lastpresent)));
    present();
    return true;
}

// Blocks until the next event (or the safety wake-up).
void block(int ms)
{
    ++blockingwaits;
    x11guardrelease();
    SDL_WaitEventTimeout(nullptr, ms);
    markblocked(pace);
}

bool sizeevent(const SDL_Event &e)
{
    return e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                         e.window.event == SDL_WINDOWEVENT_RESIZED);
}

// Takes one event into the shared queues; true when it was input from the student.
bool handle(const SDL_Event &e)
{
    uint8_t bytes[32];
    switch (e.type) {
        case SDL_QUIT:
            closerequest();
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    mustpresent = true;
                    wholepresent = true;
                    break;
                case SDL_WINDOWEVENT_ENTER:
                case SDL_WINDOWEVENT_LEAVE:
                    pointerinside = e.window.event == SDL_WINDOWEVENT_ENTER;
                    mustpresent = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // A release outside the window would never arrive: let go of the buttons.
                    if (sdlbuttons != 0) {
                        sdlbuttons = 0;
                        mouseinput(0, lastx, lasty);
                        return true;
                    }
                    break;
                default:
                    break;
            }
            return false;
        case SDL_MOUSEMOTION:
            toscreen(e.motion.x, e.motion.y);
            mouseinput(sdlbuttons, lastx, lasty);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int16_t bit = buttonbit(e.button.button);
            if (bit == 0) return false;
            sdlbuttons =
                int16_t(e.type == SDL_MOUSEBUTTONDOWN ? sdlbuttons | bit : sdlbuttons & ~bit);
            toscreen(e.button.x, e.button.y);
            mouseinput(sdlbuttons, lastx, lasty);
            return true;
        }
        case SDL_KEYDOWN: {
            const int32_t sym = e.key.keysym.sym;
            const uint16_t mod = e.key.keysym.mod;
            lastsym = sym;
            lastmod = mod;
            if (isfullscreentoggle(sym, mod)) {
                if (!e.key.repeat) togglefullscreen();
                return true;
            }
            const int n = keybytes(sym, mod, bytes);
            for (int i = 0; i < n; ++i) keyinput(bytes[i]);
            wipebytes(bytes, sizeof bytes);
            return n > 0;
        }
        case SDL_TEXTINPUT: {
            if (textfromalt(lastsym, lastmod, e.text.text)) return true;
            const int n = textbytes(e.text.text, bytes, int(sizeof bytes));
            for (int i = 0; i < n; ++i) keyinput(bytes[i]);
            wipebytes(bytes, sizeof bytes);
            return n > 0;
        }
        default:
            return false;
    }
}

// Takes in every event queued so far, but none that arrive meanwhile, so that a flood of them
// cannot hold the program here (and, when `tokey`, none after the first that typed a key, so
// what came after the key waits for the next screen). Size changes are taken together: the
// window is refitted once, to its size after the last of them. True when any was input from
// the student. In a quiet run of polls (`quiet`) SDL's pump, which asks the X connection
// several times over, runs only when the display has something to read: a full-screen change
// went through a dozen such polls, and their pumps cost a fifth of its CPU.
bool takeevents(bool tokey, bool quiet = false)
{
    bool got = takesignals();
    if (!quiet || !x11idle()) {
        x11guardrelease();
        SDL_PumpEvents();
    }
    int left = SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    bool resized = false;
    SDL_Event e;
    while (left-- > 0 && (!tokey || keyqueueempty()) &&
           SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        if (sizeevent(e)) {
            resized = true;
        } else {
            // Input after a run of size changes is placed in the window as it is now.
            if (resized) refit();
            resized = false;
            got = handle(e) || got;
        }
        wipebytes(&e, sizeof e);
    }
    if (resized) refit();
    return got;
}

// Takes in the events; at a wait (see afterpoll) shows a changed picture or else blocks until
// the next event, unless input already waits for the program.
void poll()
{
    const bool got = takeevents(false, pace.quiet > 0);
    switch (afterpoll(pace, got, ticks(), refreshms)) {
        case pollstep::go:
            return;
        case pollstep::frame:
            if (mustpresent || screenchanged()) present();
            return;
        case pollstep::wait:
            if (!showchanges() && mayblock()) block(safetywaitms);
            return;
    }
}

// getch found no byte: show the picture, then wait for the next event. The events are taken
// up to the key only.
void waitkey()
{
    takeevents(true);
    if (!keyqueueempty() || closepending()) return;
    if (showchanges()) return;
    if (mayblock()) block(safetywaitms);
}

// updatescreen: what has been drawn goes out now.
void showpicture()
{
    takeevents(false);
    showchanges();
}

int64_t wallms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The pause keeps the window alive: the picture drawn before it is shown at once, the pointer
// follows the mouse, and the keys typed and clicks made meanwhile wait to be read after it
// (mousepause). A close request ends the pause early.
void pause(int16_t secs)
{
    if (secs <= 0) return;
    const int16_t closes = closerequests();
    const int64_t deadline = ticks() + int64_t(secs) * 1000;
    for (int64_t now = ticks(); now < deadline && closerequests() == closes; now = ticks()) {
        takeevents(false);
        mousepause();
        showchanges();
        block(int(std::min<int64_t>(deadline - now, safetywaitms)));
    }
    mousepause();
}

// The desktop's pointer is over the window's picture area. Asked of the desktop itself, since
// right after the window opens the crossing event may not have arrived yet.
bool pointeroverwindow()
{
    int gx = 0, gy = 0, wx = 0, wy = 0, ww = 0, wh = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    SDL_GetWindowPosition(window, &wx, &wy);
    SDL_GetWindowSize(window, &ww, &wh);
    return gx >= wx && gx < wx + ww && gy >= wy && gy < wy + wh;
}

// The program moves the pointer: the desktop's pointer goes there too, but only while it is
// over our window (it is never pulled away from another program).
void warp(int16_t x, int16_t y)
{
    if (!pointerinside) return;
    int wx = 0, wy = 0;
    screentowindow(presenterplacement(), x, y, &wx, &wy);
    SDL_WarpMouseInWindow(window, wx, wy);
}

// Largest whole factor by which the screen fits the usable desktop, at least 1.
int initialscale()
{
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    // Leave room for the window's title bar and frame.
    const int fit = std::min(usable.w / scrwidth, (usable.h - 48) / scrheight);
    return std::max(fit, 1);
}

// SDL falls back to a driver without any screen when there is no display; a window nobody can
// see would leave the student with a program that waits forever. Only asked for by name.
bool invisibledriver()
{
    const char *drv = SDL_GetCurrentVideoDriver();
    const char *asked = SDL_getenv("SDL_VIDEODRIVER");
    if (drv == nullptr) return true;
    const bool invisible = SDL_strcmp(drv, "offscreen") == 0 || SDL_strcmp(drv, "dummy") == 0;
    return invisible && (asked == nullptr || SDL_strcmp(asked, drv) != 0);
}

// SDL tries its video drivers in turn, and an attempt at one the session does not offer can
// print its own line on the console (Wayland's "XDG_RUNTIME_DIR" complaint without a session).
// So only the drivers the environment names are tried, X11 first as SDL itself would; a driver
// asked for by name in SDL_VIDEODRIVER is left to SDL. False when there is nothing to try.
bool choosevideodriver()
{
    const char *asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked != nullptr && *asked != 0) return true;
    const char *x11 = SDL_getenv("DISPLAY");
    const char *wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool hasx11 = x11 != nullptr && *x11 != 0;
    const bool haswayland = wayland != nullptr && *wayland != 0;
    if (!hasx11 && !haswayland) return false;
    const char *drivers = hasx11 && haswayland ? "x11,wayland" : hasx11 ? "x11" : "wayland";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers);
    return true;
}

// Lets go of the window and what draws into it, and of the video subsystem.
void destroywindow()
{
    presenterclose();
    x11guardclose();
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Starts SDL's video. On X11 that opens the desktop's input method in the locale of the
// environment, and Xlib's own input method then parses the locale's whole compose table: in a
// UTF-8 locale 512 KB of it, half of all the instructions the trainer runs before its first
// frame (measured with callgrind: 49 of 80 million). The trainer takes no character beyond
// the German letters, all in Latin-1, whose compose table (20 KB) has every dead-key and
// Compose-key sequence for them: so the video starts in the C locale, whose table that is.
// Text still arrives as UTF-8; the environment is as it was afterwards.
bool initvideo()
{
    const char *was = SDL_getenv("LC_ALL");
    char *saved = was ? SDL_strdup(was) : nullptr;
    SDL_setenv("LC_ALL", "C", 1);
    const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (saved)
        SDL_setenv("LC_ALL", saved, 1);
    else
        unsetenv("LC_ALL");
    SDL_free(saved);
    return ok;
}

void fail(const char *what)
{
    std::snprintf(message, sizeof message, "Graphics hardware not detected (%s: %s)", what,
                  SDL_GetError());
    result = grNotDetected;
    destroywindow();
}
}  // namespace

void initgraph(int16_t *, int16_t *, const char *)
{
    rasterinit();
    mousedriverinit();
    keyboardinit();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Our own pointer is drawn; keep the desktop's compositor from being asked to bypass.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The close signals are ours to turn into close requests (SDL would only take two).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!choosevideodriver()) {
        SDL_SetError("no display to open a window on");
        return fail("video");
    }
    if (!initvideo()) return fail("video");
    if (invisibledriver()) {
        SDL_SetError("no display to open a window on");
        return fail("video");
    }
    const int scale = initialscale();
    window = SDL_CreateWindow("Zendrill", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              scrwidth * scale, scrheight * scale, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) return fail("window");
    if (!presenteropen(window)) return fail("window surface");
    x11guardopen(window);
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
        mode.refresh_rate > 0)
        refreshms = std::max(1000 / mode.refresh_rate, 1);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();
    backend.pollmouse = poll;
    backend.pollkeys = poll;
    backend.waitkey = waitkey;
    backend.nowms = wallms;
    backend.pause = pause;
    backend.warp = warp;
    backend.show = showpicture;
    pace = pacing{};
    pace.lastpresent = ticks() - 1000000;
    presents = 0;
    refits = 0;
    // The first picture goes out at the program's first wait, when the start screen is drawn.
    mustpresent = true;
    wholepresent = true;
    blockingwaits = 0;
    lastsym = 0;
    lastmod = 0;
    pointerinside = pointeroverwindow();
    catchsignals();
    result = 0;
    std::snprintf(message, sizeof message, "No error");
}

int16_t graphresult()
{
    return result;
}

SDL_Window *sdlwindow()
{
    return window;
}

int sdlpresents()
{
    return presents;
}

int sdlblockingwaits()
{
    return blockingwaits;
}

int sdlrefits()
{
    return refits;
}

void sdlscreentowindow(int x, int y, int *wx, int *wy)
{
    screentowindow(presenterplacement(), x, y, wx, wy);
}

const char *grapherrormsg(int16_t code)
{
    if (code == 0) return "No error";
    if (code == result) return message;
    return code == grNotDetected ? "Graphics hardware not detected" : "Graphics error";
}

void closegraph()
{
    releasesignals();
    defaulthooks();
    destroywindow();
    voiceclose();
    SDL_Quit();
    result = -1;
}
