// The platform layer through the headless backend: drawing and clipping, stored images, the
// mouse driver, the keyboard stream, close requests, the virtual clock and the runtime.
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "support/shot.h"

namespace {

void fresh()
{
    headless::reset();
}

int screencount(int colour)
{
    return headless::count(0, 0, scrwidth - 1, scrheight - 1, colour);
}

void filledrect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t colour)
{
    const int16_t pts[] = {x1, y1, x2, y1, x2, y2, x1, y2};
    setcolor(colour);
    setfillstyle(1, colour);
    fillpoly(4, pts);
}

// A stored image in the layout putimage reads, built from rows of colour indices.
std::vector<uint8_t> storedimage(const std::vector<std::vector<uint8_t>> &rows)
{
    const int h = int(rows.size()), w = int(rows[0].size()), plane = (w + 7) / 8;
    std::vector<uint8_t> img(4 + size_t(h) * 4 * plane + 2, 0);
    img[0] = uint8_t(w - 1);
    img[1] = uint8_t((w - 1) >> 8);
    img[2] = uint8_t(h - 1);
    img[3] = uint8_t((h - 1) >> 8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int p = 0; p < 4; ++p)  // plane 0 holds colour bit 3
                if (rows[y][x] >> (3 - p) & 1)
                    img[4 + size_t(y) * 4 * plane + p * plane + x / 8] |= uint8_t(0x80 >> (x % 8));
    return img;
}

}  // namespace

// ---- Drawing ------------------------------------------------------------------------------

TEST(PlatformDraw, FilledRectanglesTakeEveryPixelAndStopAtTheScreenEdge)
{
    const struct {
        int16_t x1, y1, x2, y2;
        int expected;
        const char *what;
    } cases[] = {
        {10, 20, 19, 29, 100, "edges included"},
        {0, 470, 639, 480, 640 * 10, "reaching row 480 fills up to 479"},
        {-5, -5, 4, 4, 25, "top left corner off screen"},
        {635, 475, 700, 600, 25, "bottom right off screen"},
        {700, 10, 800, 20, 0, "wholly off screen"},
        {30, 30, 30, 30, 1, "one pixel"},
        {-32768, -32768, 32767, 32767, 640 * 480, "extreme coordinates"},
    };
    for (const auto &c : cases) {
        fresh();
        filledrect(c.x1, c.y1, c.x2, c.y2, 12);
        EXPECT_EQ(screencount(12), c.expected) << c.what;
    }
}

// Boxes take a shorter way than other polygons: they must come out pixel for pixel the same as
// the general fill, which a fifth corner (the first one again) makes them take.
TEST(PlatformDraw, BoxesFillExactlyAsTheGeneralPolygonFill)
{
    const std::vector<std::vector<int16_t>> boxes = {
        {10, 20, 60, 20, 60, 45, 10, 45},           // clockwise from the top left
        {60, 45, 60, 20, 10, 20, 10, 45},           // the other way round, from another corner
        {-30, -5, 700, -5, 700, 500, -30, 500},     // beyond every edge of the screen
        {100, 100, 101, 100, 101, 101, 100, 101},   // one pixel
        {200, 50, 200, 50, 200, 90, 200, 90},       // no width
        {300, 70, 350, 70, 350, 70, 300, 70},       // no height
        {600, 470, 650, 470, 650, 490, 600, 490}};  // over the bottom right corner
    std::vector<uint8_t> box(sizeof framebuffer), general(sizeof framebuffer);
    for (const std::vector<int16_t> &b : boxes) {
        std::vector<int16_t> five(b);
        five.push_back(b[0]);
        five.push_back(b[1]);
        const auto fill = [](const int16_t *points, int count, std::vector<uint8_t> *out) {
            fresh();
            setcolor(14);
            setfillstyle(1, 3);
            fillpoly(int16_t(count), points);
            std::memcpy(out->data(), framebuffer, sizeof framebuffer);
        };
        fill(b.data(), 4, &box);
        fill(five.data(), 5, &general);
        EXPECT_EQ(box, general) << "box from (" << b[0] << ", " << b[1] << ")";
    }
}

