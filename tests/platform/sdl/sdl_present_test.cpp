// The SDL2 presenter's pure parts, without a display: where the screen stands in a window,
// which rectangles a change sends, and the conversion into a surface's pixels block for block.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/sdl/sdlpresent.h"

namespace {
// Distinct colour words, so that any pixel taken from the wrong index shows.
constexpr uint32_t colours[16] = {
    0x00000000, 0x11111101, 0x22222202, 0x33333303, 0x44444404, 0x55555505, 0x66666606, 0x77777707,
    0x88888808, 0x99999909, 0xAAAAAA0A, 0xBBBBBB0B, 0xCCCCCC0C, 0xDDDDDD0D, 0xEEEEEE0E, 0xFFFFFF0F};
// Differs from every colour word, so at 4 bytes per pixel a written pixel can be told from one
// left alone.
constexpr uint32_t untouched = 0xDEADBEEF;

// One byte per pixel, row after row without gaps. The fixed seed gives the same picture on each
// run, so a failure can be repeated; the mask keeps each value a valid index into the 16 colours.
std::vector<uint8_t> randomframe(unsigned seed)
{
    std::mt19937 gen(seed);
    std::vector<uint8_t> f(size_t(scrwidth) * scrheight);
    for (uint8_t &p : f) p = uint8_t(gen() & 15);
    return f;
}

// Copies bytewise because a pixel of 3 bytes need not be aligned. The copied bytes land at the low
// end of v on a little-endian machine and the rest stay zero, which is the form lowbytes gives.
uint32_t readpixel(const std::vector<uint8_t> &buf, int pitch, int bpp, int x, int y)
{
    uint32_t v = 0;
    std::memcpy(&v, &buf[size_t(y) * size_t(pitch) + size_t(x) * size_t(bpp)], size_t(bpp));
    return v;
}

// Cuts a colour word to what fits a pixel: 0x33333303 at 2 bytes is 0x3303. Four bytes are a case
// of their own because shifting a 32-bit value by 32 is undefined.
uint32_t lowbytes(uint32_t v, int bpp)
{
    return bpp == 4 ? v : v & ((1u << (8 * bpp)) - 1);
}
}  // namespace

// Scale 0 marks a picture shrunk to fit. In 1000x700 only factor 1 fits, leaving bars of (1000 -
// 640) / 2 = 180 and (700 - 480) / 2 = 110. In 500x400 the width decides: 500 * 480 / 640 = 375
// rows, with (400 - 375) / 2 = 12 above.
TEST(SdlPresent, TheScreenStandsCentredAtAWholeFactorOrScaledDownToFit)
{
    // The last two rows are the edges: one column too few already means shrinking, and an empty
    // window still gets a picture of 1 x 1.
    const struct {
        int winw, winh;
        placement want;
    } table[] = {
        {640, 480, {1, 0, 0, 640, 480}},      {1280, 960, {2, 0, 0, 1280, 960}},
        {1920, 1440, {3, 0, 0, 1920, 1440}},  {1000, 700, {1, 180, 110, 640, 480}},
        {1300, 1000, {2, 10, 20, 1280, 960}}, {2000, 1000, {2, 360, 20, 1280, 960}},
        {500, 400, {0, 0, 12, 500, 375}},     {800, 300, {0, 200, 0, 400, 300}},
        {639, 480, {0, 0, 0, 639, 479}},      {0, 0, {0, 0, 0, 1, 1}},
    };
    for (const auto &c : table) {
        const placement p = placescreen(c.winw, c.winh);
        EXPECT_EQ(p.scale, c.want.scale) << c.winw << "x" << c.winh;
        EXPECT_EQ(p.x, c.want.x) << c.winw << "x" << c.winh;
        EXPECT_EQ(p.y, c.want.y) << c.winw << "x" << c.winh;
        EXPECT_EQ(p.w, c.want.w) << c.winw << "x" << c.winh;
        EXPECT_EQ(p.h, c.want.h) << c.winw << "x" << c.winh;
    }
}

