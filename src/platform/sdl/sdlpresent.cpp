// The SDL2 backend's presenter (see sdlpresent.h): palette indices -> the window surface's own
// pixel format, s x s blocks, only the changed rectangles sent to the display.
#include "platform/sdl/sdlpresent.h"

#include <algorithm>
#include <cstring>

#include "platform/backend.h"

namespace {
// The window presented into.
SDL_Window *window = nullptr;
// Its surface as last fetched; SDL makes a new one when the window changes size.
SDL_Surface *surface = nullptr;
int surfacew = 0, surfaceh = 0;
// The palette in the surface's pixel format, and its bytes per pixel.
uint32_t colours[16];
int bpp = 4;
// Where the screen stands in the window.
placement place;
// The next picture goes out whole: the bars cleared and every row converted.
bool wholenext = true;
// The pointer as the window shows it now (w 0: none). The pictures are converted from the
// framebuffer itself and the pointer's box from its composited pixels over them, so no copy
// of the whole frame is made for it.
pointerpicture drawnpointer;
// The composited pointer at its place on the screen; only the box of `drawnpointer` is kept.
uint8_t pointerlayer[scrheight * scrwidth];
// Stand-ins when the window has no surface: a renderer and the texture it scales.
SDL_Renderer *renderer = nullptr;
SDL_Texture *texture = nullptr;
uint32_t *staging = nullptr;

// Most rectangles sent in one update; beyond that they are merged.
constexpr int maxrects = 16;

constexpr int floordiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Takes the surface SDL holds for the window now. A new one (SDL makes one after every size
// change) gets a new placement and the whole picture.
bool fetchsurface()
{
    SDL_Surface *s = SDL_GetWindowSurface(window);
    if (s == nullptr) return false;
    if (s == surface && s->w == surfacew && s->h == surfaceh) return true;
    surface = s;
    surfacew = s->w;
    surfaceh = s->h;
    bpp = s->format->BytesPerPixel;
    for (int i = 0; i < 16; ++i)
        colours[i] = SDL_MapRGB(s->format, uint8_t(palette[i] >> 16), uint8_t(palette[i] >> 8),
                                uint8_t(palette[i]));
    place = placescreen(s->w, s->h);
    wholenext = true;
    return true;
}

template <typename T>
void fillrow(T *d, const uint8_t *src, int n, int s, const uint32_t *c)
{
    switch (s) {
        case 1:
            for (int i = 0; i < n; ++i) d[i] = T(c[src[i] & 15]);
            break;
        case 2:
            for (int i = 0; i < n; ++i) {
                const T v = T(c[src[i] & 15]);
                d[2 * i] = v;
                d[2 * i + 1] = v;
            }
            break;
        default:
            for (int i = 0; i < n; ++i) {
                const T v = T(c[src[i] & 15]);
                for (int k = 0; k < s; ++k) *d++ = v;
            }
            break;
    }
}

void putbytes(uint8_t *d, uint32_t v, int n)
{
    // The surface's format is in native byte order.
    if (SDL_BYTEORDER == SDL_BIG_ENDIAN) v <<= 8 * (4 - n);
    std::memcpy(d, &v, size_t(n));
}

const uint8_t *screenpixels()
{
    return &framebuffer[0][0];
}

SDL_Rect pointerbox(const pointerpicture &p)
{
    return {p.x, p.y, p.w, p.h};
}

bool samepointer(const pointerpicture &a, const pointerpicture &b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h &&
           std::memcmp(a.pixels, b.pixels, size_t(a.w) * size_t(a.h)) == 0;
}

// The box's columns count as changed in each of its rows.
void addbox(rowchange rows[scrheight], const pointerpicture &p)
{
    for (int y = p.y; y < p.y + p.h; ++y) {
        rowchange &r = rows[y];
        if (r.first > r.last) {
            r = {p.x, int16_t(p.x + p.w - 1)};
        } else {
            r.first = std::min(r.first, p.x);
            r.last = std::max<int16_t>(r.last, int16_t(p.x + p.w - 1));
        }
    }
}

bool overlaps(const SDL_Rect &a, const SDL_Rect &b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Converts and sends what changed; false when nothing did. The pointer goes over the rows
// converted from the framebuffer wherever they meet its box.
bool presentsurface(const rowchange rows[scrheight], bool pointermoved)
{
    SDL_Rect rects[maxrects];
    SDL_Rect winrects[maxrects];
    int n = 0;
    const bool whole = wholenext;
    if (whole) {
        SDL_FillRect(surface, nullptr, colours[0]);
        rects[0] = {0, 0, scrwidth, scrheight};
        n = 1;
    } else {
        n = changedrects(rows, rects, maxrects);
        if (n == 0) return false;
    }
    const SDL_Rect box = pointerbox(drawnpointer);
    bool overlay = drawnpointer.w > 0 && (whole || pointermoved);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    uint8_t *pixels = static_cast<uint8_t *>(surface->pixels);
    for (int i = 0; i < n; ++i) {
        convertrect(screenpixels(), colours, bpp, place, rects[i], pixels, surface->pitch);
        winrects[i] = windowrect(place, rects[i]);
        overlay = overlay || (drawnpointer.w > 0 && overlaps(rects[i], box));
    }
    if (overlay) convertrect(pointerlayer, colours, bpp, place, box, pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole)
        SDL_UpdateWindowSurface(window);
    else
        SDL_UpdateWindowSurfaceRects(window, winrects, n);
    wholenext = false;
    return true;
}

void presentrenderer()
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    place = placescreen(w, h);
    static const placement one{};
    uint8_t *pixels = reinterpret_cast<uint8_t *>(staging);
    convertrect(screenpixels(), argbpalette, 4, one, {0, 0, scrwidth, scrheight}, pixels,
                scrwidth * 4);
    if (drawnpointer.w > 0)
        convertrect(pointerlayer, argbpalette, 4, one, pointerbox(drawnpointer), pixels,
                    scrwidth * 4);
    SDL_UpdateTexture(texture, nullptr, staging, scrwidth * 4);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect dst{place.x, place.y, place.w, place.h};
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    SDL_RenderPresent(renderer);
}

bool openrenderer()
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) return false;
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                scrwidth, scrheight);
    if (texture == nullptr) return false;
    staging = new uint32_t[size_t(scrwidth) * scrheight];
    return true;
}
}  // namespace

