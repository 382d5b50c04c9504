// Windows, panels, word boxes, icons by number, the region rectangles and their erasers.
#include "ui/draw/windows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/state/state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/fixtures.h"
#include "support/screentext.h"
#include "ui/draw/icons.h"

namespace {

// Draws windows, panels, word boxes, icons and wiped regions on the headless screen, then reads
// pixels back and compares colours, ring positions and pixel counts. Each test begins with
// freshprogram, whose screen the tests take to be entirely colour 0. Loops that need a clean
// screen for each case call it again. Rectangle bounds are inclusive, so sizes are right - left +
// 1, and tests where black would hide a mistake paint a contrasting background first.
class WindowsScreen : public ::testing::Test {
   protected:
    void SetUp() override { freshprogram(); }
};

// The colours met walking from column x along row y, `n` pixels to the right.
std::string rowcolours(int x, int y, int n)
{
    std::string s;
    // The colour indexes the 16 digits, so it must lie in 0..15; colour 14 reads as 'e'.
    for (int i = 0; i < n; i++) s += "0123456789abcdef"[headless::pixel(x + i, y)];
    return s;
}

void fillscreen(int colour)
{
    // Four x,y corner pairs, clockwise from the top left, reaching the last column and row because
    // wipe includes the edges.
    const int16_t all[8] = {0, 0, 639, 0, 639, 479, 0, 479};
    wipe(all, int16_t(colour));
}

}  // namespace

TEST_F(WindowsScreen, GreyWindowRings)
{
    showwin(100, 100, 200, 180);
    // Outer edge black, white, two rings of fill, dark grey, white, then the fill.
    EXPECT_EQ(rowcolours(100, 140, 8), "0f778f77");
    // The right side mirrors the left: black at 200, white at 199, dark grey at 196, white at 195.
    // The plain fill therefore spans columns 106..194, 89 pixels.
    EXPECT_EQ(rowcolours(193, 140, 8), "77f877f0");
    EXPECT_EQ(rowcolours(99, 140, 1), "0");
    EXPECT_EQ(headless::pixel(100, 100), 0);
    EXPECT_EQ(headless::pixel(200, 180), 0);
    EXPECT_EQ(headless::pixel(104, 104), 8);
    EXPECT_EQ(headless::pixel(105, 175), 15);
    EXPECT_EQ(headless::count(106, 106, 194, 174, 7), 89 * 69);
}

TEST_F(WindowsScreen, BlackPanelShowsOnlyWhiteEdgeAndDarkGreyRing)
{
    // A black panel on the black start screen could not be told from one left undrawn; yellow
    // shows any pixel it misses.
    fillscreen(14);
    showredwin(100, 100, 200, 180, 0);
    EXPECT_EQ(rowcolours(100, 140, 8), "f0008000");
    EXPECT_EQ(headless::count(100, 100, 200, 180, 15), 2 * 101 + 2 * 79);
    // The ring lies 4 pixels in, columns 104..196 and rows 104..176: two rows of 93, plus two
    // sides of 73 less the shared corners, 71.
    EXPECT_EQ(headless::count(100, 100, 200, 180, 8), 2 * 93 + 2 * 71);
    EXPECT_EQ(headless::count(100, 100, 200, 180, 14), 0);
    EXPECT_EQ(headless::pixel(201, 140), 14);
}

TEST_F(WindowsScreen, ColouredPanelRings)
{
    showredwin(10, 10, 60, 60, 4);
    // The inner ring is the fill colour plus 8, here 4 + 8 = 12, 'c'; with fill 0 the same ring is
    // dark grey 8.
    EXPECT_EQ(rowcolours(10, 30, 8), "f044c044");
}

// Corner and mid-edge pixels of a 3x1 box at (100, 100): columns 100..135, rows 100..119.
struct BoxCase {
    int clikd;
    const char *corners;  // top left, top right, bottom right, bottom left
    const char *edges;    // top, right, bottom, left (middle pixels)
};

TEST_F(WindowsScreen, WordBoxStates)
{
    // A box unit is 12 pixels wide and 20 high, so 3x1 covers 36 by 20 pixels.
    const BoxCase cases[] = {
        {0, "f000", "f00f"},  // raised: top and left white, the later black edges win the corners
        {1, "0fff", "0ff0"},  // pressed: the later white edges win the corners
        {2, "7777", "7777"},  // no frame
    };
    for (const auto &c : cases) {
        freshprogram();
        makewordbox("Der", 100, 100, 3, 1, 9, int16_t(c.clikd));
        const int corner[4][2] = {{100, 100}, {135, 100}, {135, 119}, {100, 119}};
        const int edge[4][2] = {{118, 100}, {135, 110}, {118, 119}, {100, 110}};
        std::string gotc, gote;
        for (int i = 0; i < 4; i++) {
            gotc += "0123456789abcdef"[headless::pixel(corner[i][0], corner[i][1])];
            gote += "0123456789abcdef"[headless::pixel(edge[i][0], edge[i][1])];
        }
        EXPECT_EQ(gotc, c.corners) << "clikd " << c.clikd;
        EXPECT_EQ(gote, c.edges) << "clikd " << c.clikd;
        // The text starts 2 units of 2 pixels in: centred when the box is as wide as the text.
        EXPECT_TRUE(showstext(106, 102, "Der", 9)) << "clikd " << c.clikd;
        // Inside the frame, fill and text colours together must account for all 34 * 18 pixels, so
        // a stray frame pixel there would fail.
        EXPECT_EQ(headless::count(101, 101, 134, 118, 7) + headless::count(101, 101, 134, 118, 9),
                  34 * 18);
        EXPECT_EQ(headless::pixel(136, 110), 0);
        EXPECT_EQ(headless::pixel(118, 120), 0);
    }
}

