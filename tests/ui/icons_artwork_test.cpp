// What other screens rely on inside the pictures: the thermometer's tube, bulb, title and
// scales that the progress meter draws into and next to, the key pictures' colours, the
// graph selectors' marks, and which way the arrows, gauges and traffic lights show.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ui/draw/icons.h"
#include "ui/draw/picturelist.h"

namespace {

uint8_t at(const uint8_t *image, int x, int y)
{
    return storedpixel(image, int16_t(x), int16_t(y));
}

// Pixels of `colour` in columns x0..x1, rows y0..y1 of a picture.
int colourcount(const uint8_t *image, int colour, int x0 = 0, int y0 = 0, int x1 = -1, int y1 = -1)
{
    if (x1 < 0) x1 = storedwidth(image) - 1;
    if (y1 < 0) y1 = storedheight(image) - 1;
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++) n += at(image, x, y) == colour;
    return n;
}

std::set<int> coloursof(const uint8_t *image)
{
    std::set<int> used;
    for (int y = 0; y < storedheight(image); y++)
        for (int x = 0; x < storedwidth(image); x++) used.insert(at(image, x, y));
    return used;
}

// Rows holding a pixel of `colour` in columns x0..x1.
std::set<int> rowswith(const uint8_t *image, int colour, int x0, int x1)
{
    std::set<int> rows;
    for (int y = 0; y < storedheight(image); y++)
        if (colourcount(image, colour, x0, y, x1, y) > 0) rows.insert(y);
    return rows;
}

// Separate runs of consecutive rows in a set of rows.
int bands(const std::set<int> &rows)
{
    int n = 0, last = -2;
    for (int r : rows) n += r != last + 1, last = r;
    return n;
}

bool near(int row, const std::set<int> &centres, int reach)
{
    for (int c : centres)
        if (row >= c - reach && row <= c + reach) return true;
    return false;
}

}  // namespace

// The progress column is drawn at picture columns 33..36 down to row 265; the glass must hold
// it exactly, and the blackening of a wrong answer must never find anything but the tube there.
TEST(IconsArtwork, thermometer_tube_is_black_exactly_at_the_column)
{
    for (int y = 0; y < 305; y++)
        for (int x = 30; x <= 39; x++) {
            bool interior = x >= 33 && x <= 36 && y >= 64 && y <= 265;
            EXPECT_EQ(at(right2, x, y) == 0, interior) << "column " << x << " row " << y;
        }
    for (int x = 33; x <= 36; x++) EXPECT_EQ(at(right2, x, 266), 12) << "bulb under column " << x;
    // The glass runs on into the bulb: no blue between the tube's walls and the bulb's.
    for (int x : {30, 31, 32, 37, 38, 39})
        EXPECT_EQ(at(right2, x, 266), 14) << "glass at column " << x;
    EXPECT_EQ(colourcount(right2, 12, 0, 0, 63, 265), 0) << "light red above the bulb";
    EXPECT_GT(colourcount(right2, 12, 0, 266, 63, 304), 150) << "a bulb, not a line";
    EXPECT_GT(colourcount(right2, 14), 800) << "yellow glass";
}

TEST(IconsArtwork, thermometer_ground_and_title)
{
    EXPECT_GT(colourcount(right2, 1), 64 * 305 * 3 / 4);
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 304}, {63, 304}})
        EXPECT_EQ(at(right2, x, y), 1);
    std::set<int> title = rowswith(right2, 13, 0, 63);
    ASSERT_FALSE(title.empty());
    EXPECT_LT(*title.rbegin(), 50) << "title below the top 50 rows";
    EXPECT_EQ(bands(title), 3) << "RIGHT, -O-, METER on three lines";
}

// Left of the tube: 00 (the frame writes the 1 in front, just left of the picture), 75, 50 and
// 25 with ticks reaching the glass. Right of it: the small labels 100 .. 5, one every 10 rows.
TEST(IconsArtwork, thermometer_scales)
{
    const std::set<int> big = {65, 115, 165, 215};
    std::set<int> left = rowswith(right2, 0, 0, 29);
    for (int r : left) EXPECT_TRUE(near(r, big, 4)) << "black left of the tube in row " << r;
    for (int r : big) {
        EXPECT_EQ(at(right2, 29, r), 0) << "tick at row " << r << " reaches the glass";
        EXPECT_GT(colourcount(right2, 0, 0, r - 4, 12, r + 4), 20) << "label at row " << r;
    }
    // The top label is two equal digits, the same as the 0 of the 50, starting at the left edge.
    auto cell = [](int row, int x0) {
        std::string s;
        for (int y = row - 4; y <= row + 4; y++)
            for (int x = x0; x < x0 + 6; x++) s += at(right2, x, y) == 0 ? '#' : '.';
        return s;
    };
    EXPECT_EQ(cell(65, 0), cell(165, 6));
    EXPECT_EQ(cell(65, 6), cell(165, 6));
    EXPECT_NE(cell(165, 0), cell(165, 6)) << "the 5 of the 50 differs from its 0";
    EXPECT_GT(colourcount(right2, 0, 0, 61, 1, 69), 0) << "the zeros start at the left edge";

    std::set<int> small;
    for (int k = 0; k < 20; k++) small.insert(65 + 10 * k);
    std::set<int> right = rowswith(right2, 0, 40, 63);
    for (int r : right) EXPECT_TRUE(near(r, small, 2)) << "black right of the tube in row " << r;
    for (int r : small)
        EXPECT_GT(colourcount(right2, 0, 44, r - 2, 63, r + 2), 4) << "label at row " << r;
    EXPECT_GT(colourcount(right2, 0, 44, 63, 63, 67), colourcount(right2, 0, 44, 253, 63, 257))
        << "100 at the top is wider than 5 at the bottom";
}

