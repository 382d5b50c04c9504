// The mouse driver: visibility counter, position clamped to the column and row ranges, pointer
// shape, and the queue of button changes that lets every press and release be read in order.
// Also composites the pointer over the framebuffer for the backends; it is never drawn into it.
#include <algorithm>
#include <cstring>
#include <deque>

#include "platform/backend.h"

namespace {
// One change reported by a backend: the new button word and position.
struct mouseevent {
    int16_t buttons = 0;
    int16_t x = 0;
    int16_t y = 0;
};

// Reported changes not yet read by mousestate, oldest first.
std::deque<mouseevent> events;
// Longest queue kept; beyond it, moves are merged into the newest entry.
constexpr size_t maxevents = 4096;
// Visibility counter: the pointer is drawn while it is 0, never above 0.
int16_t counter = -1;
// The button word the backend last reported, and the buttons of it that were pressed while
// the position lay off the screen: those read as up until they are released.
int16_t reported = 0, offscreen = 0;
// Button word and position as the program last read them.
int16_t curbuttons = 0, curx = 0, cury = 0;
// The button words the last two reads returned: a loop tells a new press from a held button.
int16_t seen = 0, seenbefore = 0;
// Column and row ranges the position stays within.
int16_t minx = 0, maxx = scrwidth - 1, miny = 0, maxy = scrheight - 1;
// Hot spot and the 16 screen-mask words followed by the 16 pointer-mask words.
int16_t hotx = 0, hoty = 0;
uint16_t masks[32];
// Bumped whenever the pointer's picture changes.
uint32_t shapegen = 0;

// The standard arrow, hot spot at its tip.
constexpr uint16_t arrow[32] = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
                                0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F,
                                0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
                                0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};

// Where the pointer waits while a close request unwinds the loops: below every button.
constexpr int16_t parkx = 150, parky = 470;

int16_t clampx(int32_t x)
{
    return int16_t(std::clamp<int32_t>(x, minx, maxx));
}
int16_t clampy(int32_t y)
{
    return int16_t(std::clamp<int32_t>(y, miny, maxy));
}

void apply(const mouseevent &e)
{
    curbuttons = e.buttons;
    curx = clampx(e.x);
    cury = clampy(e.y);
}

// A range is sorted and kept on the screen.
void setrange(int16_t a, int16_t b, int16_t limit, int16_t *lo, int16_t *hi)
{
    if (a > b) std::swap(a, b);
    *lo = std::clamp<int16_t>(a, 0, limit);
    *hi = std::clamp<int16_t>(b, 0, limit);
}

// What a window last showed: the pixels and the pointer.
struct shownstate {
    uint32_t framegen = ~0u;
    uint32_t shapegen = ~0u;
    bool visible = false;
    int16_t x = 0, y = 0;
};
// The picture last marked as presented, and a copy of its pixels.
shownstate presented;
uint8_t presentedframe[scrheight][scrwidth];
// The frame generation at which the pixels last compared equal to the presented copy.
uint32_t samegen = ~0u;

shownstate shownnow()
{
    return {rasterframegen(), shapegen, counter == 0, curx, cury};
}

// The colour index under the pointer at (px, py), or -1 where the pointer leaves the screen.
template <typename F>
void eachpointerpixel(F &&f)
{
    const int32_t left = curx - hotx, top = cury - hoty;
    for (int r = 0; r < 16; ++r) {
        const int32_t py = top + r;
        if (py < 0 || py >= scrheight) continue;
        for (int c = 0; c < 16; ++c) {
            const int32_t px = left + c;
            if (px < 0 || px >= scrwidth) continue;
            const uint16_t bit = uint16_t(0x8000 >> c);
            const uint8_t andbits = (masks[r] & bit) ? 15 : 0;
            const uint8_t xorbits = (masks[16 + r] & bit) ? 15 : 0;
            f(px, py, uint8_t((framebuffer[py][px] & andbits) ^ xorbits));
        }
    }
}
}  // namespace

void mousedriverinit()
{
    events.clear();
    reported = 0;
    offscreen = 0;
    counter = -1;
    curbuttons = 0;
    seen = 0;
    seenbefore = 0;
    curx = 0;
    cury = 0;
    minx = 0;
    maxx = scrwidth - 1;
    miny = 0;
    maxy = scrheight - 1;
    hotx = 0;
    hoty = 0;
    std::memcpy(masks, arrow, sizeof masks);
    ++shapegen;
}

void mouseinput(int16_t buttons, int16_t x, int16_t y)
{
    // A press in the black bars around a scaled picture would otherwise act on the nearest
    // edge of the screen (a click above START would start a drill).
    const bool outside = x < 0 || x >= scrwidth || y < 0 || y >= scrheight;
    if (outside) offscreen = int16_t(offscreen | (buttons & ~reported));
    reported = buttons;
    offscreen = int16_t(offscreen & buttons);
    buttons = int16_t(buttons & ~offscreen);
    const mouseevent e{buttons, x, y};
    // A move that keeps the buttons as they are replaces a queued move; a button change
    // always gets an entry of its own.
    const bool samebuttons = !events.empty() && events.back().buttons == buttons;
    const bool backismove =
        samebuttons && (events.size() == 1 ? events.back().buttons == curbuttons
                                           : events[events.size() - 2].buttons == buttons);
    if (backismove || (samebuttons && events.size() >= maxevents)) {
        events.back() = e;
        return;
    }
    if (events.size() >= maxevents) events.pop_front();
    events.push_back(e);
}

void mouseflush()
{
    while (!events.empty()) {
        apply(events.front());
        events.pop_front();
    }
}

