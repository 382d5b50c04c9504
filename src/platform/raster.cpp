// The shared 640x480 framebuffer of palette indices and every drawing primitive on it. Every
// backend (SDL, web, headless) shows this buffer; nothing here knows how. All coordinates are
// clipped to the screen and colours are taken modulo 16, so no argument can reach outside the
// buffer.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/backend.h"

const uint32_t palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                              0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                              0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

const uint32_t argbpalette[16] = {
    0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500, 0xFFAAAAAA,
    0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF, 0xFFFFFF55, 0xFFFFFFFF};

uint8_t framebuffer[scrheight][scrwidth];

namespace {
// Current drawing colour: lines, polylines and the outlines of polygons and sectors.
uint8_t drawcolour = 15;
// Current fill colour: polygons, flood fill and sectors.
uint8_t fillcolour = 15;
// Bumped whenever a pixel of the framebuffer takes a new value.
uint32_t framegen = 0;

constexpr bool onscreen(int32_t x, int32_t y)
{
    return x >= 0 && x < scrwidth && y >= 0 && y < scrheight;
}

constexpr uint8_t colourof(int32_t c)
{
    return static_cast<uint8_t>(c & 15);
}

void plot(int32_t x, int32_t y, uint8_t c)
{
    if (!onscreen(x, y)) return;
    uint8_t &p = framebuffer[y][x];
    if (p != c) {
        p = c;
        ++framegen;
    }
}

// Do the `n` pixels at `p` all have colour `c`? Thirty-two a step, in words, until one differs:
// comparing one byte at a time took a fifth of the CPU of a full-screen change, and comparing
// with a row of the colour set up for it first (the library's comparison) still half of that.
bool allof(const uint8_t *p, size_t n, uint8_t c)
{
    const uint64_t w = 0x0101010101010101ull * c;
    auto at = [&](size_t i) {
        uint64_t v = 0;
        std::memcpy(&v, p + i, sizeof v);
        return v ^ w;
    };
    size_t i = 0;
    for (; i + 32 <= n; i += 32)
        if ((at(i) | at(i + 8) | at(i + 16) | at(i + 24)) != 0) return false;
    for (; i + 8 <= n; i += 8)
        if (at(i) != 0) return false;
    for (; i < n; ++i)
        if (p[i] != c) return false;
    return true;
}

// One row from x1 to x2 inclusive, clipped.
void span(int32_t y, int32_t x1, int32_t x2, uint8_t c)
{
    if (y < 0 || y >= scrheight) return;
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max<int32_t>(x1, 0);
    x2 = std::min<int32_t>(x2, scrwidth - 1);
    if (x1 > x2) return;
    uint8_t *row = framebuffer[y] + x1;
    const size_t n = size_t(x2 - x1 + 1);
    // Only a span that changes a pixel counts as drawn.
    if (allof(row, n, c)) return;
    std::memset(row, c, n);
    ++framegen;
}

// One column from y1 to y2 inclusive, clipped.
void column(int32_t x, int32_t y1, int32_t y2, uint8_t c)
{
    if (x < 0 || x >= scrwidth) return;
    if (y1 > y2) std::swap(y1, y2);
    y1 = std::max<int32_t>(y1, 0);
    y2 = std::min<int32_t>(y2, scrheight - 1);
    bool changed = false;
    for (int32_t y = y1; y <= y2; ++y) {
        uint8_t &p = framebuffer[y][x];
        changed = changed || p != c;
        p = c;
    }
    if (changed) ++framegen;
}

// Bresenham from end point to end point, both included. Level and upright lines, which the
// frames and boxes of every screen are made of, are a span and a column: the same pixels
// without stepping the error term for each.
void drawline(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t c)
{
    if (y1 == y2) {
        span(y1, x1, x2, c);
        return;
    }
    if (x1 == x2) {
        column(x1, y1, y2, c);
        return;
    }
    const int32_t dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int32_t dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int32_t err = dx + dy;
    for (;;) {
        plot(x1, y1, c);
        if (x1 == x2 && y1 == y2) return;
        const int32_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

// A box with level and upright sides (the bars, panels and cleared screens), as the sampling
// below fills it: the rows and columns whose centres lie inside, so from the low corner up to
// one short of the high one. False when `p` is not such a box.
bool fillbox(int count, const int16_t *p, uint8_t c)
{
    if (count != 4) return false;
    const bool across = p[1] == p[3] && p[2] == p[4] && p[5] == p[7] && p[6] == p[0];
    const bool down = p[0] == p[2] && p[3] == p[5] && p[4] == p[6] && p[7] == p[1];
    if (!across && !down) return false;
    const int32_t x1 = std::min(p[0], p[4]), x2 = std::max(p[0], p[4]);
    const int32_t y1 = std::max<int32_t>(std::min(p[1], p[5]), 0);
    const int32_t y2 = std::min<int32_t>(std::max(p[1], p[5]), scrheight);
    if (x1 == x2) return true;
    for (int32_t y = y1; y < y2; ++y) span(y, x1, x2 - 1, c);
    return true;
}

// Filled polygon, even-odd rule, sampled at pixel centres.
void fillpolygon(int count, const int16_t *p, uint8_t c)
{
    if (fillbox(count, p, c)) return;
    int32_t ymin = p[1], ymax = p[1];
    for (int i = 1; i < count; ++i) {
        ymin = std::min<int32_t>(ymin, p[2 * i + 1]);
        ymax = std::max<int32_t>(ymax, p[2 * i + 1]);
    }
    ymin = std::max<int32_t>(ymin, 0);
    ymax = std::min<int32_t>(ymax, scrheight - 1);
    std::vector<double> xs;
    for (int32_t y = ymin; y <= ymax; ++y) {
        const double sy = y + 0.5;
        xs.clear();
        for (int i = 0; i < count; ++i) {
            const int j = (i + 1) % count;
            const double x1 = p[2 * i], y1 = p[2 * i + 1];
            const double x2 = p[2 * j], y2 = p[2 * j + 1];
            if ((y1 <= sy && y2 > sy) || (y2 <= sy && y1 > sy))
                xs.push_back(x1 + (sy - y1) * (x2 - x1) / (y2 - y1));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            const double a = std::ceil(xs[k] - 0.5), b = std::floor(xs[k + 1] - 0.5);
            if (a > b) continue;
            span(y, static_cast<int32_t>(std::max(a, -1.0)),
                 static_cast<int32_t>(std::min(b, double(scrwidth))), c);
        }
    }
}

// Is (dx, dy) from the centre inside the pie from `from` to `to` degrees (to - from in 0..360)?
// The angle itself in floating point: the sector's fill decides with integer tests below and
// asks this only for the pixels that lie exactly on one of its two rays.
bool inpie(int32_t dx, int32_t dy, int32_t rx, int32_t ry, double from, double to)
{
    const double ex = double(dx) / (rx + 0.5), ey = double(dy) / (ry + 0.5);
    if (ex * ex + ey * ey > 1.0) return false;
    if (to - from >= 360.0) return true;
    if (dx == 0 && dy == 0) return true;
    // Screen y grows downwards; angles grow counter-clockwise on the screen.
    double a =
        std::atan2(-double(dy) * (rx + 0.5) / (ry + 0.5), double(dx)) * 180.0 / std::numbers::pi;
    if (a < from) a += 360.0;
    if (a < from) a += 360.0;
    return a <= to;
}

// Products of the ellipse test for the largest radii need more than 64 bits.
__extension__ typedef __int128 wide128;

// One run of a row, x1..x2 inclusive, relative to the centre.
struct run {
    int32_t x1, x2;
};

// The pixels of an elliptic pie, row by row, as runs. Every test is exact in integers: the
// ellipse as 4 dx^2 B^2 + 4 dy^2 A^2 < A^2 B^2 with A = 2 rx + 1 and B = 2 ry + 1 (the edge
// runs half a pixel outside the radii), and the angle as cross products of the point, in the
// ellipse's own scale (dx B, -dy A), with the start and end rays. A cross product changes
// sign at most once along a row, so each row needs the tests only near those places.
class pieshape {
   public:
    pieshape(int32_t rx, int32_t ry, double from, double to)
        : rx(rx),
          ry(ry),
          a(2 * int64_t(rx) + 1),
          b(2 * int64_t(ry) + 1),
          from(from),
          to(to),
          full(to - from >= 360.0),
          wide(to - from > 180.0)
    {
        const double r1 = from * std::numbers::pi / 180.0, r2 = to * std::numbers::pi / 180.0;
        ux = std::llround(std::cos(r1) * raysteps);
        uy = std::llround(std::sin(r1) * raysteps);
        vx = std::llround(std::cos(r2) * raysteps);
        vy = std::llround(std::sin(r2) * raysteps);
    }

    // Runs of row dy (relative to the centre), left to right, into `out`; returns the count.
    int row(int32_t dy, run *out) const
    {
        const int32_t half = halfwidth(dy);
        if (half < 0) return 0;
        if (full) {
            out[0] = {-half, half};
            return 1;
        }
        // The places where the inside test may change: around each ray's crossing of the row.
        int32_t cuts[8];
        int ncuts = 0;
        for (const double root : {crossing(ux, uy, dy), crossing(vx, vy, dy)}) {
            if (!std::isfinite(root)) continue;
            const double c = std::clamp(std::floor(root), -double(half) - 3, double(half) + 3);
            for (int k = -1; k <= 2; ++k) {
                // Kept in order as they come (at most eight).
                int at = ncuts++;
                for (; at > 0 && cuts[at - 1] > int32_t(c) + k; --at) cuts[at] = cuts[at - 1];
                cuts[at] = int32_t(c) + k;
            }
        }
        int n = 0;
        auto add = [&](int32_t x1, int32_t x2) {
            if (x1 > x2) return;
            if (n > 0 && out[n - 1].x2 + 1 == x1)
                out[n - 1].x2 = x2;
            else
                out[n++] = {x1, x2};
        };
        // Between the cuts the test is the same for every pixel (unless the whole row lies on
        // a ray, then every pixel is asked); at the cuts each pixel is asked alone.
        const bool rowonray = (uy == 0 && dy == 0) || (vy == 0 && dy == 0);
        int32_t x = -half;
        for (int i = 0; i <= ncuts && x <= half; ++i) {
            const int32_t end = i < ncuts ? std::min(cuts[i] - 1, half) : half;
            if (end >= x) {
                if (rowonray) {
                    for (int32_t px = x; px <= end; ++px)
                        if (inside(px, dy)) add(px, px);
                } else if (inside(x, dy)) {
                    add(x, end);
                }
                x = end + 1;
            }
            if (i < ncuts && cuts[i] >= x && cuts[i] <= half) {
                if (inside(cuts[i], dy)) add(cuts[i], cuts[i]);
                x = cuts[i] + 1;
            }
        }
        return n;
    }

   private:
    // The rays' directions, scaled to integers.
    static constexpr double raysteps = double(1 << 28);

    // Largest dx inside the ellipse on row dy, or -1 when the row misses it.
    int32_t halfwidth(int32_t dy) const
    {
        const wide128 ab = wide128(a * b) * (a * b);
        const wide128 rest = ab - 4 * wide128(dy) * dy * a * a;
        if (rest <= 0) return -1;
        auto fits = [&](int64_t dx) { return 4 * wide128(dx) * dx * b * b < rest; };
        if (!fits(0)) return -1;
        int64_t dx = int64_t(std::sqrt(double(rest) / double(4 * b * b)));
        while (dx > 0 && !fits(dx)) --dx;
        while (fits(dx + 1)) ++dx;
        return int32_t(dx);
    }

    // Where the ray (x, y) crosses row dy (dx in screen pixels), or not finite.
    double crossing(int64_t x, int64_t y, int32_t dy) const
    {
        if (y == 0) return NAN;
        return double(x) * double(-dy) * double(a) / (double(y) * double(b));
    }

    bool inside(int32_t dx, int32_t dy) const
    {
        const int64_t px = dx * b, py = -int64_t(dy) * a;
        const int64_t cu = ux * py - uy * px;  // > 0: counter-clockwise of the start ray
        const int64_t cv = px * vy - py * vx;  // > 0: clockwise of the end ray
        if (cu == 0 || cv == 0) return inpie(dx, dy, rx, ry, from, to);
        return wide ? (cu > 0 || cv > 0) : (cu > 0 && cv > 0);
    }

    int32_t rx, ry;
    int64_t a, b;
    double from, to;
    bool full, wide;
    int64_t ux = 0, uy = 0, vx = 0, vy = 0;
};
}  // namespace

uint32_t rasterframegen()
{
    return framegen;
}

void rasterinit()
{
    std::memset(framebuffer, 0, sizeof framebuffer);
    ++framegen;
    drawcolour = 15;
    fillcolour = 15;
}

void setcolor(int16_t colour)
{
    drawcolour = colourof(colour);
}

void setfillstyle(int16_t, int16_t colour)
{
    fillcolour = colourof(colour);
}

void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    drawline(x1, y1, x2, y2, drawcolour);
}

void drawpoly(int16_t count, const int16_t *points)
{
    if (points == nullptr || count <= 0) return;
    if (count == 1) plot(points[0], points[1], drawcolour);
    for (int i = 0; i + 1 < count; ++i)
        drawline(points[2 * i], points[2 * i + 1], points[2 * i + 2], points[2 * i + 3],
                 drawcolour);
}

void fillpoly(int16_t count, const int16_t *points)
{
    if (points == nullptr || count <= 0) return;
    fillpolygon(count, points, fillcolour);
    // The outline closes the polygon back to its first point.
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        drawline(points[2 * i], points[2 * i + 1], points[2 * j], points[2 * j + 1], drawcolour);
    }
}

