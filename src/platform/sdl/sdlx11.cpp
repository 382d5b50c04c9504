// The flood guard of the SDL2 backend on X11 (see sdlx11.h). Xlib calls a converter for each
// event type as it reads events from the connection; returning False leaves the event out of
// its queue ("stashed away for many-to-one compression", as Xlib's own comment puts it). The
// converter runs inside Xlib with the display locked, so it only copies events; the one kept
// aside is put back with XPutBackEvent from outside, before SDL next reads the display. It goes
// to the head of the queue, which keeps the order: an event of its kind is kept aside only when
// none of them waits in the queue.
#include "platform/sdl/sdlx11.h"

#include <SDL_syswm.h>
#include <poll.h>

// Xlib last: its macros (None, Bool, Status) would clash with names in the headers above.
#include <X11/Xlibint.h>

namespace {
using converter = Bool (*)(Display *, XEvent *, xEvent *);

// One kind of coalesced events: its event types (where only the newest matters), whether one
// went on to SDL in this taking-in, and the newest one kept aside since. What a resize storm
// brings: the configures (SDL asks the server twice about each), the exposes, the pointer's
// crossings of the moving window edge (entered and left: only the last tells where it is), and
// the key-map reports after each entry (SDL asks the server twice about each of those too).
struct coalesced {
    int types[2];
    bool passed = false;
    bool kept = false;
    XEvent newest{};
};

coalesced kinds[] = {
    {{ConfigureNotify, 0}}, {{Expose, 0}}, {{EnterNotify, LeaveNotify}}, {{KeymapNotify, 0}}};
// The converters Xlib had, by event type.
converter previous[LASTEvent] = {};
Display *display = nullptr;
Window ours = 0;
long keptaside = 0;

bool ofkind(const coalesced &k, int type)
{
    return type != 0 && (k.types[0] == type || k.types[1] == type);
}

coalesced *kindof(int type)
{
    for (coalesced &k : kinds)
        if (ofkind(k, type)) return &k;
    return nullptr;
}

// The key-map report names no window (it follows an entry into ours); the others name ours.
bool forus(const XEvent &e)
{
    return e.type == KeymapNotify || e.xany.window == ours;
}

// The event of kind `k` for our window still waiting in Xlib's queue, if any (Xlib's display
// is locked while a converter runs, so its queue may be walked).
XEvent *queued(Display *d, const coalesced &k)
{
    for (_XQEvent *q = d->head; q != nullptr; q = q->next)
        if (ofkind(k, q->event.type) && forus(q->event)) return &q->event;
    return nullptr;
}

// A newer event takes the place of one still queued (so they stay in order); else the first
// of the taking-in goes on, and the rest wait aside, the newest replacing the one before.
Bool convert(Display *d, XEvent *re, xEvent *wire)
{
    const int type = wire->u.u.type & 0x7f;
    coalesced *k = kindof(type);
    if (k == nullptr || type >= LASTEvent || previous[type] == nullptr) return False;
    if (!previous[type](d, re, wire)) return False;
    if (!forus(*re)) return True;
    if (XEvent *waiting = queued(d, *k)) {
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
        for (int type : k.types)
            if (type != 0) previous[type] = XESetWireToEvent(display, type, convert);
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
        for (int type : k.types)
            if (type != 0) {
                XESetWireToEvent(display, type, previous[type]);
                previous[type] = nullptr;
            }
        k.kept = false;
    }
    XUnlockDisplay(display);
    display = nullptr;
    ours = 0;
}

bool x11idle()
{
    if (display == nullptr) return false;
    for (const coalesced &k : kinds)
        if (k.kept) return false;
    if (XEventsQueued(display, QueuedAlready) != 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    return poll(&fd, 1, 0) == 0;
}

long x11guardcoalesced()
{
    return keptaside;
}