placement placescreen(int winw, int winh)
{
    placement p;
    winw = std::max(winw, 1);
    winh = std::max(winh, 1);
    const int fit = std::min(winw / scrwidth, winh / scrheight);
    if (fit >= 1) {
        p.scale = fit;
        p.w = scrwidth * fit;
        p.h = scrheight * fit;
    } else {
        p.scale = 0;
        if (winw * scrheight <= winh * scrwidth) {
            p.w = winw;
            p.h = std::max(winw * scrheight / scrwidth, 1);
        } else {
            p.h = winh;
            p.w = std::max(winh * scrwidth / scrheight, 1);
        }
    }
    p.x = (winw - p.w) / 2;
    p.y = (winh - p.h) / 2;
    return p;
}

int windowcolumn(const placement &p, int sx)
{
    return p.x + floordiv(sx * p.w + scrwidth - 1, scrwidth);
}

int windowrow(const placement &p, int sy)
{
    return p.y + floordiv(sy * p.h + scrheight - 1, scrheight);
}

void windowtoscreen(const placement &p, int wx, int wy, int *sx, int *sy)
{
    *sx = floordiv((wx - p.x) * scrwidth, p.w);
    *sy = floordiv((wy - p.y) * scrheight, p.h);
}

void screentowindow(const placement &p, int sx, int sy, int *wx, int *wy)
{
    *wx = (windowcolumn(p, sx) + windowcolumn(p, sx + 1) - 1) / 2;
    *wy = (windowrow(p, sy) + windowrow(p, sy + 1) - 1) / 2;
}

int changedrects(const rowchange rows[scrheight], SDL_Rect *out, int max)
{
    int n = 0;
    for (int y = 0; y < scrheight;) {
        if (rows[y].first > rows[y].last) {
            ++y;
            continue;
        }
        int x0 = rows[y].first, x1 = rows[y].last, y0 = y, y1 = y;
        for (int gap = 0; ++y < scrheight;) {
            if (rows[y].first > rows[y].last) {
                if (++gap >= joinrows) break;
                continue;
            }
            gap = 0;
            y1 = y;
            x0 = std::min<int>(x0, rows[y].first);
            x1 = std::max<int>(x1, rows[y].last);
        }
        if (n < max) {
            out[n++] = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
            continue;
        }
        SDL_Rect &r = out[n - 1];
        const int rx1 = std::max(r.x + r.w - 1, x1), ry1 = y1;
        r.x = std::min(r.x, x0);
        r.w = rx1 - r.x + 1;
        r.h = ry1 - r.y + 1;
    }
    return n;
}