// Going from a screen pixel to the window and back must end at the same pixel, or a click would
// hit a neighbour of what is shown.
TEST(SdlPresent, WindowAndScreenPositionsMapBothWays)
{
    // An exact fit, bars on all sides, a factor of three, and a shrunk picture.
    for (const placement &p : {placescreen(640, 480), placescreen(1000, 700),
                               placescreen(1920, 1440), placescreen(500, 400)}) {
        // Steps of 7 and 3 sample the whole screen without visiting each pixel.
        for (int y = 0; y < scrheight; y += 7)
            for (int x = 0; x < scrwidth; x += 3) {
                // Scaled down, some screen pixels have no window pixel of their own.
                if (windowcolumn(p, x + 1) == windowcolumn(p, x) ||
                    windowrow(p, y + 1) == windowrow(p, y))
                    continue;
                // The start value -1 is no screen position, so a mapping that writes nothing
                // fails.
                int wx = 0, wy = 0, sx = -1, sy = -1;
                screentowindow(p, x, y, &wx, &wy);
                windowtoscreen(p, wx, wy, &sx, &sy);
                ASSERT_EQ(sx, x) << p.w;
                ASSERT_EQ(sy, y) << p.w;
            }
        // The bars lie off the screen, so the mouse driver's ranges keep the pointer at the edge.
        int sx = 0, sy = 0;
        // One pixel before the picture must come out negative. Plain integer division rounds
        // towards zero and would turn -1 / 3 into 0, a valid column.
        windowtoscreen(p, p.x - 1, p.y - 1, &sx, &sy);
        EXPECT_LT(sx, 0);
        EXPECT_LT(sy, 0);
        // The picture's far edge is exclusive: x + w is the first column past it.
        windowtoscreen(p, p.x + p.w, p.y + p.h, &sx, &sy);
        EXPECT_GE(sx, scrwidth);
        EXPECT_GE(sy, scrheight);
    }
}

// Nearby changed rows share one rectangle, which spans the leftmost to the rightmost change among
// them. Rows 10 and 14 with columns 5..9 and 100..120 give x 5, width 120 - 5 + 1 = 116 and height
// 5.
TEST(SdlPresent, ChangedRowsBecomeFewRectangles)
{
    // Both columns are inclusive, so first equal to last is one pixel.
    struct change {
        int y, first, last;
    };
    const struct {
        const char *what;
        std::vector<change> rows;
        std::vector<SDL_Rect> want;
    } table[] = {
        {"nothing", {}, {}},
        {"one pixel", {{100, 7, 7}}, {{7, 100, 1, 1}}},
        {"a pointer's rows", {{50, 20, 30}, {51, 18, 31}, {52, 20, 29}}, {{18, 50, 14, 3}}},
        {"a gap of three rows joins", {{10, 5, 9}, {14, 100, 120}}, {{5, 10, 116, 5}}},
        {"a gap of four rows parts",
         {{10, 5, 9}, {15, 100, 120}},
         {{5, 10, 5, 1}, {100, 15, 21, 1}}},
        {"first and last row", {{0, 0, 639}, {479, 639, 639}}, {{0, 0, 640, 1}, {639, 479, 1, 1}}},
    };
    for (const auto &c : table) {
        // Declared inside the loop so that no case sees the rows of the one before. Rows not set
        // here must count as unchanged from the start; the "nothing" case depends on it.
        rowchange rows[scrheight];
        for (const change &r : c.rows) rows[r.y] = {int16_t(r.first), int16_t(r.last)};
        SDL_Rect out[16];
        const int n = changedrects(rows, out, 16);
        // Stops the test on a mismatch, since the loop below uses n to index the expected list.
        ASSERT_EQ(n, int(c.want.size())) << c.what;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(out[i].x, c.want[size_t(i)].x) << c.what << " " << i;
            EXPECT_EQ(out[i].y, c.want[size_t(i)].y) << c.what << " " << i;
            EXPECT_EQ(out[i].w, c.want[size_t(i)].w) << c.what << " " << i;
            EXPECT_EQ(out[i].h, c.want[size_t(i)].h) << c.what << " " << i;
        }
    }

    // More runs than rectangles: the last one grows to take in the rest.
    rowchange rows[scrheight];
    // Single rows ten apart, too far from each other to join: 20 runs for 4 rectangles.
    for (int i = 0; i < 20; ++i) rows[i * 10] = {int16_t(i), int16_t(i + 5)};
    SDL_Rect out[4];
    // The first three runs keep their own rectangles. The fourth covers rows 30 to 190, so it ends
    // at 191, and columns 3 to 19 + 5 = 24, so its right edge is 25.
    ASSERT_EQ(changedrects(rows, out, 4), 4);
    EXPECT_EQ(out[2].y, 20);
    EXPECT_EQ(out[2].h, 1);
    EXPECT_EQ(out[3].y, 30);
    EXPECT_EQ(out[3].x, 3);
    EXPECT_EQ(out[3].x + out[3].w, 25);
    EXPECT_EQ(out[3].y + out[3].h, 191);
}