TEST(PlatformDraw, LinesIncludeBothEndsAndAreClipped)
{
    fresh();
    setcolor(14);
    line(5, 7, 15, 7);
    EXPECT_EQ(screencount(14), 11);
    EXPECT_EQ(headless::pixel(5, 7), 14);
    EXPECT_EQ(headless::pixel(15, 7), 14);
    line(100, 100, 100, 100);
    EXPECT_EQ(headless::pixel(100, 100), 14);
    // Through the screen from far outside: only the visible part is drawn.
    fresh();
    setcolor(3);
    line(-1000, 240, 2000, 240);
    EXPECT_EQ(screencount(3), 640);
    line(-32768, -32768, 32767, 32767);
    EXPECT_EQ(headless::pixel(0, 0), 3);
    EXPECT_EQ(headless::pixel(479, 479), 3);
    // Upright lines, either way up, clipped; drawn again over themselves they change nothing.
    fresh();
    setcolor(9);
    line(20, 30, 20, 10);
    EXPECT_EQ(screencount(9), 21);
    EXPECT_EQ(headless::pixel(20, 10), 9);
    EXPECT_EQ(headless::pixel(20, 30), 9);
    line(600, -500, 600, 3000);
    EXPECT_EQ(screencount(9), 21 + 480);
    line(-1, 0, -1, 479);
    line(640, 0, 640, 479);
    EXPECT_EQ(screencount(9), 21 + 480);
    const uint32_t gen = rasterframegen();
    line(20, 10, 20, 30);
    EXPECT_EQ(rasterframegen(), gen) << "nothing new was drawn";
}

TEST(PlatformDraw, DrawpolyOutlinesAClosedRectangle)
{
    fresh();
    const int16_t pts[] = {10, 10, 20, 10, 20, 15, 10, 15, 10, 10};
    setcolor(9);
    drawpoly(5, pts);
    EXPECT_EQ(screencount(9), 2 * 11 + 2 * 4);
    EXPECT_EQ(headless::pixel(15, 12), 0) << "inside stays";
    drawpoly(0, pts);
    drawpoly(-3, pts);
    drawpoly(5, nullptr);
}

TEST(PlatformDraw, ColourValuesAreTakenModulo16)
{
    fresh();
    putpixel(1, 1, 17);
    putpixel(2, 2, -1);
    EXPECT_EQ(headless::pixel(1, 1), 1);
    EXPECT_EQ(headless::pixel(2, 2), 15);
    putpixel(-1, 0, 5);
    putpixel(640, 0, 5);
    putpixel(0, 480, 5);
    EXPECT_EQ(screencount(5), 0);
    EXPECT_EQ(getpixel(-1, 0), 0);
    EXPECT_EQ(getpixel(0, 480), 0);
}

TEST(PlatformDraw, FloodfillFillsTheBoundedAreaUpToTheLastRowAndColumn)
{
    // The whole screen from the top left corner, around a white box that stays empty inside.
    fresh();
    setcolor(15);
    const int16_t box[] = {100, 100, 200, 100, 200, 150, 100, 150, 100, 100};
    drawpoly(5, box);
    putpixel(150, 120, 7);  // fill colour already inside the box
    setfillstyle(1, 7);
    floodfill(0, 0, 15);
    EXPECT_EQ(headless::pixel(639, 479), 7);
    EXPECT_EQ(headless::pixel(639, 0), 7);
    EXPECT_EQ(headless::pixel(0, 479), 7);
    EXPECT_EQ(headless::pixel(150, 110), 0) << "inside the border is not reached";
    EXPECT_EQ(screencount(7), 640 * 480 - (101 * 51) + 1);

    // Inside the box, where the fill colour is already present: ends, and fills all of it.
    setfillstyle(1, 4);
    floodfill(150, 120, 15);
    EXPECT_EQ(headless::count(101, 101, 199, 149, 4), 99 * 49);

    // Seeds on the border or off the screen do nothing.
    setfillstyle(1, 2);
    floodfill(100, 100, 15);
    floodfill(-1, 5, 15);
    floodfill(5, 480, 15);
    EXPECT_EQ(screencount(2), 0);
}

TEST(PlatformDraw, SectorsFillTheirAnglesCounterClockwise)
{
    const struct {
        int16_t from, to;
        bool upperright, upperleft, lowerleft, lowerright;
    } cases[] = {
        {0, 90, true, false, false, false},   {0, 180, true, true, false, false},
        {90, 270, false, true, true, false},  {0, 360, true, true, true, true},
        {270, 450, true, false, false, true},
    };
    for (const auto &c : cases) {
        fresh();
        setcolor(15);
        setfillstyle(1, 15);
        sector(417, 418, c.from, c.to, 50, 50);
        const bool got[] = {headless::pixel(437, 398) == 15, headless::pixel(397, 398) == 15,
                            headless::pixel(397, 438) == 15, headless::pixel(437, 438) == 15};
        EXPECT_EQ(got[0], c.upperright) << c.from << ".." << c.to;
        EXPECT_EQ(got[1], c.upperleft) << c.from << ".." << c.to;
        EXPECT_EQ(got[2], c.lowerleft) << c.from << ".." << c.to;
        EXPECT_EQ(got[3], c.lowerright) << c.from << ".." << c.to;
        EXPECT_EQ(headless::pixel(417 + 55, 418), 0) << "nothing beyond the radius";
    }
    // A full disc of radius 50 covers about pi * 50^2 pixels.
    fresh();
    setfillstyle(1, 15);
    setcolor(15);
    sector(417, 418, 0, 360, 50, 50);
    EXPECT_NEAR(screencount(15), 3.14159 * 50.5 * 50.5, 200);
    // Outline in the drawing colour, fill in the fill colour.
    fresh();
    setcolor(14);
    setfillstyle(1, 1);
    sector(300, 200, 0, 360, 20, 10);
    EXPECT_EQ(headless::pixel(300, 200), 1);
    EXPECT_EQ(headless::pixel(320, 200), 14);
    EXPECT_EQ(headless::pixel(300, 190), 14);
    // Degenerate and clipped sectors draw without harm.
    sector(300, 200, 0, 0, 50, 50);
    sector(0, 0, 0, 360, 32767, -32768);
    sector(600, 460, -720, 720, 100, 100);
}