SDL_Rect windowrect(const placement &p, const SDL_Rect &r)
{
    const int x0 = windowcolumn(p, r.x), x1 = windowcolumn(p, r.x + r.w);
    const int y0 = windowrow(p, r.y), y1 = windowrow(p, r.y + r.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

void convertrect(const uint8_t *frame, const uint32_t c[16], int bytes, const placement &p,
                 const SDL_Rect &r, uint8_t *pixels, int pitch)
{
    const SDL_Rect w = windowrect(p, r);
    if (w.w <= 0 || w.h <= 0) return;
    const int s = p.scale;
    if (s == 1 && bytes == 4) {
        // Two pixels per look-up in a table of colour pairs, a quarter faster than one each.
        uint64_t pairs[256];
        // The left pixel of a pair comes first in memory.
        const int lo = SDL_BYTEORDER == SDL_BIG_ENDIAN ? 32 : 0;
        for (int i = 0; i < 256; ++i)
            pairs[i] = uint64_t(c[i & 15]) << lo | uint64_t(c[i >> 4]) << (32 - lo);
        for (int sy = r.y; sy < r.y + r.h; ++sy) {
            uint8_t *d = pixels + size_t(p.y + sy) * size_t(pitch) + size_t(w.x) * 4;
            const uint8_t *src = frame + size_t(sy) * scrwidth + r.x;
            int i = 0;
            for (; i + 1 < r.w; i += 2, d += 8) {
                const uint64_t v = pairs[(src[i] & 15) | (src[i + 1] & 15) << 4];
                std::memcpy(d, &v, 8);
            }
            if (i < r.w) std::memcpy(d, &c[src[i] & 15], 4);
        }
        return;
    }
    if (s >= 1 && (bytes == 4 || bytes == 2)) {
        // Whole factor: one window row per screen row, copied to the s - 1 below it.
        const size_t rowbytes = size_t(w.w) * size_t(bytes);
        for (int sy = r.y; sy < r.y + r.h; ++sy) {
            uint8_t *row =
                pixels + size_t(p.y + sy * s) * size_t(pitch) + size_t(w.x) * size_t(bytes);
            const uint8_t *src = frame + size_t(sy) * scrwidth + r.x;
            if (bytes == 4)
                fillrow(reinterpret_cast<uint32_t *>(row), src, r.w, s, c);
            else
                fillrow(reinterpret_cast<uint16_t *>(row), src, r.w, s, c);
            for (int k = 1; k < s; ++k) std::memcpy(row + size_t(k) * size_t(pitch), row, rowbytes);
        }
        return;
    }
    // Any size and pixel format: the nearest screen pixel for each window pixel.
    int lastsy = -1;
    const uint8_t *lastrow = nullptr;
    for (int wy = w.y; wy < w.y + w.h; ++wy) {
        uint8_t *row = pixels + size_t(wy) * size_t(pitch) + size_t(w.x) * size_t(bytes);
        const int sy = std::clamp(floordiv((wy - p.y) * scrheight, p.h), 0, scrheight - 1);
        if (sy == lastsy && lastrow != nullptr) {
            std::memcpy(row, lastrow, size_t(w.w) * size_t(bytes));
            continue;
        }
        const uint8_t *src = frame + size_t(sy) * scrwidth;
        for (int wx = w.x; wx < w.x + w.w; ++wx) {
            const int sx = std::clamp(floordiv((wx - p.x) * scrwidth, p.w), 0, scrwidth - 1);
            putbytes(row + size_t(wx - w.x) * size_t(bytes), c[src[sx] & 15], bytes);
        }
        lastsy = sy;
        lastrow = row;
    }
}

bool presenteropen(SDL_Window *w)
{
    window = w;
    surface = nullptr;
    surfacew = surfaceh = 0;
    wholenext = true;
    place = placement{};
    drawnpointer = pointerpicture{};
    if (fetchsurface()) {
        SDL_FillRect(surface, nullptr, colours[0]);
        return true;
    }
    return openrenderer();
}

void presenterclose()
{
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    delete[] staging;
    texture = nullptr;
    renderer = nullptr;
    staging = nullptr;
    surface = nullptr;
    window = nullptr;
}

void presenterresized()
{
    wholenext = true;
    // The screen's place in the window is known at once, before the next picture, so that a
    // click right after a size change lands where the student sees it.
    int w = 0, h = 0;
    if (renderer != nullptr)
        SDL_GetRendererOutputSize(renderer, &w, &h);
    else if (window != nullptr)
        SDL_GetWindowSize(window, &w, &h);
    if (w > 0 && h > 0) place = placescreen(w, h);
}

bool presenterframe(bool whole, bool withpointer)
{
    static rowchange rows[scrheight];
    markpresentedchanges(rows);
    pointerpicture now;
    if (withpointer) currentpointerpicture(&now);
    const bool moved = !samepointer(now, drawnpointer);
    if (moved) {
        // Where it stood the screen shows again, where it stands now the pointer.
        addbox(rows, drawnpointer);
        addbox(rows, now);
        for (int r = 0; r < now.h; ++r)
            std::memcpy(pointerlayer + size_t(now.y + r) * scrwidth + now.x,
                        now.pixels + size_t(r) * size_t(now.w), size_t(now.w));
        drawnpointer = now;
    }
    if (window == nullptr) return false;
    if (whole) wholenext = true;
    if (renderer != nullptr) {
        presentrenderer();
        return true;
    }
    return fetchsurface() && presentsurface(rows, moved);
}

placement presenterplacement()
{
    return place;
}
