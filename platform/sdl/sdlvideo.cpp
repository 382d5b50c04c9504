// SDL2 backend: the window that shows the shared framebuffer, and the mouse, keyboard, clock
// and pause of a desktop session.
//
// Video pipeline. The program draws palette indices into the shared 640x480 framebuffer
// (platform/raster.cpp). When a poll finds the picture changed, the indices go through the
// 16-colour palette into a 640x480 ARGB streaming texture, the pointer is composited into the
// texture only (never into the framebuffer), and the renderer scales the texture to the window
// with nearest-neighbour sampling: by a whole factor with black bars when the window is at least
// 640x480, to fit otherwise. So: indices -> palette -> texture -> scale.
//
// Renderer: SDL's software renderer, with framebuffer acceleration off so the window surface is a
// plain shared-memory image. Measured under Xvfb on a bare window against the OpenGL renderer
// (Mesa, which draws on the CPU there), 200 changed frames each: software shows its first frame
// 25-65 ms after start with 13 MiB resident, and converts and presents a frame in 0.5 ms at scale
// 1 (0.2 ms of it the conversion), 2 ms at scale 2 and 4.6 ms at scale 3; OpenGL needs 150-230 ms
// to its first frame and 100-120 MiB for its driver, and presents no faster (0.9 ms at scale 1, 2
// ms at scale 2). A real GPU would scale faster, but its start-up and memory stay. A picture that
// changes a few times a second has no use for a GPU, and even a large full screen stays well
// inside one refresh. The scaling is nearest-neighbour, so the window shows only the 16 palette
// colours.
//
// Input and idling. Every mouse read and keyboard test pumps SDL's events into the shared
// queues (each button change keeps its own entry). A changed picture is presented at most once
// per display refresh. After a run of polls with nothing new the poll blocks in
// SDL_WaitEventTimeout until the next event, so a screen waiting for input costs no CPU; the
// 1-second safety wake-up keeps any loop watching the whole-second clock alive. Whether a poll
// may block is the shared rule's to say (never while keys or clicks wait for the program).
// Window close arrives as SDL_QUIT; SIGINT, SIGTERM and SIGHUP are caught by the shared signal
// code instead of SDL's; both become close requests. Events that carried typed text are wiped
// once taken, so no copy of a password stays in our memory.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/backend.h"
#include "platform/sdl/sdlkeys.h"
#include "platform/sdl/sdlvideo.h"
#include "platform/voice.h"