void floodfill(int16_t x, int16_t y, int16_t border)
{
    const uint8_t edge = colourof(border);
    if (!onscreen(x, y) || framebuffer[y][x] == edge) return;
    // Scanline fill with an explicit stack; `seen` stops it revisiting rows it already filled,
    // even where the fill colour was there before. Cleared in one block: element by element it
    // was a noticeable part of the start in the browser.
    const std::unique_ptr<uint8_t[]> seen(new uint8_t[size_t(scrwidth) * scrheight]());
    std::vector<std::pair<int16_t, int16_t>> stack{{x, y}};
    auto open = [&](int32_t px, int32_t py) {
        return onscreen(px, py) && framebuffer[py][px] != edge && !seen[size_t(py) * scrwidth + px];
    };
    while (!stack.empty()) {
        auto [sx, sy] = stack.back();
        stack.pop_back();
        if (!open(sx, sy)) continue;
        int32_t l = sx, r = sx;
        while (open(l - 1, sy)) --l;
        while (open(r + 1, sy)) ++r;
        std::memset(&seen[size_t(sy) * scrwidth + size_t(l)], 1, size_t(r - l + 1));
        span(sy, l, r, fillcolour);
        for (int32_t ny : {sy - 1, sy + 1}) {
            bool inrun = false;
            for (int32_t px = l; px <= r; ++px) {
                const bool o = open(px, ny);
                if (o && !inrun) stack.push_back({int16_t(px), int16_t(ny)});
                inrun = o;
            }
        }
    }
}