// ---- Stored images -----------------------------------------------------------------------

TEST(PlatformImage, StoredImageRoundTrip)
{
    // 11 columns: the planes' second byte is half used.
    std::vector<std::vector<uint8_t>> rows = {
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
        {11, 12, 13, 14, 15, 0, 15, 0, 15, 0, 9},
        {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 8},
    };
    const auto img = storedimage(rows);
    ASSERT_EQ(img.size(), 4u + 3 * 4 * 2 + 2);
    fresh();
    filledrect(0, 0, 639, 479, 6);
    putimage(100, 50, img.data(), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(headless::pixel(100 + x, 50 + y), rows[y][x]) << x << "," << y;
    EXPECT_EQ(headless::pixel(111, 50), 6) << "nothing right of the image";
    EXPECT_EQ(headless::pixel(100, 53), 6) << "nothing below it";
    // Over the edges: the visible part only.
    putimage(635, 478, img.data(), 0);
    EXPECT_EQ(headless::pixel(639, 478), 4);
    EXPECT_EQ(headless::pixel(639, 479), 15);
    putimage(-5, -1, img.data(), 0);
    EXPECT_EQ(headless::pixel(0, 0), 0) << "row 1, column 5";
}

// Every mode combines each pixel of the image with the one under it, at any place, clipped:
// held against the rule pixel by pixel over a busy screen.
TEST(PlatformImage, EveryModeCombinesPixelByPixelWherePlaced)
{
    std::vector<std::vector<uint8_t>> rows(5, std::vector<uint8_t>(21));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 21; ++x) rows[y][x] = uint8_t((x * 7 + y * 3) & 15);
    const auto img = storedimage(rows);
    const struct {
        int x, y;
    } places[] = {{100, 50}, {-5, -1}, {630, 477}, {-20, 2}, {619, 0}, {640, 10}, {3, -5}};
    static uint8_t before[scrheight][scrwidth];
    for (int16_t mode = 0; mode <= 4; ++mode)
        for (const auto &at : places) {
            fresh();
            for (int y = 0; y < scrheight; ++y)
                for (int x = 0; x < scrwidth; ++x)
                    putpixel(int16_t(x), int16_t(y), int16_t((x / 3 + y * 5) & 15));
            std::memcpy(before, framebuffer, sizeof before);
            putimage(int16_t(at.x), int16_t(at.y), img.data(), mode);
            int wrong = 0;
            for (int y = 0; y < scrheight; ++y)
                for (int x = 0; x < scrwidth; ++x) {
                    const int ix = x - at.x, iy = y - at.y;
                    uint8_t want = before[y][x];
                    if (ix >= 0 && ix < 21 && iy >= 0 && iy < 5) {
                        const uint8_t v = rows[iy][ix];
                        want = mode == 1   ? uint8_t(v ^ want)
                               : mode == 2 ? uint8_t(v | want)
                               : mode == 3 ? uint8_t(v & want)
                               : mode == 4 ? uint8_t(~v & 15)
                                           : v;
                    }
                    wrong += framebuffer[y][x] != want;
                }
            EXPECT_EQ(wrong, 0) << "mode " << mode << " at " << at.x << "," << at.y;
        }
}

TEST(PlatformImage, StoredSizesOfTheShapesInUse)
{
    const struct {
        int w, h;
        size_t bytes;
    } sizes[] = {{56, 56, 1574}, {24, 24, 294}, {72, 20, 726}, {80, 13, 526}, {64, 305, 9766}};
    for (const auto &s : sizes)
        EXPECT_EQ(
            storedimage(std::vector<std::vector<uint8_t>>(s.h, std::vector<uint8_t>(s.w))).size(),
            s.bytes)
            << s.w << "x" << s.h;
}

// ---- Mouse driver ------------------------------------------------------------------------

