// When the SDL window and the headless backend show the picture (see backend.h): the same
// decisions for both, so the tests see no more, and no sooner, than the window. The web backend
// paces by the browser's animation frames instead (backend.h says how).
#include "platform/backend.h"

pollstep afterpoll(pacing &p, bool gotinput, int64_t now, int64_t interval)
{
    // Drawn since the last poll: pixels were written and the picture is not the one shown.
    // A loop that draws the same picture again on every pass is waiting all the same.
    const uint32_t gen = rasterframegen();
    const bool drawn = gen != p.lastgen && screenchanged();
    p.lastgen = gen;
    if (gotinput || drawn)
        p.quiet = 0;
    else if (p.quiet < quietpolls)
        ++p.quiet;
    if (p.quiet >= quietpolls) return pollstep::wait;
    if (!drawn) return pollstep::go;
    if (p.drawingsince < 0) p.drawingsince = now;
    // Drawing on for a whole interval without waiting: an animation, shown as it goes.
    const bool animating = now - p.drawingsince >= interval && now - p.lastpresent >= interval;
    return animating ? pollstep::frame : pollstep::go;
}

bool presentnow(const pacing &p, int64_t now, int64_t interval)
{
    return p.waited || now - p.lastpresent >= interval;
}

void markshown(pacing &p, int64_t now)
{
    p.lastpresent = now;
    p.waited = false;
    // The next poll with nothing drawn and no input is a wait again: the quiet run has shown
    // that the program was done, and a program that draws on resets it by drawing.
    p.quiet = quietpolls - 1;
    p.drawingsince = -1;
    p.lastgen = rasterframegen();
}

void markblocked(pacing &p)
{
    p.waited = true;
    p.quiet = 0;
    p.drawingsince = -1;
}