// Pressed pictures are blue, raised ones light blue, both on grey, and otherwise the same.
TEST(IconsArtwork, key_pictures_pressed_and_raised)
{
    struct pair {
        const char *name;
        const uint8_t *pressed, *raised;
    } keys[] = {{"backspace", bkspace, bkspace2}, {"enter", enter, enter2}};
    for (const pair &k : keys) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(coloursof(k.pressed), (std::set<int>{1, 7}));
        EXPECT_EQ(coloursof(k.raised), (std::set<int>{7, 9}));
        EXPECT_GT(colourcount(k.pressed, 1), 60);
        for (int y = 0; y < storedheight(k.pressed); y++)
            for (int x = 0; x < storedwidth(k.pressed); x++)
                ASSERT_EQ(at(k.pressed, x, y) == 1, at(k.raised, x, y) == 9) << x << "," << y;
    }
}

// buttonac marks the chosen element: a light blue cross on a sunken cyan square. buttonde the
// others: a dark ring on a raised cyan square. Both cover the whole square they replace.
TEST(IconsArtwork, graph_selector_marks)
{
    auto dark = [](int c) { return c == 0 || c == 8; };
    for (int i = 1; i < 23; i++) {
        EXPECT_TRUE(dark(at(buttonac, i, 0)) && dark(at(buttonac, 0, i)))
            << "sunken top left " << i;
        EXPECT_TRUE(at(buttonac, i, 23) == 15 && at(buttonac, 23, i) == 15)
            << "sunken bottom right " << i;
        EXPECT_TRUE(at(buttonde, i, 0) == 15 && at(buttonde, 0, i) == 15)
            << "raised top left " << i;
        EXPECT_TRUE(dark(at(buttonde, i, 23)) && dark(at(buttonde, 23, i)))
            << "raised bottom right " << i;
    }
    for (const uint8_t *mark : {buttonac, buttonde})
        EXPECT_GT(colourcount(mark, 3), 200) << "cyan square";
    for (auto [x, y] : {std::pair{11, 11}, {12, 12}, {7, 7}, {16, 16}, {7, 16}, {16, 7}})
        EXPECT_EQ(at(buttonac, x, y), 9) << "cross at " << x << "," << y;
    EXPECT_EQ(at(buttonac, 12, 4), 3) << "nothing but the cross";
    EXPECT_EQ(at(buttonde, 11, 11), 3) << "a ring, open in the middle";
    for (auto [x, y] : {std::pair{11, 5}, {11, 18}, {5, 11}, {18, 11}})
        EXPECT_TRUE(dark(at(buttonde, x, y))) << "ring at " << x << "," << y;
    EXPECT_EQ(colourcount(buttonde, 9), 0);
}

// The chooser's arrows: light blue triangles, one or two, pointing the way they move.
TEST(IconsArtwork, chooser_arrows_point_their_way)
{
    struct arrow {
        const char *name;
        const uint8_t *image;
        bool up;
        int triangles;
    } arrows[] = {{"buttonup", buttonup, true, 1},
                  {"buttondn", buttondn, false, 1},
                  {"buttondu", buttondu, true, 2},
                  {"buttondd", buttondd, false, 2}};
    for (const arrow &a : arrows) {
        SCOPED_TRACE(a.name);
        std::set<int> rows = rowswith(a.image, 9, 0, 23);
        ASSERT_FALSE(rows.empty());
        int first = *rows.begin(), last = *rows.rbegin();
        int widthfirst = colourcount(a.image, 9, 0, first, 23, first);
        int widthlast = colourcount(a.image, 9, 0, last, 23, last);
        if (a.up)
            EXPECT_LT(widthfirst, widthlast) << "narrow at the top";
        else
            EXPECT_GT(widthfirst, widthlast) << "narrow at the bottom";
        // Each triangle is a band of rows whose light blue widens the same way throughout.
        int turns = 1;
        for (int y = first + 1; y <= last; y++) {
            int prev = colourcount(a.image, 9, 0, y - 1, 23, y - 1),
                now = colourcount(a.image, 9, 0, y, 23, y);
            if (a.up ? now < prev : now > prev) turns++;
        }
        EXPECT_EQ(turns, a.triangles);
    }
}

// The LEVEL gauges: the blue needle at EASY on the left, in the middle, at HARD on the right.
TEST(IconsArtwork, level_gauges_and_traffic_lights)
{
    auto needlex = [](const uint8_t *image) {
        int sum = 0, n = 0;
        for (int y = 0; y < 56; y++)
            for (int x = 0; x < 56; x++)
                if (at(image, x, y) == 1) sum += x, n++;
        return n ? sum / n : -1;
    };
    int easy = needlex(button4a), middle = needlex(button4b), hard = needlex(button4c);
    EXPECT_GT(easy, 0);
    EXPECT_LT(easy, middle - 5);
    EXPECT_NEAR(middle, 28, 2);
    EXPECT_GT(hard, middle + 5);
    // START shows the green lamp lit and the red one dark, STOP the other way round.
    EXPECT_GT(colourcount(button10a, 10), 60);
    EXPECT_EQ(colourcount(button10a, 12), 0);
    EXPECT_GT(colourcount(button10b, 12), 60);
    EXPECT_EQ(colourcount(button10b, 10), 0);
}