TEST(PlatformMouse, VisibilityCounterNeverRisesAboveZero)
{
    fresh();
    int16_t buttons = 0;
    EXPECT_NE(mousereset(&buttons), 0);
    EXPECT_EQ(headless::pointercounter(), -1) << "reset leaves the pointer hidden";
    mouseshow();
    mouseshow();
    EXPECT_EQ(headless::pointercounter(), 0);
    mousehide();
    EXPECT_EQ(headless::pointercounter(), -1) << "shown twice, hidden once: hidden";
    mousehide();
    mouseshow();
    EXPECT_EQ(headless::pointercounter(), -1) << "hidden twice needs two shows";
}

TEST(PlatformMouse, PointerIsCompositedButNeverDrawnIntoTheFramebuffer)
{
    fresh();
    mousereset(nullptr);
    mousesetpos(100, 100);
    mouseshow();
    EXPECT_EQ(screencount(0), 640 * 480) << "the framebuffer holds the screen alone";
    static uint8_t shown[480][640];
    framewithpointer(&shown[0][0]);
    // The arrow: white inside, black edge, screen left alone outside its masks.
    EXPECT_EQ(shown[101][101], 15);
    EXPECT_EQ(shown[100][100], 0);
    EXPECT_EQ(shown[100][115], 0);

    // AND then XOR on the colour bits: 1/1 inverts, 1/0 leaves, 0/0 black, 0/1 white.
    filledrect(0, 0, 639, 479, 5);
    uint16_t masks[32] = {};
    masks[0] = 0xC000;   // screen mask row 0: columns 0, 1
    masks[16] = 0xA000;  // pointer mask row 0: columns 0, 2
    mouseshape(0, 0, masks);
    framewithpointer(&shown[0][0]);
    EXPECT_EQ(shown[100][100], 5 ^ 15) << "1/1 inverts";
    EXPECT_EQ(shown[100][101], 5) << "1/0 leaves the screen";
    EXPECT_EQ(shown[100][102], 15) << "0/1 white";
    EXPECT_EQ(shown[100][103], 0) << "0/0 black";
    // Hot spot: the shape is placed so that the hot spot sits on the position.
    mouseshape(3, 0, masks);
    framewithpointer(&shown[0][0]);
    EXPECT_EQ(shown[100][97], 5 ^ 15);
    // At the screen's corner the shape is clipped.
    mousesetpos(639, 479);
    framewithpointer(&shown[0][0]);
    mousehide();
    framewithpointer(&shown[0][0]);
    EXPECT_EQ(std::memcmp(shown, framebuffer, sizeof shown), 0) << "hidden: the screen alone";
}

// A window that sends only what changed learns the changed columns of each row from the copy of
// what it shows, and composites the pointer's box on its own: the same pixels as the whole
// picture with the pointer.
TEST(PlatformPresent, TheShownCopyGivesTheChangedColumnsOfEachRow)
{
    fresh();
    static rowchange rows[scrheight];
    markpresentedchanges(rows);
    putpixel(10, 3, 4);
    putpixel(12, 3, 4);
    putpixel(639, 479, 1);
    putpixel(0, 200, 2);
    filledrect(8, 100, 23, 101, 5);
    ASSERT_TRUE(screenchanged());
    markpresentedchanges(rows);
    EXPECT_FALSE(screenchanged()) << "marked as presented";
    const struct {
        int y, first, last;
    } want[] = {{3, 10, 12}, {479, 639, 639}, {200, 0, 0}, {100, 8, 23}, {101, 8, 23}};
    int changed = 0;
    for (int y = 0; y < scrheight; ++y) changed += rows[y].first <= rows[y].last;
    EXPECT_EQ(changed, 5);
    for (const auto &w : want) {
        EXPECT_EQ(rows[w.y].first, w.first) << "row " << w.y;
        EXPECT_EQ(rows[w.y].last, w.last) << "row " << w.y;
    }
    markpresentedchanges(rows);
    for (int y = 0; y < scrheight; ++y) ASSERT_GT(rows[y].first, rows[y].last) << "row " << y;

    // The pointer's box, clipped at every edge, against the whole composited picture.
    filledrect(0, 0, 639, 479, 5);
    for (int i = 0; i < 64; ++i) putpixel(int16_t(i * 10), int16_t(i * 7), int16_t(i));
    mousereset(nullptr);
    mouseshow();
    static uint8_t whole[scrheight][scrwidth];
    for (const auto &[x, y] : {std::pair{300, 200}, {0, 0}, {639, 479}, {632, 5}, {3, 470}}) {
        mousesetpos(int16_t(x), int16_t(y));
        pointerpicture p;
        currentpointerpicture(&p);
        framewithpointer(&whole[0][0]);
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(p.y, y);
        EXPECT_EQ(p.w, std::min(16, scrwidth - x));
        EXPECT_EQ(p.h, std::min(16, scrheight - y));
        for (int r = 0; r < p.h; ++r)
            EXPECT_EQ(std::memcmp(&p.pixels[r * p.w], &whole[y + r][x], size_t(p.w)), 0)
                << x << "," << y << " row " << r;
    }
    mousehide();
    pointerpicture hidden;
    currentpointerpicture(&hidden);
    EXPECT_EQ(hidden.w * hidden.h, 0);
}