void mousepause()
{
    while (!events.empty() && events.front().buttons == curbuttons) {
        apply(events.front());
        events.pop_front();
    }
}

bool mousequeueempty()
{
    return events.empty();
}

int16_t pointercount()
{
    return counter;
}

void currentpointer(int16_t *x, int16_t *y)
{
    *x = curx;
    *y = cury;
}

int16_t mousereset(int16_t *buttons)
{
    mousedriverinit();
    curx = clampx(scrwidth / 2);
    cury = clampy(scrheight / 2);
    if (buttons) *buttons = 3;
    return -1;
}

void mouseshow()
{
    if (counter < 0) ++counter;
}

void mousehide()
{
    if (counter > INT16_MIN) --counter;
}

void mousestate(int16_t *button, int16_t *x, int16_t *y)
{
    backend.pollmouse();
    if (!events.empty()) {
        apply(events.front());
        events.pop_front();
    }
    int16_t b = curbuttons, px = curx, py = cury;
    if (closepending()) {
        b = 0;
        px = clampx(parkx);
        py = clampy(parky);
    }
    seenbefore = seen;
    seen = b;
    if (button) *button = b;
    if (x) *x = px;
    if (y) *y = py;
}

int16_t mousebefore()
{
    return seenbefore;
}

void mousesetpos(int16_t x, int16_t y)
{
    curx = clampx(x);
    cury = clampy(y);
    if (backend.warp) backend.warp(curx, cury);
}

void mousexrange(int16_t min, int16_t max)
{
    setrange(min, max, scrwidth - 1, &minx, &maxx);
    curx = clampx(curx);
}

void mouseyrange(int16_t min, int16_t max)
{
    setrange(min, max, scrheight - 1, &miny, &maxy);
    cury = clampy(cury);
}

void mouseshape(int16_t hx, int16_t hy, const uint16_t *m)
{
    if (m == nullptr) return;
    if (hx == hotx && hy == hoty && std::memcmp(m, masks, sizeof masks) == 0) return;
    hotx = hx;
    hoty = hy;
    std::memcpy(masks, m, sizeof masks);
    ++shapegen;
}

void framergba(uint32_t *out, int pitch, bool withpointer, const uint32_t *palette)
{
    for (int y = 0; y < scrheight; ++y) {
        uint32_t *row = out + size_t(y) * pitch;
        const uint8_t *src = framebuffer[y];
        for (int x = 0; x < scrwidth; ++x) row[x] = palette[src[x] & 15];
    }
    if (withpointer && counter == 0)
        eachpointerpixel(
            [&](int32_t px, int32_t py, uint8_t c) { out[size_t(py) * pitch + px] = palette[c]; });
}

void framewithpointer(uint8_t *out)
{
    std::memcpy(out, framebuffer, sizeof framebuffer);
    if (counter == 0)
        eachpointerpixel(
            [&](int32_t px, int32_t py, uint8_t c) { out[size_t(py) * scrwidth + px] = c; });
}

bool screenchanged()
{
    const shownstate now = shownnow();
    if (now.visible != presented.visible) return true;
    if (now.visible &&
        (now.shapegen != presented.shapegen || now.x != presented.x || now.y != presented.y))
        return true;
    if (now.framegen == presented.framegen || now.framegen == samegen) return false;
    // Pixels were written: only a real difference from the shown picture counts, so a loop
    // that redraws the same thing on every pass can still go idle.
    if (std::memcmp(presentedframe, framebuffer, sizeof framebuffer) != 0) return true;
    samegen = now.framegen;
    return false;
}

void markpresentedchanges(rowchange rows[scrheight])
{
    static_assert(scrwidth % 8 == 0, "a row is searched eight pixels at a time");
    auto word = [](const uint8_t *p) {
        uint64_t w = 0;
        std::memcpy(&w, p, sizeof w);
        return w;
    };
    for (int y = 0; y < scrheight; ++y) {
        uint8_t *was = presentedframe[y];
        const uint8_t *now = framebuffer[y];
        rows[y] = rowchange{};
        if (std::memcmp(was, now, scrwidth) == 0) continue;
        // Eight pixels a step up to the first and the last that differ, then pixel by pixel
        // within the word; only that stretch is copied.
        int first = 0, last = scrwidth - 8;
        while (word(was + first) == word(now + first)) first += 8;
        while (word(was + last) == word(now + last)) last -= 8;
        last += 7;
        while (was[first] == now[first]) ++first;
        while (was[last] == now[last]) --last;
        std::memcpy(was + first, now + first, size_t(last - first + 1));
        rows[y] = {int16_t(first), int16_t(last)};
    }
    presented = shownnow();
    samegen = presented.framegen;
}

void currentpointerpicture(pointerpicture *out)
{
    *out = pointerpicture{};
    if (counter != 0) return;
    const int32_t x0 = std::max<int32_t>(curx - hotx, 0), y0 = std::max<int32_t>(cury - hoty, 0);
    const int32_t x1 = std::min<int32_t>(curx - hotx + 16, scrwidth);
    const int32_t y1 = std::min<int32_t>(cury - hoty + 16, scrheight);
    if (x0 >= x1 || y0 >= y1) return;
    out->x = int16_t(x0);
    out->y = int16_t(y0);
    out->w = int16_t(x1 - x0);
    out->h = int16_t(y1 - y0);
    eachpointerpixel([&](int32_t px, int32_t py, uint8_t c) {
        out->pixels[size_t(py - y0) * size_t(out->w) + size_t(px - x0)] = c;
    });
}

void markpresented()
{
    presented = shownnow();
    samegen = presented.framegen;
    std::memcpy(presentedframe, framebuffer, sizeof framebuffer);
}