TEST_F(WindowsScreen, EmptyWordBoxIsPlainAndLongTextRunsOn)
{
    makewordbox("", 10, 10, 4, 2, 9, 0);
    EXPECT_EQ(headless::count(11, 11, 56, 48, 7), 46 * 38);
    // Twelve letters of 8 pixels take 96, while the box is 24 wide. The text starts 4 pixels in
    // and runs past the box's last column, 33, without being cut.
    makewordbox("Kindergarten", 10, 100, 2, 1, 1, 1);
    EXPECT_TRUE(showstext(14, 102, "Kindergarten", 1));
}

TEST_F(WindowsScreen, IconNumbersWithoutAPictureDrawNothing)
{
    // 7 is a gap between numbers that do have pictures; 0, 19 and -1 fall outside them.
    for (int16_t n : {0, 7, 19, -1}) {
        dropicon(n, 100, 100);
        EXPECT_EQ(headless::count(0, 0, 639, 479, 0), 640 * 480) << n;
    }
}

TEST_F(WindowsScreen, IconsStayInsideTheirSquare)
{
    const struct {
        int16_t number;
        int size;
    } icons[] = {{1, 56}, {11, 56}, {12, 24}, {18, 24}};
    for (const auto &icon : icons) {
        freshprogram();
        fillscreen(13);
        dropicon(icon.number, 100, 100);
        // Background pixels inside the square are subtracted, since an icon may leave some of them
        // unpainted; what remains must be the whole screen less the square.
        const int outside = headless::count(0, 0, 639, 479, 13) -
                            headless::count(100, 100, 99 + icon.size, 99 + icon.size, 13);
        EXPECT_EQ(outside, 640 * 480 - icon.size * icon.size) << icon.number;
    }
}

struct RegionCase {
    const char *name;
    const int16_t *region;
    int colour;
    int left, top, right, bottom;
};

TEST_F(WindowsScreen, RegionsWipeTheirRectangleEdgesIncluded)
{
    const RegionCase cases[] = {
        {"slate", slate, 0, 161, 65, 639, 479},
        {"leterase1", leterase1, 0, 161, 165, 499, 357},
        {"leterase2", leterase2, 0, 161, 68, 499, 357},
        {"leterase4", leterase4, 0, 298, 240, 490, 256},
        {"leterase5", leterase5, 2, 191, 398, 299, 418},
        {"leterase6", leterase6, 1, 550, 450, 630, 466},
        {"leterase7", leterase7, 2, 191, 442, 299, 466},
    };
    for (const auto &c : cases) {
        freshprogram();
        fillscreen(15);
        wipe(c.region, int16_t(c.colour));
        const int w = c.right - c.left + 1, h = c.bottom - c.top + 1;
        // For leterase4 this is 193 * 17 = 3281 pixels; the next check wants the other 303919
        // still white, which catches a wipe that spills over.
        EXPECT_EQ(headless::count(c.left, c.top, c.right, c.bottom, c.colour), w * h) << c.name;
        EXPECT_EQ(headless::count(0, 0, 639, 479, 15), 640 * 480 - w * h) << c.name;
    }
}

TEST_F(WindowsScreen, ClearSlateLeavesThePanelsAlone)
{
    fillscreen(15);
    clearslate();
    // One column left of the slate and, next, one row above it: the nearest pixels that must
    // survive.
    EXPECT_EQ(headless::pixel(160, 300), 15);
    EXPECT_EQ(headless::pixel(300, 64), 15);
    EXPECT_EQ(headless::pixel(161, 65), 0);
    EXPECT_EQ(headless::pixel(639, 479), 0);
}

TEST_F(WindowsScreen, ButtonAndNamePanels)
{
    clearbutton();
    clearname();
    EXPECT_EQ(rowcolours(0, 200, 6), "f033b0");
    EXPECT_EQ(rowcolours(0, 420, 6), "f044c0");
    // Rows 370 and 371 are the touching white edges of the upper and lower panels.
    EXPECT_EQ(headless::pixel(80, 370), 15);
    EXPECT_EQ(headless::pixel(80, 371), 15);
    // No session: the red panel stays empty inside its rings.
    EXPECT_EQ(headless::count(6, 377, 154, 472, 4), 149 * 96);
}

TEST_F(WindowsScreen, NamesAreCentredOnColumn82)
{
    // The session fields must be filled before clearname, which draws the names from them.
    persondata.loaded = 3;
    std::strcpy(persondata.fname, "Maximilian");
    std::strcpy(persondata.lname, "Bauer");
    std::strcpy(persondata.clas, "7b");
    clearname();
    // Ten letters of 8 pixels are 80 wide, so the start is 82 - 40 = 42; five letters give 62 and
    // two give 74.
    EXPECT_TRUE(showstext(42, 385, "Maximilian", 15));
    EXPECT_TRUE(showstext(62, 415, "Bauer", 15));
    EXPECT_TRUE(showstext(74, 451, "7b", 15));
    EXPECT_EQ(headless::count(6, 377, 41, 472, 15), 0);
}