TEST(PlatformMouse, EveryButtonChangeIsReadInOrder)
{
    fresh();
    const struct {
        int word;
        int16_t x, y;
    } events[] = {{1, 10, 10}, {0, 10, 10}, {3, 20, 20}, {2, 20, 20}, {0, 30, 30}, {4, 30, 30}};
    for (const auto &e : events) {
        headless::move(e.x, e.y);
        headless::buttons(e.word);
    }
    int16_t b, x, y;
    for (const auto &e : events) {
        do mousestate(&b, &x, &y);
        while (b != e.word && !headless::queueempty());
        EXPECT_EQ(b, e.word);
        EXPECT_EQ(x, e.x);
    }
}

TEST(PlatformMouse, PressAndReleaseBetweenTwoPollsAreBothSeen)
{
    // What a window backend does when both arrive before the program looks again; moves with
    // the same buttons may be merged, button changes never.
    fresh();
    mouseinput(0, 5, 5);
    mouseinput(0, 6, 6);
    mouseinput(1, 7, 7);
    mouseinput(1, 8, 8);
    mouseinput(1, 9, 9);
    mouseinput(0, 9, 9);
    mouseinput(0, 12, 12);
    mouseinput(0, 13, 13);
    const struct {
        int16_t b, x;
    } reads[] = {{0, 6}, {1, 7}, {1, 9}, {0, 9}, {0, 13}, {0, 13}};
    for (const auto &r : reads) {
        int16_t b, x, y;
        mousestate(&b, &x, &y);
        EXPECT_EQ(b, r.b);
        EXPECT_EQ(x, r.x);
    }
    // Left and right together is button word 3, neither a press nor a release.
    headless::press(50, 50);
    headless::buttons(3);
    int16_t b, x, y;
    mousestate(&b, &x, &y);
    mousestate(&b, &x, &y);
    EXPECT_EQ(b, 3);
}

TEST(PlatformMouse, APressOffTheScreenIsNoPress)
{
    // Where a window shows black bars around the picture, a backend reports positions off the
    // screen: a press there must not act on the nearest edge.
    fresh();
    int16_t b, x, y;
    const struct {
        int16_t x, y;
        const char *where;
    } off[] = {{600, -3, "above"}, {600, 480, "below"}, {-1, 200, "left"}, {640, 200, "right"}};
    for (const auto &o : off) {
        mouseinput(1, o.x, o.y);
        mousestate(&b, &x, &y);
        EXPECT_EQ(b, 0) << o.where;
        mouseinput(1, 600, 30);  // held on into the picture: still no press
        mousestate(&b, &x, &y);
        EXPECT_EQ(b, 0) << o.where;
        EXPECT_EQ(y, 30);
        mouseinput(0, 600, 30);
        mousestate(&b, &x, &y);
    }
    // The headless backend's own input takes the same rule.
    headless::press(600, -20);
    headless::release(600, 30);
    mousestate(&b, &x, &y);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(y, 0) << "the pointer itself stays on the screen";
    mousestate(&b, &x, &y);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(headless::queueempty());
    // A press on the screen counts, and its release off the screen releases it; the right
    // button pressed off the screen adds nothing to a left press made on it.
    const struct {
        int16_t word, x, y, read;
    } seq[] = {{1, 600, 30, 1}, {3, 600, -5, 1}, {1, 600, 30, 1}, {0, 600, -5, 0}};
    for (const auto &e : seq) {
        mouseinput(e.word, e.x, e.y);
        mousestate(&b, &x, &y);
        EXPECT_EQ(b, e.read) << e.word << " at " << e.y;
    }
}

TEST(PlatformMouse, RangesConfineThePointer)
{
    fresh();
    mousesetpos(300, 300);
    mousexrange(200, 600);
    mouseyrange(70, 250);
    int16_t b, x, y;
    mousestate(&b, &x, &y);
    EXPECT_EQ(y, 250) << "narrowing the range moves the pointer into it";
    const struct {
        int mx, my;
        int16_t x, y;
    } moves[] = {
        {0, 0, 200, 70}, {639, 479, 600, 250}, {400, 100, 400, 100}, {-100, 5000, 200, 250}};
    for (const auto &m : moves) {
        headless::move(m.mx, m.my);
        mousestate(&b, &x, &y);
        EXPECT_EQ(x, m.x);
        EXPECT_EQ(y, m.y);
    }
    mousexrange(600, 200);   // given the wrong way round
    mouseyrange(-50, 9999);  // beyond the screen
    headless::move(700, 700);
    mousestate(&b, &x, &y);
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 479);
    mousesetpos(-10, 20);
    mousestate(&b, &x, &y);
    EXPECT_EQ(x, 200);
}