namespace {
// The window, its renderer and the texture the framebuffer is converted into.
SDL_Window *window = nullptr;
SDL_Renderer *renderer = nullptr;
SDL_Texture *texture = nullptr;
// Result of the last initgraph and its message.
int16_t result = -1;
char message[320] = "Graphics not initialized";
// Milliseconds between two presents: one display refresh.
int64_t refreshms = 16;
// When the picture was last presented (SDL ticks).
int64_t lastpresent = -1000000;
// The window needs a present whatever changed (exposed, resized, full screen toggled).
bool mustpresent = true;
// The desktop's pointer is over the window; outside it the desktop shows its own pointer, so
// ours is left out of the picture rather than standing at the edge where it left.
bool pointerinside = true;
// Polls in a row that found nothing new.
int quiet = 0;
// Polls that blocked waiting for an event, since initgraph.
int blockingwaits = 0;
// The last key pressed and its modifiers: the text event that follows belongs to it.
int32_t lastsym = 0;
uint16_t lastmod = 0;
// Frames presented since initgraph.
int presents = 0;
// The button word as the events have built it.
int16_t sdlbuttons = 0;
// Last pointer position the events reported, in screen pixels.
int16_t lastx = 0, lasty = 0;

// BGI's result code for a display that cannot be found.
constexpr int16_t grNotDetected = -2;

int64_t ticks() { return int64_t(SDL_GetTicks64()); }

int16_t clamp16(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

int16_t buttonbit(uint8_t b)
{
    switch (b) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

// SDL's renderer turns window positions into screen pixels by truncating toward zero, so at a
// scale of 2 or more the window pixels just above and left of the picture would read as its top
// row and left column. This watch sees each mouse event before the renderer converts it and
// moves a position in those bars a whole screen pixel further out, so it reads as off the
// screen (where a press is no press).
int barwatch(void *, SDL_Event *e)
{
    int *x = nullptr, *y = nullptr;
    Uint32 id = 0;
    switch (e->type) {
        case SDL_MOUSEMOTION: x = &e->motion.x; y = &e->motion.y; id = e->motion.windowID; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: x = &e->button.x; y = &e->button.y; id = e->button.windowID; break;
        default: return 1;
    }
    if (renderer == nullptr || window == nullptr || id != SDL_GetWindowID(window)) return 1;
    int left = 0, top = 0, right = 0, bottom = 0;
    SDL_RenderLogicalToWindow(renderer, 0, 0, &left, &top);
    SDL_RenderLogicalToWindow(renderer, scrwidth, scrheight, &right, &bottom);
    const int stepx = (right - left + scrwidth - 1) / scrwidth;
    const int stepy = (bottom - top + scrheight - 1) / scrheight;
    if (*x < left) *x = std::min(*x, left - std::max(stepx, 1));
    if (*y < top) *y = std::min(*y, top - std::max(stepy, 1));
    return 1;
}

// Whole-factor scaling once the window can hold the screen at least once.
void fitscale()
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_RenderSetIntegerScale(renderer, w >= scrwidth && h >= scrheight ? SDL_TRUE : SDL_FALSE);
    mustpresent = true;
}

void togglefullscreen()
{
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    fitscale();
}

void present()
{
    void *pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        framergba(static_cast<uint32_t *>(pixels), pitch / 4, pointerinside);
        SDL_UnlockTexture(texture);
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    markpresented();
    ++presents;
    lastpresent = ticks();
    mustpresent = false;
}

// Takes one event into the shared queues; true when it was input from the student.
bool handle(const SDL_Event &e)
{
    uint8_t bytes[32];
    switch (e.type) {
        case SDL_QUIT: closerequest(); return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED: fitscale(); break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN: mustpresent = true; break;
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
                default: break;
            }
            return false;
        case SDL_MOUSEMOTION:
            lastx = clamp16(e.motion.x);
            lasty = clamp16(e.motion.y);
            mouseinput(sdlbuttons, lastx, lasty);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int16_t bit = buttonbit(e.button.button);
            if (bit == 0) return false;
            sdlbuttons = int16_t(e.type == SDL_MOUSEBUTTONDOWN ? sdlbuttons | bit : sdlbuttons & ~bit);
            lastx = clamp16(e.button.x);
            lasty = clamp16(e.button.y);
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
        default: return false;
    }
}

// Takes the queued events into the shared queues (up to the first one that typed a key, when
// `tokey`); true when any was input from the student.
bool takeevents(bool tokey)
{
    bool got = takesignals();
    SDL_Event e;
    while ((!tokey || keyqueueempty()) && SDL_PollEvent(&e)) {
        got = handle(e) || got;
        wipebytes(&e, sizeof e);
    }
    return got;
}

// Blocks until the next event or `ms` have passed.
void block(int ms)
{
    ++blockingwaits;
    SDL_WaitEventTimeout(nullptr, ms);
}

// Pumps the events and presents a changed picture when one is due. A poll that has found
// nothing new `quietpolls` times in a row blocks until the next event; a change that is not yet
// due after such a run waits for the next refresh instead of spinning. `tokey`: a blocking read
// takes the events up to its key only, so what came after the key waits for the next screen.
void pump(bool tokey)
{
    const bool got = takeevents(tokey);
    if (got) quiet = 0;
    if (mustpresent || screenchanged()) {
        const int64_t now = ticks();
        if (!presentdue(now, lastpresent, refreshms)) {
            if (!mayblock(++quiet)) return;
            block(int(refreshms - (now - lastpresent)));
        }
        present();
        quiet = 0;
        return;
    }
    if (!got) ++quiet;
    if (mayblock(quiet)) block(safetywaitms);
}

void poll() { pump(false); }

void waitkey() { pump(true); }

int64_t wallms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The pause keeps the window alive: the pointer follows the mouse, changed pictures are shown
// (at most once per refresh), and the keys typed meanwhile wait in the buffer. Clicks made
// during it are not read later as answers to the next screen: only where the pointer is and
// which buttons are held at the end count. A close request ends the pause early.
void pause(int16_t secs)
{
    if (secs <= 0) return;
    const int16_t closes = closerequests();
    const int64_t deadline = ticks() + int64_t(secs) * 1000;
    for (int64_t now = ticks(); now < deadline && closerequests() == closes; now = ticks()) {
        takeevents(false);
        // The pointer follows the mouse; the button changes on the way are not kept.
        mouseflush();
        int64_t wait = std::min<int64_t>(deadline - now, safetywaitms);
        if (mustpresent || screenchanged()) {
            if (presentdue(now, lastpresent, refreshms)) present();
            else wait = std::min(wait, refreshms - (now - lastpresent));
        }
        SDL_WaitEventTimeout(nullptr, int(wait));
    }
    mouseflush();
    quiet = 0;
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
    SDL_RenderLogicalToWindow(renderer, x + 0.5f, y + 0.5f, &wx, &wy);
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
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_DelEventWatch(barwatch, nullptr);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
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
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Our own pointer is drawn; keep the desktop's compositor from being asked to bypass.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // The close signals are ours to turn into close requests (SDL would only take two).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!choosevideodriver()) {
        SDL_SetError("no display to open a window on");
        return fail("video");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("video");
    if (invisibledriver()) {
        SDL_SetError("no display to open a window on");
        return fail("video");
    }
    const int scale = initialscale();
    window = SDL_CreateWindow("Zendrill", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              scrwidth * scale, scrheight * scale, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) return fail("window");
    // Before the renderer, so that it sees the window's own positions.
    SDL_AddEventWatch(barwatch, nullptr);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) return fail("renderer");
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                scrwidth, scrheight);
    if (texture == nullptr) return fail("texture");
    SDL_RenderSetLogicalSize(renderer, scrwidth, scrheight);
    fitscale();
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
    quiet = 0;
    presents = 0;
    mustpresent = true;
    blockingwaits = 0;
    lastsym = 0;
    lastmod = 0;
    pointerinside = pointeroverwindow();
    catchsignals();
    present();
    result = 0;
    std::snprintf(message, sizeof message, "No error");
}

int16_t graphresult() { return result; }

SDL_Window *sdlwindow() { return window; }

int sdlpresents() { return presents; }

int sdlblockingwaits() { return blockingwaits; }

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
