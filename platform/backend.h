// What the shared platform code (framebuffer, mouse driver, keyboard queue, runtime) offers the
// two backends, and the few hooks through which a backend feeds input and tells the time.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// ---- Hooks a backend installs in its initgraph (or headless::reset) ----------------------
// Until then the built-in defaults apply: no input, the real clock, and a keyboard that answers
// a blocking read with Esc, so code running without any backend unwinds instead of hanging.
struct backendhooks {
    void (*pollmouse)();      // before every mouse read: take in new input
    void (*pollkeys)();       // before every keyboard test: take in new input
    void (*waitkey)();        // getch found nothing queued: wait for more input
    int64_t (*nowms)();       // the clock in milliseconds
    void (*pause)(int16_t secs);  // sys::sleep
    void (*warp)(int16_t x, int16_t y);  // mousesetpos moved the pointer (nullptr: nothing to do)
    void (*show)();           // updatescreen: show a changed picture now
};
extern backendhooks backend;
void defaulthooks();

// ---- Framebuffer -------------------------------------------------------------------------
extern uint8_t framebuffer[scrheight][scrwidth];  // palette indices, row by row
void rasterinit();  // black screen, colour and fill white
uint32_t rasterframegen();  // changes whenever a pixel takes a new value

// The palette as 0xAARRGGBB words, opaque.
extern const uint32_t argbpalette[16];

// Converts the framebuffer to ARGB pixels (`pitch` pixels per row), with the pointer composited
// over it when `withpointer` and the pointer is visible.
void framergba(uint32_t *out, int pitch, bool withpointer);
// The framebuffer as palette indices with the pointer composited (`out` holds 640*480 bytes).
void framewithpointer(uint8_t *out);

// True when what a window shows (pixels, pointer visibility, position or shape) differs from
// the picture last marked as presented. Cheap when nothing was drawn.
bool screenchanged();
void markpresented();

// ---- Mouse driver ------------------------------------------------------------------------
// A backend reports each new button word or position; moves with unchanged buttons may be
// merged, button changes never are. Coordinates are clamped to the ranges when applied.
void mouseinput(int16_t buttons, int16_t x, int16_t y);
// Applies every queued event to the driver's state at once (the reads in between are gone).
void mouseflush();
bool mousequeueempty();
void mousedriverinit();  // as after a reset, counter at -1, default arrow shape
int16_t pointercount();
void currentpointer(int16_t *x, int16_t *y);

// ---- Keyboard queue ----------------------------------------------------------------------
void keyinput(uint8_t byte);  // one byte for getch
bool keyqueueempty();
void keyboardinit();  // empty queue, no close requests

// ---- Close requests ----------------------------------------------------------------------
void closerequest();   // window close or signal: every loop unwinds as after Esc
bool closepending();   // a close request has not yet been accepted by the quit path

// ---- Presenting --------------------------------------------------------------------------
// A changed picture is shown when the program waits for input: at a poll that has seen nothing
// new for `quietpolls` polls in a row (after which it may block until the next event), in
// getch's wait and in a pause. So a change that is drawn without waiting is shown once, whole.
// Only while the program goes on drawing without blocking between two pictures (an animation)
// are they held to one per refresh interval.
constexpr int quietpolls = 8;
constexpr bool presentdue(int64_t now, int64_t lastpresent, int64_t interval)
{
    return now - lastpresent >= interval;
}
// At a wait with a changed picture: show it now, or first hold it until the refresh interval
// since the last picture has passed (false)? `waited`: the program blocked for input since.
constexpr bool presentnow(bool waited, int64_t now, int64_t lastpresent, int64_t interval)
{
    return waited || presentdue(now, lastpresent, interval);
}