// ---- Keyboard ----------------------------------------------------------------------------

TEST(PlatformKeyboard, ExtendedKeysArriveAsZeroThenTheScanCode)
{
    fresh();
    EXPECT_EQ(kbhit(), 0);
    headless::ext(59);
    headless::key('a');
    ASSERT_NE(kbhit(), 0);
    EXPECT_EQ(getch(), 0);
    ASSERT_NE(kbhit(), 0) << "the scan code waits for the next read";
    EXPECT_EQ(getch(), 59);
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(kbhit(), 0);
}

TEST(PlatformKeyboard, KeysAndMouseEventsStayInQueueOrder)
{
    fresh();
    headless::click(10, 10);
    headless::key('x');
    headless::move(30, 30);
    EXPECT_EQ(kbhit(), 0) << "the click comes first";
    int16_t b, x, y;
    mousestate(&b, &x, &y);
    EXPECT_EQ(b, 1);
    mousestate(&b, &x, &y);
    EXPECT_EQ(b, 0);
    mousestate(&b, &x, &y);
    EXPECT_EQ(x, 10) << "a key at the head holds the mouse back";
    EXPECT_NE(kbhit(), 0);
    EXPECT_EQ(getch(), 'x');
    mousestate(&b, &x, &y);
    EXPECT_EQ(x, 30);

    // getch applies the mouse events on its way to the next key.
    headless::press(40, 40);
    headless::move(50, 50);
    headless::key('y');
    EXPECT_EQ(getch(), 'y');
    int px, py;
    headless::pointerpos(&px, &py);
    EXPECT_EQ(px, 50);
}

TEST(PlatformKeyboard, ClicksDuringABlockingReadAreNotKept)
{
    // A dialog waits for a typed name; meanwhile the student clicks START and moves on.
    fresh();
    headless::click(600, 30);
    headless::move(300, 200);
    headless::key('a');
    headless::click(100, 100);  // after the key: for the next screen
    EXPECT_EQ(getch(), 'a');
    int px = 0, py = 0;
    headless::pointerpos(&px, &py);
    EXPECT_EQ(px, 300) << "the pointer followed the mouse";
    int16_t b = -1, x, y;
    mousestate(&b, &x, &y);
    EXPECT_EQ(b, 1) << "the click during the wait is gone, the one after the key is next";
    EXPECT_EQ(x, 100);
    // The same when a backend has put the events in the queues itself (as the window does).
    fresh();
    mouseinput(1, 600, 30);
    mouseinput(0, 600, 30);
    headless::key('b');
    EXPECT_EQ(getch(), 'b');
    mousestate(&b, &x, &y);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(mousequeueempty());
}

TEST(PlatformKeyboard, ABacklogOfKeysIsWorkedOffWithoutWaiting)
{
    // Keys typed while a message was shown, then a click, all taken in by the backend; the loop
    // reads as the main loop does: the mouse while no key waits, one key per pass.
    fresh();
    for (int i = 0; i < 60; ++i) keyinput('x');
    mouseinput(1, 570, 30);
    mouseinput(0, 570, 30);
    const int64_t t0 = headless::nowms();
    int keys = 0;
    int64_t keysdone = -1, clickread = -1;
    while (clickread < 0 && keys <= 60) {
        while (!kbhit()) {
            int16_t b = 0, x, y;
            mousestate(&b, &x, &y);
            if (b == 1) {
                clickread = headless::nowms();
                break;
            }
        }
        if (clickread >= 0) break;
        getch();
        if (++keys == 60) keysdone = headless::nowms();
    }
    EXPECT_EQ(keys, 60);
    ASSERT_GE(clickread, 0);
    // A poll costs the virtual clock a millisecond; a poll that waited would cost a second.
    EXPECT_LE(keysdone - t0, 2 * 60) << "no poll waits while keys wait";
    EXPECT_LE(clickread - keysdone, 16) << "the click is answered within a frame of the keys";
}

TEST(PlatformKeyboard, ABlockingReadWithoutABackendGetsEsc)
{
    fresh();
    closegraph();  // back to the built-in hooks: nobody can type
    EXPECT_EQ(getch(), 27);
}

// ---- Close requests ----------------------------------------------------------------------