// Every window pixel of the picture takes the colour of the screen pixel it shows, at whole
// factors 1..3 and scaled down, in 4, 3 and 2 bytes per pixel; the bars stay untouched.
TEST(SdlPresent, ConversionFillsEveryBlockWithItsScreenPixel)
{
    const std::vector<uint8_t> frame = randomframe(7);
    const struct {
        int winw, winh;
    } windows[] = {{640, 480}, {1280, 960}, {1920, 1440}, {1000, 700}, {500, 400}};
    for (const auto &win : windows) {
        const placement p = placescreen(win.winw, win.winh);
        for (int bpp : {4, 3, 2}) {
            // Eight spare bytes per row make the pitch differ from the width in bytes, so code
            // that mixes the two up skews the picture and fails.
            const int pitch = win.winw * bpp + 8;
            std::vector<uint8_t> buf(size_t(pitch) * size_t(win.winh));
            for (size_t i = 0; i + 3 < buf.size(); i += 4) std::memcpy(&buf[i], &untouched, 4);
            // Bars are compared with this copy and not with the constant: at 3 bytes per pixel the
            // four-byte pattern falls differently on each pixel.
            const std::vector<uint8_t> blank = buf;
            convertrect(frame.data(), colours, bpp, p, {0, 0, scrwidth, scrheight}, buf.data(),
                        pitch);
            // Faults are counted and reported once per window and depth; an expectation per pixel
            // could print millions of lines.
            int wrong = 0, spilled = 0;
            for (int wy = 0; wy < win.winh; ++wy)
                for (int wx = 0; wx < win.winw; ++wx) {
                    const uint32_t got = readpixel(buf, pitch, bpp, wx, wy);
                    int sx = 0, sy = 0;
                    // The expected colour comes from the reverse mapping, so the conversion and
                    // the mouse's view of the window are held to agree.
                    windowtoscreen(p, wx, wy, &sx, &sy);
                    if (sx < 0 || sy < 0 || sx >= scrwidth || sy >= scrheight) {
                        spilled += got != readpixel(blank, pitch, bpp, wx, wy);
                        continue;
                    }
                    const uint8_t index = frame[size_t(sy) * scrwidth + size_t(sx)];
                    wrong += got != lowbytes(colours[index], bpp);
                }
            EXPECT_EQ(wrong, 0) << win.winw << "x" << win.winh << " at " << bpp << " bytes";
            EXPECT_EQ(spilled, 0) << win.winw << "x" << win.winh << " at " << bpp << " bytes";
            // The padding at the end of each row is never written.
            for (int wy = 0; wy < win.winh; ++wy)
                ASSERT_EQ(std::memcmp(&buf[size_t(wy) * pitch + size_t(win.winw) * bpp],
                                      &blank[size_t(wy) * pitch + size_t(win.winw) * bpp], 8),
                          0);
        }
    }
}

// Converting part of the screen must fill the whole of its window area and touch nothing beside
// it, or partial updates would leave stale or damaged pixels.
TEST(SdlPresent, ARectangleConvertsOnlyItsOwnBlocks)
{
    const std::vector<uint8_t> frame = randomframe(11);
    for (const auto &win :
         {placescreen(1280, 960), placescreen(1000, 700), placescreen(500, 400)}) {
        // The window size is rebuilt from the placement with equal bars. For 500x400 that gives
        // 375 + 2 * 12 = 399 rows, one less than asked for, which still holds the picture.
        const int winw = win.w + 2 * win.x, winh = win.h + 2 * win.y, pitch = winw * 4;
        std::vector<uint8_t> buf(size_t(pitch) * size_t(winh));
        for (size_t i = 0; i + 3 < buf.size(); i += 4) std::memcpy(&buf[i], &untouched, 4);
        // Odd sizes away from the screen's edges; at factor 2 this becomes 34 x 18 window pixels
        // at (200, 100).
        const SDL_Rect r{100, 50, 17, 9};
        convertrect(frame.data(), colours, 4, win, r, buf.data(), pitch);
        const SDL_Rect w = windowrect(win, r);
        int inside = 0, outside = 0;
        for (int wy = 0; wy < winh; ++wy)
            for (int wx = 0; wx < winw; ++wx) {
                const bool in = wx >= w.x && wx < w.x + w.w && wy >= w.y && wy < w.y + w.h;
                const bool written = readpixel(buf, pitch, 4, wx, wy) != untouched;
                int sx = 0, sy = 0;
                windowtoscreen(win, wx, wy, &sx, &sy);
                const bool ofrect = sx >= r.x && sx < r.x + r.w && sy >= r.y && sy < r.y + r.h;
                // windowrect and windowtoscreen must draw the same border, also when shrinking
                // leaves some screen pixels without a window pixel.
                EXPECT_EQ(in, ofrect) << wx << "," << wy;
                inside += in && written;
                outside += !in && written;
            }
        // Equality proves that there are no holes: each pixel of the window rectangle was written.
        EXPECT_EQ(inside, w.w * w.h);
        EXPECT_EQ(outside, 0);
    }
}
