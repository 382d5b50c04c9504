// The flood guard of the SDL2 backend on X11 (see sdlx11.h). Xlib calls a converter for each
// event type as it reads events from the connection; returning False leaves the event out of
// its queue ("stashed away for many-to-one compression", as Xlib's own comment puts it). The
// converter runs inside Xlib with the display locked, so it only copies events; the one kept
// aside is put back with XPutBackEvent from outside, before SDL next reads the display. It goes
// to the head of the queue, which keeps the order: an event of its type is kept aside only when
// none of them waits in the queue.
#include "platform/sdl/sdlx11.h"

#include <SDL_syswm.h>

// Xlib last: its macros (None, Bool, Status) would clash with names in the headers above.
#include <X11/Xlibint.h>

namespace {
using converter = Bool (*)(Display *, XEvent *, xEvent *);

// One coalesced event type: the converter Xlib had, whether one went on to SDL in this
// taking-in, and the newest one kept aside since.
struct coalesced {
    int type;
    converter previous = nullptr;
    bool passed = false;
    bool kept = false;
    XEvent newest{};
};

coalesced kinds[] = {{ConfigureNotify}, {Expose}};
Display *display = nullptr;
Window ours = 0;
long keptaside = 0;

coalesced *kindof(int type)
{
    for (coalesced &k : kinds)
        if (k.type == type) return &k;
    return nullptr;
}

// The event of `type` for our window still waiting in Xlib's queue, if any (Xlib's display is
// locked while a converter runs, so its queue may be walked).
XEvent *queued(Display *d, int type)
{
    for (_XQEvent *q = d->head; q != nullptr; q = q->next)
        if (q->event.type == type && q->event.xany.window == ours) return &q->event;
    return nullptr;
}

// A newer event takes the place of one still queued (so they stay in order); else the first
// of the taking-in goes on, and the rest wait aside, the newest replacing the one before.
Bool convert(Display *d, XEvent *re, xEvent *wire)
{
    coalesced *k = kindof(wire->u.u.type & 0x7f);
    if (k == nullptr || k->previous == nullptr) return False;
    if (!k->previous(d, re, wire)) return False;
    if (re->xany.window != ours) return True;
    if (XEvent *waiting = queued(d, k->type)) {
        *waiting = *re;
        ++keptaside;
        return False;
    }
    if (!k->passed) {
        k->passed = true;
        return True;
    }
    if (k->kept) ++keptaside;
    k->newest = *re;
    k->kept = true;
    return False;
}
}  // namespace

void x11guardopen(SDL_Window *window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    display = info.info.x11.display;
    ours = info.info.x11.window;
    keptaside = 0;
    XLockDisplay(display);
    for (coalesced &k : kinds) {
        k.passed = false;
        k.kept = false;
        k.previous = XESetWireToEvent(display, k.type, convert);
    }
    XUnlockDisplay(display);
}

void x11guardrelease()
{
    if (display == nullptr) return;
    for (coalesced &k : kinds) {
        k.passed = false;
        if (!k.kept) continue;
        k.kept = false;
        XPutBackEvent(display, &k.newest);
    }
}

void x11guardclose()
{
    if (display == nullptr) return;
    XLockDisplay(display);
    for (coalesced &k : kinds) {
        XESetWireToEvent(display, k.type, k.previous);
        k.previous = nullptr;
        k.kept = false;
    }
    XUnlockDisplay(display);
    display = nullptr;
    ours = 0;
}

long x11guardcoalesced()
{
    return keptaside;
}