TEST(PlatformClose, AloopUnwindsThroughEscsWithThePointerParked)
{
    fresh();
    headless::press(300, 40);
    headless::key('q');
    headless::requestclose();
    headless::key('n');  // meant for the save prompt
    int16_t b, x, y;
    mousestate(&b, &x, &y);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(getch(), 'q');
    mousestate(&b, &x, &y);  // takes the close request
    EXPECT_EQ(closerequests(), 1);
    EXPECT_EQ(b, 0) << "all buttons up while unwinding";
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 470);
    // A quiet poll, Esc, a quiet poll, Esc: each loop's mouse phase runs before every Esc, so
    // a row lit by the real pointer is put out before the Esc could take it.
    const int expect[] = {0, 1, -27, 0, 1, -27, 0, 1};
    for (int e : expect) {
        if (e < 0)
            EXPECT_EQ(getch(), -e);
        else
            EXPECT_EQ(kbhit(), e);
    }
    mousexrange(200, 600);
    mouseyrange(70, 300);
    mousestate(&b, &x, &y);
    EXPECT_EQ(x, 200) << "parked within the ranges";
    EXPECT_EQ(y, 300);

    closeaccepted();
    EXPECT_NE(kbhit(), 0);
    EXPECT_EQ(getch(), 'n') << "input queued after the close reaches the save prompt";
    EXPECT_EQ(kbhit(), 0);
    headless::requestclose();
    kbhit();
    EXPECT_EQ(closerequests(), 2) << "a second close counts again";
    EXPECT_EQ(getch(), 27);
}

TEST(PlatformClose, KeysTypedBeforeACloseAreDropped)
{
    fresh();
    keyinput('y');
    closerequest();
    closeaccepted();
    EXPECT_EQ(kbhit(), 0);
}

// ---- Clock, idling and presents ------------------------------------------------------------

TEST(PlatformClock, VirtualTimeAdvancesPerPollAndBySleep)
{
    headless::reset(5000);
    EXPECT_EQ(sys::time(), 5000);
    const int64_t t0 = headless::nowms();
    int16_t b, x, y;
    mousestate(&b, &x, &y);
    kbhit();
    EXPECT_EQ(headless::nowms() - t0, 2);
    sys::sleep(2);
    EXPECT_EQ(headless::nowms() - t0, 2002);
    EXPECT_EQ(sys::time(), 5002);
}

TEST(PlatformClock, AClickDuringAPauseIsReadOnceThePauseIsOver)
{
    fresh();
    mouseshow();
    headless::onpause([] {
        headless::move(100, 50);
        headless::click(200, 60);
        headless::move(300, 70);
    });
    sys::sleep(4);
    headless::onpause({});
    int16_t x = 0, y = 0;
    currentpointer(&x, &y);
    EXPECT_EQ(x, 100) << "the pointer followed the mouse up to the press";
    struct {
        int16_t b, x, y;
    } reads[] = {{1, 200, 60}, {0, 200, 60}, {0, 300, 70}};
    for (const auto &r : reads) {
        int16_t b = -1;
        mousestate(&b, &x, &y);
        EXPECT_EQ(b, r.b);
        EXPECT_EQ(x, r.x);
        EXPECT_EQ(y, r.y);
    }
}

TEST(PlatformClock, ALoopPollingADryQueueFailsInsteadOfHanging)
{
    fresh();
    headless::key('a');
    getch();
    auto pollforever = [] {
        for (;;) {
            int16_t b, x, y;
            mousestate(&b, &x, &y);
            kbhit();
        }
    };
    EXPECT_THROW(pollforever(), headless::Stalled);
    // A blocking read fails the same way.
    fresh();
    headless::setfailafter(1000);
    EXPECT_THROW(getch(), headless::Stalled);
}

TEST(PlatformClock, TheIdleHookFeedsInputWhenTheQueueRunsDry)
{
    fresh();
    int calls = 0;
    headless::onidle([&] {
        if (++calls == 3) headless::key('z');
    });
    while (!kbhit()) {
    }
    EXPECT_EQ(getch(), 'z');
    EXPECT_EQ(calls, 3);
}