void sector(int16_t x, int16_t y, int16_t stangle, int16_t endangle, int16_t xrad, int16_t yrad)
{
    const int32_t rx = std::abs(int32_t(xrad)), ry = std::abs(int32_t(yrad));
    // Angles as a start in 0..360 and a sweep of 0..360 degrees.
    double from = std::fmod(double(stangle), 360.0);
    if (from < 0) from += 360.0;
    double sweep = double(endangle) - double(stangle);
    if (sweep >= 360.0) {
        sweep = 360.0;
    } else {
        sweep = std::fmod(sweep, 360.0);
        if (sweep < 0) sweep += 360.0;
    }
    const double to = from + sweep;
    const pieshape pie(rx, ry, from, to);
    // The runs of the rows on the screen and of one row beyond them on each side (their
    // neighbours in the border test), with an empty row above and below the pie.
    const int32_t lo = std::max(-ry, -1 - int32_t(y)), hi = std::min(ry, scrheight - int32_t(y));
    if (lo <= hi) {
        constexpr int perrow = 8;
        const int32_t rows = hi - lo + 3;
        std::vector<run> runs(size_t(rows) * perrow);
        std::vector<int> counts(size_t(rows), 0);
        for (int32_t r = 1; r < rows - 1; ++r)
            counts[size_t(r)] = pie.row(lo + r - 1, &runs[size_t(r) * perrow]);
        // Fill first, then the border of the filled shape (a pixel with a 4-neighbour outside
        // it) and the two radii in the drawing colour.
        for (int32_t r = 1; r < rows - 1; ++r)
            for (int i = 0; i < counts[size_t(r)]; ++i) {
                const run &s = runs[size_t(r) * perrow + size_t(i)];
                span(y + lo + r - 1, x + s.x1, x + s.x2, fillcolour);
            }
        for (int32_t r = 1; r < rows - 1; ++r) {
            const int32_t py = y + lo + r - 1;
            if (py < 0 || py >= scrheight) continue;
            for (int i = 0; i < counts[size_t(r)]; ++i) {
                const run &s = runs[size_t(r) * perrow + size_t(i)];
                plot(x + s.x1, py, drawcolour);
                plot(x + s.x2, py, drawcolour);
                // Pixels of the run that the row above or below does not cover.
                for (const int32_t other : {r - 1, r + 1}) {
                    const run *o = &runs[size_t(other) * perrow];
                    const int no = counts[size_t(other)];
                    int32_t gap = s.x1 + 1;
                    for (int k = 0; k <= no && gap < s.x2; ++k) {
                        const int32_t upto = k < no ? std::min(o[k].x1 - 1, s.x2 - 1) : s.x2 - 1;
                        if (upto >= gap) span(py, x + gap, x + upto, drawcolour);
                        if (k < no) gap = std::max(gap, o[k].x2 + 1);
                    }
                }
            }
        }
    }
    if (sweep < 360.0) {
        for (double a : {from, to}) {
            const double r = a * std::numbers::pi / 180.0;
            drawline(x, y, x + std::lround(rx * std::cos(r)), y - std::lround(ry * std::sin(r)),
                     drawcolour);
        }
    }
}

