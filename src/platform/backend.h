// What the shared platform code (framebuffer, mouse driver, keyboard queue, runtime) offers the
// three backends (SDL, web, headless), and the few hooks through which a backend feeds input
// and tells the time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/platform.h"

// ---- Hooks a backend installs in its initgraph (or headless::reset) ----------------------
// Until then the built-in defaults apply: no input, the real clock, and a keyboard that answers
// a blocking read with Esc, so code running without any backend unwinds instead of hanging.
struct backendhooks {
    void (*pollmouse)();          // before every mouse read: take in new input
    void (*pollkeys)();           // before every keyboard test: take in new input
    void (*waitkey)();            // getch found nothing queued: take input up to the next key
    int64_t (*nowms)();           // the clock in milliseconds
    void (*pause)(int16_t secs);  // sys::sleep
    void (*warp)(int16_t x, int16_t y);  // mousesetpos moved the pointer (nullptr: nothing to do)
    void (*show)();                      // updatescreen: show a changed picture now
};
extern backendhooks backend;
void defaulthooks();
// Called by persistfiles(): a backend whose files live in memory until it copies them to
// lasting storage (the browser's) does that here. nullptr: files are lasting once written.
extern bool (*persisthook)();

// ---- Framebuffer -------------------------------------------------------------------------
extern uint8_t framebuffer[scrheight][scrwidth];  // palette indices, row by row
void rasterinit();                                // black screen, colour and fill white
uint32_t rasterframegen();                        // changes whenever a pixel takes a new value

// The palette as 0xAARRGGBB words, opaque.
extern const uint32_t argbpalette[16];

// Converts the framebuffer to ARGB pixels (`pitch` pixels per row), with the pointer composited
// over it when `withpointer` and the pointer is visible; `palette` gives the 16 words in another
// byte order where a backend's surface wants one.
void framergba(uint32_t *out, int pitch, bool withpointer, const uint32_t *palette = argbpalette);
// The framebuffer as palette indices with the pointer composited (`out` holds 640*480 bytes).
void framewithpointer(uint8_t *out);

// True when what a window shows (pixels, pointer visibility, position or shape) differs from
// the picture last marked as presented. Cheap when nothing was drawn.
bool screenchanged();
void markpresented();

// The columns of one screen row that changed, first..last inclusive; first > last: none.
struct rowchange {
    int16_t first = 1, last = 0;
};
// markpresented for a backend that sends only what changed: also writes, for each row, the
// columns whose pixels differ from the picture marked before (the pointer left out). One pass
// over the frame compares it and keeps the copy, where a copy, a comparison and a copy again
// would take three.
void markpresentedchanges(rowchange rows[scrheight]);

// The pointer as a window shows it: its box on the screen, clipped (w or h 0 when it is hidden
// or off the screen), and the box's pixels with the pointer composited, `w` to a row.
struct pointerpicture {
    int16_t x = 0, y = 0, w = 0, h = 0;
    uint8_t pixels[16 * 16] = {};
};
void currentpointerpicture(pointerpicture *out);

// ---- Mouse driver ------------------------------------------------------------------------
// A backend reports each new button word or position; moves with unchanged buttons may be
// merged, button changes never are. Coordinates are clamped to the ranges when applied. A
// button pressed while the position lies off the screen (the bars around a scaled picture) is
// no press: it reads as up until it is released.
void mouseinput(int16_t buttons, int16_t x, int16_t y);
// Applies every queued event to the driver's state at once (the reads in between are gone).
void mouseflush();
// During a pause: the pointer follows the queued moves up to the first button change; that
// change and everything after it wait to be read once the pause is over, as typed keys do.
void mousepause();
bool mousequeueempty();
void mousedriverinit();  // as after a reset, counter at -1, default arrow shape
int16_t pointercount();
void currentpointer(int16_t *x, int16_t *y);

// ---- Keyboard queue ----------------------------------------------------------------------
void keyinput(uint8_t byte);  // one byte for getch
bool keyqueueempty();
void keyboardinit();  // empty queue, no close requests
// Zeroes `n` bytes in a way the compiler keeps, for buffers that held typed text.
void wipebytes(void *p, size_t n);

// ---- Close requests ----------------------------------------------------------------------
void closerequest();  // window close or signal: every loop unwinds as after Esc
bool closepending();  // a close request has not yet been accepted by the quit path
// A backend of a desktop process catches SIGINT, SIGTERM and SIGHUP while its display is open
// and turns each into a close request in its polls (takesignals: true when any came).
void catchsignals();
void releasesignals();
bool takesignals();

// ---- Waiting ------------------------------------------------------------------------------
// Input already taken in still waits for the program: keys in the queue, mouse changes not yet
// read, or a close request being unwound.
bool inputwaiting();

// ---- Presenting --------------------------------------------------------------------------
// When a backend shows the picture (platform/pacing.cpp), the rule of the SDL window and of the
// headless backend, so the tests see no more and no sooner than the window. A changed picture is
// shown when the program waits for input: at a poll that follows `quietpolls` polls in a row with
// no new input and nothing drawn (after which the backend may block until the next event), in
// getch's wait and in a pause. So a change drawn between two waits is shown once, whole, even when
// the drawing code looks at the mouse on the way. Only a program that keeps drawing without waiting
// (an animation) is shown while it draws: once it has drawn for a whole refresh interval, at most
// once per interval. The web backend takes only `quietpolls` from here, for when it yields to the
// browser: the browser paints the canvas at an animation frame, which comes only while the program
// yields, so there is no moment of its own to wait for. It converts a changed picture at any poll
// once the page has shown the one before (platform/web/webvideo.cpp); a picture converted at a poll
// in the middle of drawing is shown as it stood then, and the whole one a frame later.
constexpr int quietpolls = 8;

struct pacing {
    int quiet = 0;                   // polls in a row with no new input and nothing drawn
    bool waited = true;              // the program has blocked for input since the last picture
    int64_t drawingsince = -1;       // when it began drawing without a wait; -1: it has not
    int64_t lastpresent = -1000000;  // when the last picture was shown
    uint32_t lastgen = 0;            // the framebuffer's generation at the last poll
};

// What a poll asks of the backend: nothing, a frame of an animation if the picture changed,
// or a wait (show a changed picture, else block until the next event).
enum class pollstep { go, frame, wait };
pollstep afterpoll(pacing &p, bool gotinput, int64_t now, int64_t interval);
// At a wait with a changed picture: show it now (true), or first hold it until one interval
// after the last picture (the program drew on without blocking since that one)?
bool presentnow(const pacing &p, int64_t now, int64_t interval);
void markshown(pacing &p, int64_t now);  // a picture went out
void markblocked(pacing &p);             // the backend blocked waiting for input
// A poll may block only while no input waits for the program: a backlog of keys is worked
// off at full speed, with the pointer and the clicks after it answered at once.
inline bool mayblock()
{
    return !inputwaiting();
}
// Longest a blocking poll waits when nothing arrives, so a loop that watches the whole-second
// clock stays alive.
constexpr int safetywaitms = 1000;
