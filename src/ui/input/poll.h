// The polling loop every screen runs, and the press rule of every button in it: the mouse is
// read while no key waits, and a button acts when the left button goes down and comes up on it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// One read of the mouse.
struct mouseread {
    int16_t button = 0, x = 0, y = 0;
    int16_t before = 0;  // the button word the read before returned
};

// The left button went down at this read; a button held on from before is no new press.
bool pressed(const mouseread &m);
// The left button came up at this read: all buttons are up now.
bool released(const mouseread &m);
// Only the left button is down (a press of the control panel is the left button alone).
bool leftonly(const mouseread &m);

mouseread readmouse();
// Before each read: what every screen keeps up to date while it waits (the loudspeaker mark).
void beforeread();

// A screen's polling loop: while `go()` holds and no key waits, the mouse is read and each read
// handed to `pass`. The caller reads the waiting key afterwards, if `go()` still holds.
template <typename Go, typename Pass>
void pollmouse(Go &&go, Pass &&pass)
{
    while (go() && !kbhit()) {
        beforeread();
        pass(readmouse());
    }
}
// The same with `before()` called once no key waits, just before each read of the mouse.
template <typename Go, typename Before, typename Pass>
void pollmouse(Go &&go, Before &&before, Pass &&pass)
{
    while (go() && !kbhit()) {
        beforeread();
        before();
        pass(readmouse());
    }
}
