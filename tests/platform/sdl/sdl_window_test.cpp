// The SDL2 backend in a real window (ctest runs these under Xvfb): opening, what the window
// shows, input through the backend's own event handling, close requests, idling, and the
// start-up failure when no display can be opened.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"
#include "platform/sdl/engine.h"
#include "platform/sdl/sdlpresent.h"
#include "platform/sdl/sdlvideo.h"
#include "support/memscan.h"

// Xlib last: its macros (None, Bool, Status) would clash with names in the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
void opendisplay()
{
    int16_t driver = 9, mode = 2;
    initgraph(&driver, &mode, "");
}

void filledrect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour)
{
    const int16_t pts[] = {x1, y1, x2, y1, x2, y2, x1, y2};
    setcolor(colour);
    setfillstyle(1, colour);
    fillpoly(4, pts);
}

void poll()
{
    int16_t b, x, y;
    mousestate(&b, &x, &y);
}

// Polls until the window has presented a new frame; false when it never does.
// True once a frame has been presented since the count was `before` (polling up to 50 times).
bool presentedsince(int before)
{
    for (int i = 0; i < 50 && sdlpresents() == before; ++i) poll();
    return sdlpresents() > before;
}
bool presented()
{
    return presentedsince(sdlpresents());
}

// What the window shows as 0xRRGGBB at window pixel (wx, wy): the window surface holds
// exactly the picture last presented.
uint32_t surfacepixel(int wx, int wy)
{
    SDL_Surface *s = SDL_GetWindowSurface(sdlwindow());
    if (s == nullptr || wx < 0 || wy < 0 || wx >= s->w || wy >= s->h) return 0xBAD;
    const uint8_t *p = static_cast<const uint8_t *>(s->pixels) + size_t(wy) * s->pitch +
                       size_t(wx) * s->format->BytesPerPixel;
    uint32_t v = 0;
    std::memcpy(&v, p, s->format->BytesPerPixel);
    uint8_t r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// What the window shows of screen pixel (x, y), taken at the middle of its scaled square.
uint32_t shown(int x, int y)
{
    int wx = 0, wy = 0;
    sdlscreentowindow(x, y, &wx, &wy);
    return surfacepixel(wx, wy);
}

bool waitforsize(int w, int h)
{
    for (int i = 0; i < 200; ++i) {
        int ow = 0, oh = 0;
        poll();
        SDL_GetWindowSize(sdlwindow(), &ow, &oh);
        if (ow == w && oh == h) return true;
        SDL_Delay(5);
    }
    return false;
}

void push(SDL_Event e)
{
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void pushbutton(bool down, uint8_t button, int x, int y)
{
    int wx = 0, wy = 0;
    sdlscreentowindow(x, y, &wx, &wy);
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(sdlwindow());
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = wx;
    e.button.y = wy;
    push(e);
}

// A button event at window pixel (wx, wy), which may lie in the bars around the picture.
void pushwindowbutton(bool down, int wx, int wy)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(sdlwindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = wx;
    e.button.y = wy;
    push(e);
}

void pushkey(SDL_Keycode sym, uint16_t mod)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = SDL_GetWindowID(sdlwindow());
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    push(e);
}

void pushtext(const char *utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(sdlwindow());
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    push(e);
}

Uint32 wake(Uint32 interval, void *)
{
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
    return interval;
}

Uint32 wakeonce(Uint32 interval, void *p)
{
    wake(interval, p);
    return 0;
}

// Lets the window take in what the desktop sent after it opened (shown, exposed) and present
// it, with a wake-up every few milliseconds so that no poll waits long.
void settle()
{
    const SDL_TimerID timer = SDL_AddTimer(5, wake, nullptr);
    for (int i = 0; i < 40; ++i) poll();
    SDL_RemoveTimer(timer);
}

// Window coordinates of screen pixel (100, 50), and what arrives in the middle of a pause: the
// mouse moves there and clicks, and a key is typed.
int pausex = 0, pausey = 0;
Uint32 duringpause(Uint32, void *)
{
    const Uint32 id = SDL_GetWindowID(sdlwindow());
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = id;
    e.motion.x = pausex;
    e.motion.y = pausey;
    SDL_PushEvent(&e);
    for (bool down : {true, false}) {
        e = SDL_Event{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = pausex;
        e.button.y = pausey;
        SDL_PushEvent(&e);
    }
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = id;
    SDL_strlcpy(e.text.text, "k", sizeof e.text.text);
    SDL_PushEvent(&e);
    return 0;
}

int64_t cpuusecs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return int64_t(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000 + u.ru_utime.tv_usec +
           u.ru_stime.tv_usec;
}

class SdlWindow : public testing::Test {
   protected:
    void SetUp() override
    {
        const char *display = std::getenv("DISPLAY");
        if (display == nullptr || *display == 0)
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        opendisplay();
        ASSERT_EQ(graphresult(), 0) << grapherrormsg(graphresult());
        ASSERT_NE(sdlwindow(), nullptr);
    }
    void TearDown() override
    {
        closeaccepted();
        closegraph();
    }
};
}  // namespace

TEST_F(SdlWindow, OpensScaledShowsTheFramebufferAndCloses)
{
    SDL_Window *w = sdlwindow();
    EXPECT_STREQ(SDL_GetWindowTitle(w), "Zendrill");
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE) << "the system cursor is hidden";

    // A whole factor that fits the usable desktop (the test's Xvfb screen takes twice).
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    const int scale = ww / scrwidth;
    EXPECT_GE(scale, 1);
    EXPECT_EQ(ww, scrwidth * scale);
    EXPECT_EQ(wh, scrheight * scale);
    EXPECT_LE(wh, usable.h);
    if (usable.w >= 2 * scrwidth && usable.h >= 2 * scrheight + 64) {
        EXPECT_GE(scale, 2);
    }

    EXPECT_EQ(shown(0, 0), 0x000000u) << "opens black";
    EXPECT_EQ(shown(639, 479), 0x000000u);
    filledrect(100, 100, 199, 149, 4);
    putpixel(639, 479, 14);
    ASSERT_TRUE(presented());
    EXPECT_EQ(shown(100, 100), 0xAA0000u);
    EXPECT_EQ(shown(199, 149), 0xAA0000u);
    EXPECT_EQ(shown(200, 150), 0x000000u);
    EXPECT_EQ(shown(639, 479), 0xFFFF55u);
    // Each screen pixel fills its whole scaled square.
    const placement p = presenterplacement();
    EXPECT_EQ(p.scale, scale);
    EXPECT_EQ(surfacepixel(p.x + 639 * scale, p.y + 479 * scale), 0xFFFF55u);
    EXPECT_EQ(surfacepixel(ww - 1, wh - 1), 0xFFFF55u);

    // The pointer is in the window's picture, not in the framebuffer.
    filledrect(290, 290, 330, 330, 1);
    mousereset(nullptr);
    mousesetpos(300, 300);
    mouseshow();
    ASSERT_TRUE(presented());
    EXPECT_EQ(shown(301, 301), 0xFFFFFFu) << "the arrow's white edge";
    EXPECT_EQ(shown(300, 300), 0x000000u) << "the arrow's black tip";
    EXPECT_EQ(getpixel(301, 301), 1);
    // While the desktop's pointer is outside the window ours is left out of the picture.
    SDL_Event crossing{};
    crossing.type = SDL_WINDOWEVENT;
    crossing.window.windowID = SDL_GetWindowID(w);
    crossing.window.event = SDL_WINDOWEVENT_LEAVE;
    push(crossing);
    ASSERT_TRUE(presented());
    EXPECT_EQ(shown(301, 301), 0x0000AAu) << "no pointer left at the edge";
    crossing.window.event = SDL_WINDOWEVENT_ENTER;
    push(crossing);
    ASSERT_TRUE(presented());
    EXPECT_EQ(shown(301, 301), 0xFFFFFFu) << "back with the desktop's pointer";
    mousehide();
    ASSERT_TRUE(presented());
    EXPECT_EQ(shown(301, 301), 0x0000AAu);

    closegraph();
    EXPECT_EQ(sdlwindow(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

// Only the changed rows and the pointer's boxes are converted: after any mix of drawing, moves,
// shape changes and hiding, the window still shows exactly the framebuffer with the pointer.
TEST_F(SdlWindow, WhatChangedGoesOutAndThePictureStaysWhole)
{
    static uint8_t want[scrheight][scrwidth];
    auto same = [&](const char *step) {
        framewithpointer(&want[0][0]);
        int wrong = 0, wx = -1, wy = -1;
        for (int y = 0; y < scrheight; ++y)
            for (int x = 0; x < scrwidth; ++x)
                if (shown(x, y) != palette[want[y][x]] && wrong++ == 0) {
                    wx = x;
                    wy = y;
                }
        EXPECT_EQ(wrong, 0) << step << ": first at " << wx << "," << wy;
    };
    uint16_t block[32];
    for (int r = 0; r < 16; ++r) {
        block[r] = 0;
        block[16 + r] = 0xFFFF;
    }
    mousereset(nullptr);
    mousesetpos(320, 240);
    mouseshow();
    const struct {
        const char *step;
        int x, y;
    } steps[] = {{"moved a little", 324, 243},
                 {"moved far", 10, 400},
                 {"top left", 0, 0},
                 {"bottom right", 639, 479},
                 {"under a change", 200, 100}};
    int16_t c = 1;
    for (const auto &s : steps) {
        filledrect(int16_t(s.x - 40), int16_t(s.y - 30), int16_t(s.x + 5), int16_t(s.y + 2), c);
        c = int16_t(c % 15 + 1);
        putpixel(int16_t(639 - s.x), int16_t(479 - s.y), c);
        mousesetpos(int16_t(s.x), int16_t(s.y));
        ASSERT_TRUE(presented()) << s.step;
        same(s.step);
    }
    filledrect(150, 60, 260, 140, 9);
    ASSERT_TRUE(presented());
    same("drawn under a pointer that stayed");
    putpixel(150, 105, 4);
    putpixel(260, 105, 4);
    ASSERT_TRUE(presented());
    same("a change on both sides of a pointer that stayed");
    mouseshape(8, 8, block);
    ASSERT_TRUE(presented());
    same("a new shape");
    mousehide();
    ASSERT_TRUE(presented());
    same("hidden");
    mousesetpos(500, 300);
    filledrect(480, 280, 520, 320, 14);
    mouseshow();
    ASSERT_TRUE(presented());
    same("shown again elsewhere over a change");
}

TEST_F(SdlWindow, ResizedWindowsAreLetterboxedWithNearestNeighbourScaling)
{
    for (int16_t c = 0; c < 16; ++c) filledrect(int16_t(c * 40), 0, int16_t(c * 40 + 39), 479, c);
    putpixel(0, 0, 15);
    ASSERT_TRUE(presented());  // so the only frame still to come is the one the resize asks for

    // Larger than the screen in one direction only: a whole factor, black bars around it.
    int frames = sdlpresents();  // the frame after the resize may come while waiting for it
    SDL_SetWindowSize(sdlwindow(), 1000, 700);
    ASSERT_TRUE(waitforsize(1000, 700));
    ASSERT_TRUE(presentedsince(frames));
    EXPECT_EQ(presenterplacement().scale, 1);
    EXPECT_EQ(surfacepixel(5, 5), 0x000000u) << "bar";
    EXPECT_EQ(surfacepixel(180, 110), 0xFFFFFFu) << "the top left pixel, centred";
    EXPECT_EQ(surfacepixel(180 + 639, 110 + 479), 0xFFFFFFu);
    EXPECT_EQ(surfacepixel(180 + 640, 110 + 479), 0x000000u) << "bar";

    // Smaller than the screen: scaled down to fit, still only palette colours (no blending).
    frames = sdlpresents();
    SDL_SetWindowSize(sdlwindow(), 500, 400);
    ASSERT_TRUE(waitforsize(500, 400));
    ASSERT_TRUE(presentedsince(frames));
    EXPECT_EQ(presenterplacement().scale, 0) << "scaled down to fit";
    EXPECT_EQ(presenterplacement().w, 500);
    EXPECT_EQ(presenterplacement().h, 375);
    int offpalette = 0;
    for (int y = 0; y < 400; y += 3)
        for (int x = 0; x < 500; ++x) {
            const uint32_t c = surfacepixel(x, y);
            bool found = false;
            for (uint32_t p : palette) found = found || p == c;
            offpalette += !found;
        }
    EXPECT_EQ(offpalette, 0);
    EXPECT_EQ(shown(20, 240), 0x000000u);
    EXPECT_EQ(shown(620, 240), 0xFFFFFFu);
}

TEST_F(SdlWindow, APressInTheBarsAroundThePictureIsNoPress)
{
    int16_t b = -1, x = 0, y = 0;
    // At scale 2 the picture stands at (10, 20): the bars' pixels right beside it count too.
    SDL_SetWindowSize(sdlwindow(), 1300, 1000);
    ASSERT_TRUE(waitforsize(1300, 1000));
    const struct {
        int wx, wy;
        const char *where;
    } edges[] = {{9, 300, "left edge"},
                 {600, 19, "top edge"},
                 {1290, 300, "right edge"},
                 {600, 980, "bottom edge"}};
    for (const auto &edge : edges) {
        pushwindowbutton(true, edge.wx, edge.wy);
        mousestate(&b, &x, &y);
        EXPECT_EQ(b, 0) << edge.where;
        pushwindowbutton(false, edge.wx, edge.wy);
        mousestate(&b, &x, &y);
    }
    pushwindowbutton(true, 10, 20);
    mousestate(&b, &x, &y);
    EXPECT_EQ(b, 1) << "the picture's own corner";
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    pushwindowbutton(false, 10, 20);
    mousestate(&b, &x, &y);

    SDL_SetWindowSize(sdlwindow(), 1000, 700);
    ASSERT_TRUE(waitforsize(1000, 700));
    // The picture stands at (180, 110); window pixel (780, 50) is in the bar above START.
    const struct {
        int wx, wy;
        const char *where;
    } bars[] = {{780, 50, "above"}, {780, 650, "below"}, {20, 300, "left"}, {900, 300, "right"}};
    for (const auto &bar : bars) {
        pushwindowbutton(true, bar.wx, bar.wy);
        mousestate(&b, &x, &y);
        EXPECT_EQ(b, 0) << bar.where;
        pushwindowbutton(false, bar.wx, bar.wy);
        mousestate(&b, &x, &y);
        EXPECT_EQ(b, 0) << bar.where;
    }
    // Held from the bar into the picture it is still no press; a press on the picture is one.
    pushwindowbutton(true, 780, 50);
    pushbutton(true, SDL_BUTTON_LEFT, 600, 30);
    mousestate(&b, &x, &y);
    mousestate(&b, &x, &y);
    EXPECT_EQ(b, 0);
    pushbutton(false, SDL_BUTTON_LEFT, 600, 30);
    pushbutton(true, SDL_BUTTON_LEFT, 600, 30);
    mousestate(&b, &x, &y);
    mousestate(&b, &x, &y);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 30);
    // A press on the picture released in a bar is released.
    pushwindowbutton(false, 780, 50);
    mousestate(&b, &x, &y);
    EXPECT_EQ(b, 0);
}

TEST_F(SdlWindow, AChangeDrawnBetweenTwoWaitsIsPresentedOnceAndWhole)
{
    settle();
    const int frames = sdlpresents();
    // A screen that looks at the mouse while it draws: those polls are not a wait.
    filledrect(0, 0, 319, 479, 2);
    poll();
    poll();
    EXPECT_EQ(sdlpresents(), frames) << "nothing half-drawn goes out";
    filledrect(320, 0, 639, 479, 4);
    ASSERT_TRUE(presented());
    EXPECT_EQ(sdlpresents(), frames + 1);
    EXPECT_EQ(shown(0, 0), 0x00AA00u);
    EXPECT_EQ(shown(639, 479), 0xAA0000u);
    // getch's wait shows the picture before it blocks.
    putpixel(5, 5, 14);
    const SDL_TimerID timer = SDL_AddTimer(
        50,
        [](Uint32, void *) -> Uint32 {
            pushtext("q");
            return 0;
        },
        nullptr);
    EXPECT_EQ(getch(), 'q');
    SDL_RemoveTimer(timer);
    EXPECT_EQ(sdlpresents(), frames + 2);
    EXPECT_EQ(shown(5, 5), 0xFFFF55u);
}

TEST_F(SdlWindow, AStormOfSizeChangesIsTakenInOnceForTheLastSize)
{
    settle();
    filledrect(0, 0, 9, 9, 14);
    ASSERT_TRUE(presented());
    // Hundreds of size changes waiting at the next poll, as a window manager's storm leaves
    // them: one refit, one present.
    const int refits = sdlrefits(), frames = sdlpresents();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(sdlwindow());
    for (int i = 0; i < 500; ++i) {
        e.window.event = i % 2 ? SDL_WINDOWEVENT_SIZE_CHANGED : SDL_WINDOWEVENT_RESIZED;
        e.window.data1 = 700 + i;
        e.window.data2 = 500 + i;
        push(e);
    }
    settle();
    EXPECT_EQ(sdlrefits(), refits + 1);
    EXPECT_EQ(sdlpresents(), frames + 1);

    // Real ones, several before each poll: the window shows the screen placed for the last size.
    for (int i = 1; i <= 12; ++i) SDL_SetWindowSize(sdlwindow(), 700 + 25 * i, 500 + 15 * i);
    ASSERT_TRUE(waitforsize(1000, 680));
    settle();
    const placement p = presenterplacement();
    EXPECT_EQ(p.x, 180);
    EXPECT_EQ(p.y, 100);
    EXPECT_EQ(shown(0, 0), 0xFFFF55u);
    EXPECT_EQ(shown(10, 10), 0x000000u);
    EXPECT_EQ(surfacepixel(179, 99), 0x000000u) << "bar";
    EXPECT_LE(sdlrefits() - refits, 13) << "size changes taken in together";
}

TEST_F(SdlWindow, EveryClickAndKeyReachesTheProgramInOrder)
{
    // A press and its release, and a two-button chord, all before the next poll.
    pushbutton(true, SDL_BUTTON_LEFT, 320, 240);
    pushbutton(false, SDL_BUTTON_LEFT, 320, 240);
    pushbutton(true, SDL_BUTTON_LEFT, 10, 20);
    pushbutton(true, SDL_BUTTON_RIGHT, 10, 20);
    pushbutton(false, SDL_BUTTON_RIGHT, 10, 20);
    pushbutton(false, SDL_BUTTON_LEFT, 10, 20);
    const int16_t want[][3] = {{1, 320, 240}, {0, 320, 240}, {1, 10, 20},
                               {3, 10, 20},   {1, 10, 20},   {0, 10, 20}};
    for (const auto &w : want) {
        int16_t b = -1, x = -1, y = -1;
        mousestate(&b, &x, &y);
        EXPECT_EQ(b, w[0]);
        EXPECT_EQ(x, w[1]);
        EXPECT_EQ(y, w[2]);
    }

    pushkey(SDLK_F1, KMOD_NONE);
    pushtext("a");
    pushtext("\xC3\xA4");  // ä
    // Alt+B has no character code: its key press and the text the desktop makes of it give none.
    pushkey(SDLK_b, KMOD_LALT);
    pushtext("b");
    pushkey(SDLK_RETURN, KMOD_NONE);
    for (int want : {0, 59, int('a'), 132, 13}) {
        ASSERT_TRUE(kbhit());
        EXPECT_EQ(getch(), want);
    }

    // Alt+Enter switches to full screen and back, and types nothing.
    pushkey(SDLK_RETURN, KMOD_LALT);
    poll();
    EXPECT_TRUE(SDL_GetWindowFlags(sdlwindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    pushkey(SDLK_RETURN, KMOD_LALT);
    poll();
    EXPECT_FALSE(SDL_GetWindowFlags(sdlwindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_EQ(kbhit(), 0);
}

// Without a window manager the server itself carries out the size changes of full screen on
// and off: the window comes back at its own size with the picture where it was, as the
// desktop shows it (read back from the X server, not from our surface).
TEST_F(SdlWindow, FullScreenOffRestoresTheWindowAndThePicture)
{
    settle();
    filledrect(0, 0, 9, 9, 14);
    ASSERT_TRUE(presented());
    int w0 = 0, h0 = 0;
    SDL_GetWindowSize(sdlwindow(), &w0, &h0);
    const placement p0 = presenterplacement();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(sdlwindow(), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display *d = info.info.x11.display;
    const Window xw = info.info.x11.window;

    for (int round = 0; round < 2; ++round) {
        pushkey(SDLK_RETURN, KMOD_LALT);
        settle();
        pushkey(SDLK_RETURN, KMOD_LALT);
        settle();
        settle();
        SCOPED_TRACE(round);
        EXPECT_FALSE(SDL_GetWindowFlags(sdlwindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
        int w = 0, h = 0;
        SDL_GetWindowSize(sdlwindow(), &w, &h);
        EXPECT_EQ(w, w0);
        EXPECT_EQ(h, h0);
        XWindowAttributes a{};
        ASSERT_TRUE(XGetWindowAttributes(d, xw, &a));
        EXPECT_EQ(a.width, w0) << "the window on the desktop";
        EXPECT_EQ(a.height, h0);
        const placement p = presenterplacement();
        EXPECT_EQ(p.x, p0.x);
        EXPECT_EQ(p.y, p0.y);
        EXPECT_EQ(p.scale, p0.scale);
        // What the desktop shows at the picture's first pixel and just right of the square.
        XImage *img =
            XGetImage(d, xw, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
        ASSERT_NE(img, nullptr);
        int wx = 0, wy = 0;
        sdlscreentowindow(0, 0, &wx, &wy);
        EXPECT_EQ(XGetPixel(img, wx, wy) & 0xFFFFFF, 0xFFFF55u);
        sdlscreentowindow(20, 20, &wx, &wy);
        EXPECT_EQ(XGetPixel(img, wx, wy) & 0xFFFFFF, 0x000000u);
        XDestroyImage(img);
    }
}

namespace {

struct typedletter {
    const char *layout, *keys;
    int want;
};

// Types each row on the desktop's keyboard (XTest) and expects its one character.
void typeletters(const std::vector<typedletter> &table)
{
    if (std::system("command -v xdotool >/dev/null && command -v setxkbmap >/dev/null") != 0)
        GTEST_SKIP() << "needs xdotool and setxkbmap";
    SDL_RaiseWindow(sdlwindow());
    SDL_SetWindowInputFocus(sdlwindow());
    std::string layout;
    for (const auto &c : table) {
        if (layout != c.layout) {
            layout = c.layout;
            ASSERT_EQ(std::system(("setxkbmap -layout " + layout).c_str()), 0) << layout;
            settle();
            while (kbhit()) getch();
        }
        const std::string command = std::string("xdotool key --clearmodifiers ") + c.keys;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        int got = -1;
        for (int i = 0; i < 200 && got < 0; ++i) {
            if (kbhit())
                got = getch();
            else
                SDL_Delay(2);
        }
        EXPECT_EQ(got, c.want) << layout << ": " << c.keys;
        SDL_Delay(20);
        EXPECT_FALSE(kbhit()) << "one key, one character: " << c.keys;
        while (kbhit()) getch();
    }
    EXPECT_EQ(std::system("setxkbmap -layout us"), 0);
}

}  // namespace

// Typed on the desktop's keyboard (XTest), not pushed as SDL events: the German letters of a
// German layout, and the dead-key sequences of the US international layout, arrive through the
// input method the window opened.
TEST_F(SdlWindow, GermanLettersTypedOnTheKeyboardArrive)
{
    // The letters' own code page 437 characters: ä 132, Ä 142, ö 148, ü 129, Ü 154, ß 225.
    typeletters({
        {"de", "adiaeresis", 132},
        {"de", "odiaeresis", 148},
        {"de", "udiaeresis", 129},
        {"de", "ssharp", 225},
        {"de", "shift+adiaeresis", 142},
        {"us -variant intl", "dead_diaeresis a", 132},
        {"us -variant intl", "dead_diaeresis o", 148},
        {"us -variant intl", "dead_diaeresis U", 154},
        {"us -variant intl", "ssharp", 225},
    });
}

// The synthesiser starts while the window is open (at start-up, or at the first word):
// letters typed after it arrive as before. Had it left the process's character type switched
// to UTF-8, SDL would read past its own buffer here (AddressSanitizer reports it).
TEST_F(SdlWindow, GermanLettersArriveAfterTheSynthesiserStarted)
{
    if (engineopen() == 0) GTEST_SKIP() << "the synthesiser or its German voice is not installed";
    typeletters(
        {{"de", "udiaeresis", 129}, {"de", "shift+odiaeresis", 153}, {"de", "ssharp", 225}});
}

TEST_F(SdlWindow, WindowCloseAndSignalsBecomeCloseRequests)
{
    pushkey(SDLK_x, KMOD_LCTRL);  // typed before the close: dropped with it
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(kbhit()) << "one quiet poll first, so the open loop sees the parked pointer";
    EXPECT_EQ(closerequests(), 1);
    EXPECT_TRUE(kbhit());
    EXPECT_EQ(getch(), 27);
    int16_t b = -1, x = 0, y = 0;
    mousestate(&b, &x, &y);
    EXPECT_EQ(b, 0) << "no button is held while the loops unwind";

    // Signals reach the program as close requests instead of ending it on the spot: a closed
    // terminal or a dropped remote display (SIGHUP) as well.
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        const int16_t before = closerequests();
        std::raise(sig);
        poll();
        EXPECT_EQ(closerequests(), before + 1) << "signal " << sig;
    }
}

TEST_F(SdlWindow, AQuietPollWaitsForTheNextEventWithoutSpinning)
{
    settle();
    // Nothing changes and nothing arrives but one event 300 ms from now.
    const SDL_TimerID timer = SDL_AddTimer(300, wakeonce, nullptr);
    ASSERT_NE(timer, 0) << SDL_GetError();
    const int frames = sdlpresents();
    const auto start = std::chrono::steady_clock::now();
    const int64_t cpustart = cpuusecs();
    int polls = 0;
    double lastpoll = 0;
    while (lastpoll < 100 && polls < 40) {
        const auto t0 = std::chrono::steady_clock::now();
        poll();
        ++polls;
        const auto took = std::chrono::steady_clock::now() - t0;
        lastpoll = std::chrono::duration<double, std::milli>(took).count();
    }
    const double elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double cpums = double(cpuusecs() - cpustart) / 1000.0;
    EXPECT_LE(polls, quietpolls + 1) << "a run of quiet polls ends in a wait";
    EXPECT_GE(elapsed, 250.0) << "the wait lasts until the event";
    EXPECT_LT(elapsed, 900.0) << "the event ends the wait, not a timeout";
    EXPECT_LT(cpums, 0.5 * elapsed) << "waiting costs no processor time";
    EXPECT_EQ(sdlpresents(), frames) << "nothing changed, nothing presented";
}

TEST_F(SdlWindow, APauseKeepsShowingThePointerAndKeepsKeysAndClicksForLater)
{
    mousereset(nullptr);
    mouseshow();
    settle();
    sdlscreentowindow(100, 50, &pausex, &pausey);
    const SDL_TimerID timer = SDL_AddTimer(300, duringpause, nullptr);
    ASSERT_NE(timer, 0) << SDL_GetError();
    const int frames = sdlpresents();
    sys::sleep(1);
    EXPECT_GT(sdlpresents(), frames) << "the moved pointer is shown while the pause lasts";
    EXPECT_EQ(shown(101, 51), 0xFFFFFFu) << "the arrow, where the mouse went";
    int16_t b = -1, x = 0, y = 0;
    mousestate(&b, &x, &y);
    EXPECT_EQ(b, 1) << "the click during the pause is read afterwards";
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    mousestate(&b, &x, &y);
    EXPECT_EQ(b, 0) << "then its release";
    ASSERT_TRUE(kbhit());
    EXPECT_EQ(getch(), 'k');
}

TEST_F(SdlWindow, AClickDuringABlockingKeyReadIsNotKeptForLater)
{
    // As in a dialog waiting for a typed name: while getch waits, the mouse moves to (100, 50)
    // and clicks there, then a key comes.
    mousereset(nullptr);
    mouseshow();
    settle();
    sdlscreentowindow(100, 50, &pausex, &pausey);
    const SDL_TimerID timer = SDL_AddTimer(200, duringpause, nullptr);
    ASSERT_NE(timer, 0) << SDL_GetError();
    EXPECT_EQ(getch(), 'k');
    int16_t b = -1, x = 0, y = 0;
    mousestate(&b, &x, &y);
    EXPECT_EQ(b, 0) << "the click made while the read waited is not read afterwards";
    EXPECT_EQ(x, 100) << "the pointer followed the mouse";
    EXPECT_EQ(y, 50);
    mousestate(&b, &x, &y);
    EXPECT_EQ(b, 0);
}

TEST_F(SdlWindow, ABacklogOfKeysIsWorkedOffWithoutWaitingAndTheClickAfterItIsAnswered)
{
    // Keys typed while a message was shown wait in the queue; a click follows them.
    settle();
    for (int i = 0; i < 60; ++i) pushtext("x");
    pushbutton(true, SDL_BUTTON_LEFT, 570, 30);
    pushbutton(false, SDL_BUTTON_LEFT, 570, 30);
    // Taken in, as the poll of a shown message takes them (a poll may have to look twice).
    for (int i = 0; i < 5 && keyqueueempty(); ++i) kbhit();
    ASSERT_FALSE(keyqueueempty());
    const int waits = sdlblockingwaits();
    // As the main loop reads: the mouse while no key waits, then one key per pass.
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    auto keysdone = start, clickread = start;
    int keys = 0;
    bool clicked = false;
    while (!clicked && keys <= 60) {
        while (!kbhit()) {
            int16_t b = 0, x = 0, y = 0;
            mousestate(&b, &x, &y);
            if (b == 1) {
                clicked = true;
                clickread = clock::now();
                EXPECT_EQ(x, 570);
                break;
            }
        }
        if (clicked) break;
        getch();
        if (++keys == 60) keysdone = clock::now();
    }
    EXPECT_EQ(keys, 60);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(sdlblockingwaits(), waits) << "no poll blocks while keys or clicks wait";
    const double keysms = std::chrono::duration<double, std::milli>(keysdone - start).count();
    const double clickms = std::chrono::duration<double, std::milli>(clickread - keysdone).count();
    std::printf("60 keys worked off in %.2f ms; the click read %.3f ms after the last key\n",
                keysms, clickms);
    RecordProperty("keys_ms", std::to_string(keysms));
    RecordProperty("click_after_keys_ms", std::to_string(clickms));
}

// The desktop's pointer at start-up: left where it is and ours not drawn while it is outside the
// window; moved to where the program puts it while it is inside.
TEST_F(SdlWindow, AtStartUpThePointerIsShownOnlyInsideAndTheStartMoveIsMade)
{
    // (The desktop moves its pointer only while some window is open: move it, then reopen.)
    SDL_WarpMouseGlobal(3, 3);  // the window is centred and never reaches the corner
    SDL_PumpEvents();
    closegraph();
    opendisplay();
    ASSERT_EQ(graphresult(), 0);
    mousereset(nullptr);
    mouseshow();
    mousesetpos(480, 240);
    settle();
    int gx = 0, gy = 0;
    SDL_GetGlobalMouseState(&gx, &gy);
    EXPECT_EQ(gx, 3) << "the desktop's pointer is not pulled into the window";
    EXPECT_EQ(gy, 3);
    EXPECT_EQ(shown(481, 241), 0x000000u) << "one pointer only: the desktop's";

    SDL_Rect bounds;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    SDL_WarpMouseGlobal(bounds.w / 2 + 7, bounds.h / 2 + 5);
    SDL_PumpEvents();
    closegraph();
    opendisplay();
    ASSERT_EQ(graphresult(), 0);
    mousereset(nullptr);
    mouseshow();
    mousesetpos(480, 240);
    settle();
    int wx = 0, wy = 0, px = 0, py = 0;
    SDL_GetWindowPosition(sdlwindow(), &wx, &wy);
    sdlscreentowindow(480, 240, &px, &py);
    SDL_GetGlobalMouseState(&gx, &gy);
    EXPECT_NEAR(gx, wx + px, 1) << "the start-up move took the desktop's pointer along";
    EXPECT_NEAR(gy, wy + py, 1);
    int16_t b = -1, x = 0, y = 0;
    mousestate(&b, &x, &y);
    EXPECT_EQ(x, 480);
    EXPECT_EQ(y, 240);
    EXPECT_EQ(shown(481, 241), 0xFFFFFFu) << "our arrow where the program put it";
}

TEST_F(SdlWindow, APasswordTypedOnTheKeyboardLeavesNoCopyInOurMemory)
{
    // Typed on the desktop's keyboard, key by key, and read as the line editor reads it. The
    // password is held only with its bytes flipped, and goes to the typing tool unbuffered.
    constexpr uint8_t mask = 0x5A;
    constexpr uint8_t hidden[] = {'q' ^ mask, 'Z' ^ mask, '7' ^ mask, 'w' ^ mask,
                                  'K' ^ mask, 'x' ^ mask, '2' ^ mask, 'v' ^ mask};
    if (std::system("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool is missing";
    settle();
    FILE *typist = popen("xdotool type --delay 15 --file -", "w");
    ASSERT_NE(typist, nullptr);
    for (uint8_t h : hidden) {
        const char c = char(h ^ mask);
        ASSERT_EQ(::write(fileno(typist), &c, 1), 1);
    }
    pclose(typist);
    int right = 0;
    for (uint8_t h : hidden) {
        const int c = getch();
        right += c == (h ^ mask);
    }
    EXPECT_EQ(right, int(sizeof hidden)) << "every key arrived";
    EXPECT_EQ(memcopies(hidden, sizeof hidden, mask), 0);
}

// Without any display the trainer prints the failure on the console and exits with its code.
TEST(SdlStartup, NoDisplayGivesAResultCodeAndMessage)
{
    const std::string command = "cd '" ZENDRILL_BINARY_DIR
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY "
                                "SDL_VIDEODRIVER=x11 '" ZENDRILL_TRAINER "' 2>&1";
    FILE *p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    const int status = pclose(p);
    int code = 0, used = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "BGI error %d %n", &code, &used), 1) << out;
    EXPECT_NE(code, 0);
    EXPECT_GT(out.size(), size_t(used) + 1) << "with a message: " << out;
    EXPECT_EQ(out.back(), '\n');
    ASSERT_TRUE(WIFEXITED(status)) << out;
    EXPECT_EQ(WEXITSTATUS(status), code & 0xFF) << out;

    // Left to choose its own video driver, with no desktop session at all, it prints that one
    // line and nothing else (no display library's complaint about a missing session).
    const std::string bare = "cd '" ZENDRILL_BINARY_DIR
                             "' && env -u DISPLAY -u WAYLAND_DISPLAY "
                             "-u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER '" ZENDRILL_TRAINER "' 2>&1";
    p = popen(bare.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string lines;
    while (std::fgets(buf, sizeof buf, p)) lines += buf;
    pclose(p);
    EXPECT_EQ(lines.rfind("BGI error -2 ", 0), 0u) << lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;

    // And in process: a result code, a message, no window.
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ::unsetenv("DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    opendisplay();
    const int16_t result = graphresult();
    const std::string message = grapherrormsg(result);
    closegraph();
    ::unsetenv("SDL_VIDEODRIVER");
    if (!display.empty()) ::setenv("DISPLAY", display.c_str(), 1);
    EXPECT_NE(result, 0);
    EXPECT_NE(message, "No error");
    EXPECT_NE(message.find("not detected"), std::string::npos) << message;
    EXPECT_EQ(sdlwindow(), nullptr);
}