TEST(PlatformPresent, AWindowWouldPresentOnlyWhenThePictureChanged)
{
    fresh();
    auto idle = [](int polls) {
        for (int i = 0; i < polls; ++i) {
            int16_t b, x, y;
            mousestate(&b, &x, &y);
        }
    };
    idle(20);
    const int base = headless::presents();
    idle(20);
    EXPECT_EQ(headless::presents(), base) << "nothing changed";
    filledrect(10, 10, 20, 20, 4);
    idle(20);
    EXPECT_EQ(headless::presents(), base + 1);
    // Wiped and drawn again the same: the picture did not change.
    filledrect(10, 10, 20, 20, 0);
    filledrect(10, 10, 20, 20, 4);
    idle(20);
    EXPECT_EQ(headless::presents(), base + 1);
    // Many changes in quick succession: at most one present per refresh interval.
    const int64_t t0 = headless::nowms();
    for (int i = 0; i < 100; ++i) {
        putpixel(int16_t(100 + i), 100, 9);
        idle(1);
    }
    const int64_t elapsed = headless::nowms() - t0;
    EXPECT_LE(headless::presents() - (base + 1), elapsed / 16 + 1);
    EXPECT_GE(headless::presents() - (base + 1), elapsed / 16 - 1);
    // The pointer counts too, but only when visible.
    idle(20);
    const int before = headless::presents();
    mousesetpos(200, 200);
    idle(20);
    EXPECT_EQ(headless::presents(), before);
    mouseshow();
    idle(20);
    mousehide();
    mouseshow();
    idle(20);
    EXPECT_EQ(headless::presents(), before + 1);
}

TEST(PlatformPresent, AChangeIsPresentedWhenTheProgramWaitsOnceAndWhole)
{
    fresh();
    auto poll = [] {
        int16_t b, x, y;
        mousestate(&b, &x, &y);
    };
    for (int i = 0; i < 20; ++i) poll();
    const int base = headless::presents();
    // Drawing that looks at the mouse between its steps, more often in all than a quiet run
    // is long, and for less than a frame interval (the headless clock: 1 ms a poll).
    for (int16_t step = 0; step < 4; ++step) {
        filledrect(int16_t(step * 20), 0, int16_t(step * 20 + 19), 100, 4);
        for (int i = 0; i < 3; ++i) poll();
    }
    EXPECT_EQ(headless::presents(), base) << "nothing half-drawn while the drawing goes on";
    for (int i = 0; i < 20; ++i) poll();
    EXPECT_EQ(headless::presents(), base + 1) << "the complete picture at the wait";
    // getch's wait and a pause show what was drawn before them at once.
    putpixel(5, 300, 14);
    headless::key('x');
    EXPECT_EQ(getch(), 'x');
    putpixel(6, 300, 14);
    const int before = headless::presents();
    const int64_t t0 = headless::nowms();
    sys::sleep(1);
    EXPECT_EQ(headless::presents(), before + 1);
    EXPECT_EQ(headless::shownpixel(6, 300), 14);
    EXPECT_EQ(headless::nowms() - t0, 1000) << "no frame interval waited for first";
}

// ---- Runtime -----------------------------------------------------------------------------

TEST(PlatformRuntime, RandomNumbersAreDeterministicForASeed)
{
    sys::srand(12345);
    std::vector<int16_t> first;
    for (int i = 0; i < 1000; ++i) first.push_back(sys::rand());
    sys::srand(12345);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(sys::rand(), first[i]);
    int lo = 32767, hi = 0;
    for (int16_t v : first) {
        lo = std::min<int>(lo, v);
        hi = std::max<int>(hi, v);
    }
    EXPECT_GE(lo, 0);
    EXPECT_LE(hi, 32767);
    EXPECT_GT(hi - lo, 30000) << "the whole range is used";
    sys::srand(12346);
    EXPECT_NE(sys::rand(), first[0]);
}

TEST(PlatformRuntime, SignificantDigits)
{
    const struct {
        double v;
        int digits;
        const char *text;
    } cases[] = {
        {66.666666, 4, "66.67"}, {14.28571, 3, "14.3"}, {100, 3, "100"},       {0, 3, "0"},
        {50, 4, "50"},           {100, 2, "100"},       {12345.6, 3, "12300"}, {0.5, 3, "0.5"},
        {-2.25, 2, "-2.2"},      {NAN, 3, "0"},         {3.0, 0, "3"},
    };
    for (const auto &c : cases) {
        char out[32];
        fmtsig(c.v, c.digits, out);
        EXPECT_STREQ(out, c.text) << c.v << " with " << c.digits;
    }
}

TEST(PlatformRuntime, ExecutableFolderEndsWithASlash)
{
    const std::string dir = exedir();
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    EXPECT_EQ(dir.front(), '/');
}

TEST(PlatformShot, FailingScreensGoToTheFailFolderUnderASafeName)
{
    ::setenv("ZENDRILL_FAIL_DIR", ZENDRILL_BINARY_DIR "/failed-screens-check", 1);
    EXPECT_EQ(failshotpath("Suite", "Param/3"),
              ZENDRILL_BINARY_DIR "/failed-screens-check/Suite.Param_3.png");
    fresh();
    filledrect(0, 0, 9, 9, 12);
    EXPECT_TRUE(savescreen(failshotpath("Suite", "shot"), true));
    EXPECT_FALSE(savescreen("/nonexistent-folder/x.png"));
}