void putimage(int16_t x, int16_t y, const uint8_t *image, int16_t mode)
{
    if (image == nullptr) return;
    const int16_t w1 = int16_t(image[0] | image[1] << 8);
    const int16_t h1 = int16_t(image[2] | image[3] << 8);
    if (w1 < 0 || h1 < 0) return;
    const int32_t width = w1 + 1, height = h1 + 1;
    const int32_t planebytes = (width + 7) / 8;
    // The image's columns on the screen, and the plane bytes that hold them.
    const int32_t c0 = std::max<int32_t>(0, -int32_t(x));
    const int32_t c1 = std::min<int32_t>(width, scrwidth - int32_t(x));
    if (c0 >= c1) return;
    const int32_t b0 = c0 / 8, b1 = (c1 - 1) / 8;
    // Each plane byte as its eight pixels' bits, one byte a pixel, left pixel first in memory.
    static const auto spread = [] {
        std::array<uint64_t, 256> t{};
        for (int b = 0; b < 256; ++b) {
            uint8_t bits[8];
            for (int k = 0; k < 8; ++k) bits[k] = uint8_t((b >> (7 - k)) & 1);
            std::memcpy(&t[size_t(b)], bits, sizeof bits);
        }
        return t;
    }();
    // One row at a time: decoded, combined with what the screen holds, written only where it
    // changes the row.
    uint8_t decoded[scrwidth + 16];
    const uint8_t *row = image + 4;
    for (int32_t r = 0; r < height; ++r, row += 4 * planebytes) {
        const int32_t py = y + r;
        if (py < 0 || py >= scrheight) continue;
        for (int32_t byte = b0; byte <= b1; ++byte) {
            // Colour bit 3 comes first.
            const uint64_t v = spread[row[byte]] << 3 | spread[row[planebytes + byte]] << 2 |
                               spread[row[2 * planebytes + byte]] << 1 |
                               spread[row[3 * planebytes + byte]];
            std::memcpy(decoded + 8 * (byte - b0), &v, sizeof v);
        }
        uint8_t *out = decoded + (c0 - 8 * b0);
        uint8_t *screen = framebuffer[py] + x + c0;
        const size_t n = size_t(c1 - c0);
        switch (mode) {
            case 1:  // XOR
                for (size_t i = 0; i < n; ++i) out[i] ^= screen[i];
                break;
            case 2:  // OR
                for (size_t i = 0; i < n; ++i) out[i] |= screen[i];
                break;
            case 3:  // AND
                for (size_t i = 0; i < n; ++i) out[i] &= screen[i];
                break;
            case 4:  // NOT
                for (size_t i = 0; i < n; ++i) out[i] = uint8_t(~out[i] & 15);
                break;
            default:  // 0: copy
                break;
        }
        if (std::memcmp(screen, out, n) == 0) continue;
        std::memcpy(screen, out, n);
        ++framegen;
    }
}

void putpixel(int16_t x, int16_t y, int16_t colour)
{
    plot(x, y, colourof(colour));
}

uint8_t getpixel(int16_t x, int16_t y)
{
    return onscreen(x, y) ? framebuffer[y][x] : 0;
}
