// The 8x16 and 5x5 letterings: the glyph table, pen advance, transparency and the sharp s.
#include "ui/draw/letter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/fixtures.h"
#include "support/screentext.h"

namespace {

// Every glyph of the table, rows 0..15 as hex bytes.
const std::map<int, std::string> glyphrows = {
    {32, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
    {33, "00 00 18 18 18 18 18 18 18 00 00 18 18 00 00 00"},
    {37, "00 00 C2 C2 04 08 08 10 20 20 40 86 86 00 00 00"},
    {39, "00 00 30 30 10 00 00 00 00 00 00 00 00 00 00 00"},
    {44, "00 00 00 00 00 00 00 00 00 00 00 30 30 10 00 00"},
    {45, "00 00 00 00 00 00 00 00 FE 00 00 00 00 00 00 00"},
    {46, "00 00 00 00 00 00 00 00 00 00 00 30 30 00 00 00"},
    {47, "00 00 02 02 04 08 08 10 20 20 40 80 80 00 00 00"},
    {48, "00 00 38 44 44 82 82 82 82 82 44 44 38 00 00 00"},
    {49, "00 00 10 30 50 10 10 10 10 10 10 10 FE 00 00 00"},
    {50, "00 00 38 44 82 02 04 08 10 20 40 80 FE 00 00 00"},
    {51, "00 00 7C 02 01 01 02 1C 02 01 01 02 7C 00 00 00"},
    {52, "00 00 84 84 84 84 84 FE 04 04 04 04 04 00 00 00"},
    {53, "00 00 FE 80 80 80 80 F8 04 02 02 84 78 00 00 00"},
    {54, "00 00 80 80 80 80 80 B8 C4 82 82 44 38 00 00 00"},
    {55, "00 00 FE 02 02 02 04 04 04 04 08 08 08 00 00 00"},
    {56, "00 00 38 44 82 82 44 38 44 82 82 44 38 00 00 00"},
    {57, "00 00 3A 46 82 82 46 3A 02 02 02 02 02 00 00 00"},
    {58, "00 00 00 00 18 18 00 00 00 18 18 00 00 00 00 00"},
    {61, "00 00 00 00 00 00 FE 00 FE 00 00 00 00 00 00 00"},
    {63, "00 00 38 44 82 02 04 18 18 18 00 18 18 00 00 00"},
    {64, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"},
    {65, "00 00 10 28 28 44 82 82 FE 82 82 82 82 00 00 00"},
    {66, "00 00 F8 84 82 82 84 F8 84 82 82 84 F8 00 00 00"},
    {67, "00 00 3C 42 80 80 80 80 80 80 80 42 3C 00 00 00"},
    {68, "00 00 F8 84 82 82 82 82 82 82 82 84 F8 00 00 00"},
    {69, "00 00 FE 80 80 80 80 F8 80 80 80 80 FE 00 00 00"},
    {70, "00 00 FE 80 80 80 80 F8 80 80 80 80 80 00 00 00"},
    {71, "00 00 3C 42 80 80 80 80 8E 82 82 44 3C 00 00 00"},
    {72, "00 00 82 82 82 82 82 FE 82 82 82 82 82 00 00 00"},
    {73, "00 00 FE 10 10 10 10 10 10 10 10 10 FE 00 00 00"},
    {74, "00 00 04 04 04 04 04 04 04 04 84 44 3C 00 00 00"},
    {75, "00 00 82 84 88 90 A0 C0 A0 90 88 84 82 00 00 00"},
    {76, "00 00 80 80 80 80 80 80 80 80 80 80 FE 00 00 00"},
    {77, "00 00 82 C6 C6 AA 92 92 82 82 82 82 82 00 00 00"},
    {78, "00 00 82 C2 A2 A2 92 92 92 8A 8A 86 82 00 00 00"},
    {79, "00 00 38 44 82 82 82 82 82 82 82 44 38 00 00 00"},
    {80, "00 00 F8 84 82 82 84 F8 80 80 80 80 80 00 00 00"},
    {81, "00 00 38 44 82 82 82 82 82 82 8A 44 3A 00 00 00"},
    {82, "00 00 F8 84 82 82 84 F8 88 84 84 82 82 00 00 00"},
    {83, "00 00 3E 40 80 80 40 38 04 02 02 04 F8 00 00 00"},
    {84, "00 00 FE 10 10 10 10 10 10 10 10 10 10 00 00 00"},
    {85, "00 00 82 82 82 82 82 82 82 82 82 44 38 00 00 00"},
    {86, "00 00 82 82 82 44 44 44 44 28 28 10 10 00 00 00"},
    {87, "00 00 82 82 82 82 82 82 82 92 AA AA C6 00 00 00"},
    {88, "00 00 82 82 44 28 28 10 28 28 44 82 82 00 00 00"},
    {89, "00 00 82 82 44 44 28 28 10 10 10 10 10 00 00 00"},
    {90, "00 00 FE 02 04 08 08 10 20 20 40 80 FE 00 00 00"},
    {96, "00 00 00 00 00 00 18 18 18 00 00 00 00 00 00 00"},
    {97, "00 00 00 00 00 00 3A 46 82 82 82 46 3A 00 00 00"},
    {98, "00 00 80 80 80 80 B8 C4 82 82 82 C4 B8 00 00 00"},
    {99, "00 00 00 00 00 00 3C 42 80 80 80 42 3C 00 00 00"},
    {100, "00 00 02 02 02 02 3A 46 82 82 82 46 3A 00 00 00"},
    {101, "00 00 00 00 00 00 38 44 82 FE 80 42 3C 00 00 00"},
    {102, "00 00 1C 22 40 40 40 F0 40 40 40 40 40 00 00 00"},
    {103, "00 00 00 00 00 00 3A 46 82 82 82 46 3A 82 7C 00"},
    {104, "00 00 80 80 80 80 B0 C8 84 84 84 84 84 00 00 00"},
    {105, "00 00 00 00 00 10 00 10 10 10 10 10 10 00 00 00"},
    {106, "00 00 00 00 00 02 00 02 02 02 02 02 82 44 38 00"},
    {107, "00 00 80 80 80 84 88 90 A0 D0 88 84 84 00 00 00"},
    {108, "00 00 30 10 10 10 10 10 10 10 10 10 10 00 00 00"},
    {109, "00 00 00 00 00 00 00 AC D2 92 92 92 92 00 00 00"},
    {110, "00 00 00 00 00 00 B8 C4 84 84 84 84 84 00 00 00"},
    {111, "00 00 00 00 00 00 38 44 82 82 82 44 38 00 00 00"},
    {112, "00 00 00 00 00 00 B8 C4 82 82 82 C4 B8 80 80 00"},
    {113, "00 00 00 00 00 00 3A 46 82 82 82 46 3A 02 02 00"},
    {114, "00 00 00 00 00 00 BC C2 80 80 80 80 80 00 00 00"},
    {115, "00 00 00 00 00 00 7E 80 80 7C 02 02 FC 00 00 00"},
    {116, "00 00 10 10 10 7C 10 10 10 10 10 12 0C 00 00 00"},
    {117, "00 00 00 00 00 00 00 82 82 82 82 46 3A 00 00 00"},
    {118, "00 00 00 00 00 00 00 82 44 44 28 28 10 00 00 00"},
    {119, "00 00 00 00 00 00 00 82 82 82 54 54 6C 00 00 00"},
    {120, "00 00 00 00 00 00 82 44 28 10 28 44 82 00 00 00"},
    {121, "00 00 00 00 00 00 00 82 82 82 82 46 3A 82 7C 00"},
    {122, "00 00 00 00 00 00 FE 02 04 18 20 40 FE 00 00 00"},
    {124, "00 00 18 18 18 18 18 18 18 18 18 18 18 00 00 00"},
    {129, "00 00 00 00 00 44 00 82 82 82 82 46 3A 00 00 00"},
    {132, "00 00 00 00 44 00 3A 46 82 82 82 46 3A 00 00 00"},
    {142, "44 00 10 28 28 44 82 82 FE 82 82 82 82 00 00 00"},
    {148, "00 00 00 00 44 00 38 44 82 82 82 44 38 00 00 00"},
    {153, "44 00 38 44 82 82 82 82 82 82 82 44 38 00 00 00"},
    {154, "44 00 82 82 82 82 82 82 82 82 82 44 38 00 00 00"},
};

// Each row takes three characters, two hex digits and a space, so row r starts at 3 * r. For 'A',
// row 2 starts at offset 6 and reads "10", giving 16. Row 15 starts at 45 and has no space after
// it, so exactly two characters are taken.
int hexbyte(const std::string &rows, int r)
{
    return std::stoi(rows.substr(3 * r, 2), nullptr, 16);
}

class LetterScreen : public ::testing::Test {
   protected:
    // A fresh program leaves every pixel at colour 0. The tests below count a colour over the
    // whole screen, so anything left from an earlier test would spoil their totals.
    void SetUp() override { freshprogram(); }
};

// Pixels of `colour` anywhere on the screen.
int onscreen(int colour)
{
    return headless::count(0, 0, 639, 479, colour);
}

}  // namespace

TEST(LetterTable, EveryGlyphMatchesItsRows)
{
    for (const auto &[code, rows] : glyphrows) {
        const int16_t *g = glyphof(uint8_t(code));
        // A missing glyph has to end the test here, because the row loop below reads through the
        // pointer.
        ASSERT_NE(g, nullptr) << "code " << code;
        for (int r = 0; r < 16; r++)
            EXPECT_EQ(g[r], hexbyte(rows, r)) << "code " << code << " row " << r;
    }
    // A std::map silently drops a second entry with the same key, so the size shows that no code
    // was listed twice. It must be changed together with the table.
    EXPECT_EQ(glyphrows.size(), 82u);
}

TEST(LetterTable, OnlyTheTableAndSharpSHaveGlyphs)
{
    // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
    // With the 82 table codes and 225 left out, 173 codes remain that must give a null pointer.
    for (int code = 0; code < 256; code++)
        if (!glyphrows.count(code) && code != 225) {
            EXPECT_EQ(glyphof(uint8_t(code)), nullptr) << code;
        }
}

TEST(LetterTable, SharpSStandsLikeALetterWithAnAscender)
{
    const int16_t *sz = glyphof(225);
    ASSERT_NE(sz, nullptr);
    for (int r = 0; r < 16; r++) {
        // Rows are 16-bit values, but a letter cell is eight pixels wide, so only the low byte may
        // carry bits.
        EXPECT_EQ(sz[r] & 0xFF00, 0) << r;
        if (r < 2 || r > 12) {
            EXPECT_EQ(sz[r], 0) << "row " << r << " lies outside rows 2..12";
        }
    }
    // Rows 2 and 12 must both hold pixels, so the letter fills the full height that the capitals
    // use, and not merely stays within it.
    EXPECT_NE(sz[2], 0);
    EXPECT_NE(sz[12], 0);
    // It must differ from every other glyph, or the read-back could not tell it apart.
    for (const auto &entry : glyphrows) {
        const int16_t *g = glyphof(uint8_t(entry.first));
        // One differing row is enough to clear the flag. It stays true only if all 16 rows agree,
        // which would make the two characters look alike on the screen.
        bool same = true;
        for (int r = 0; r < 16; r++) same = same && g[r] == sz[r];
        EXPECT_FALSE(same) << entry.first;
    }
}

TEST_F(LetterScreen, CapitalUmlautSetsExactlyItsRows)
{
    bigstr("\x8E", 0, 0, 15);
    const std::string &rows = glyphrows.at(142);
    for (int r = 0; r < 16; r++)
        for (int k = 0; k < 8; k++) {
            // The highest bit is the leftmost pixel. Row 0 of this glyph is 44 hex, binary 0100
            // 0100, so the pixels at k = 1 and k = 5 belong to the two dots and the other six stay
            // black.
            const bool set = hexbyte(rows, r) & (0x80 >> k);
            EXPECT_EQ(headless::pixel(k, r), set ? 15 : 0) << k << "," << r;
        }
    // Every row value of this glyph is even, so column 7 stays empty and keeps a gap before the
    // next letter. Rows 13 to 15 are empty in the table too.
    EXPECT_EQ(headless::count(7, 0, 7, 15, 15), 0);
    EXPECT_EQ(headless::count(0, 13, 7, 15, 15), 0);
    // If the whole screen holds no more of the colour than the 8x16 cell does, nothing was drawn
    // outside the cell.
    EXPECT_EQ(onscreen(15), headless::count(0, 0, 7, 15, 15));
}

TEST_F(LetterScreen, EmptyStringDrawsNothing)
{
    bigstr("", 100, 100, 15);
    outstr("", 100, 100, 15);
    EXPECT_EQ(onscreen(15), 0);
}

TEST_F(LetterScreen, BackquotesDrawCentredDotsEightApart)
{
    bigstr("`````", 300, 240, 15);
    EXPECT_EQ(screentext(300, 240, 6, 15), "````` ");
    for (int i = 0; i < 5; i++) {
        // The backquote glyph has only rows 6 to 8, each 18 hex, which sets columns 3 and 4. That
        // makes 3 * 2 = 6 pixels a cell, and the pixel checked next is column 3 of row 7.
        EXPECT_EQ(headless::count(300 + 8 * i, 240, 307 + 8 * i, 255, 15), 6) << i;
        EXPECT_EQ(headless::pixel(303 + 8 * i, 247), 15) << i;
    }
    // Five dots of six pixels each account for everything drawn, so there is nothing between or
    // beyond the cells.
    EXPECT_EQ(onscreen(15), 30);
}

TEST_F(LetterScreen, TextIsTransparentAndPenAdvancesOverBlanks)
{
    // The outline of a filled polygon takes the drawing colour and its inside the fill colour.
    // Both are set to 4 so that the ground is one even area, edges included.
    setcolor(4);
    setfillstyle(1, 4);
    const int16_t ground[8] = {0, 0, 200, 0, 200, 40, 0, 40};
    fillpoly(4, ground);
    // A space and a character with no glyph only move the pen.
    bigstr("A (B", 10, 10, 15);
    // The parenthesis has no glyph, so it reads back as a second blank. The pen goes 10, 18, 26,
    // 34, which puts the B at 34.
    EXPECT_TRUE(showstext(10, 10, "A  B", 15));
    EXPECT_EQ(headless::count(18, 10, 33, 25, 15), 0);
    // The corners are inclusive, so the ground is 201 by 41 pixels. Each of them must be either
    // ground or letter; a cell that painted its own background black would make the sum too small.
    EXPECT_EQ(headless::count(0, 0, 200, 40, 4) + onscreen(15), 201 * 41);
}

TEST_F(LetterScreen, SecondColourLiesOnTopOfTheFirst)
{
    bigstr("O", 50, 50, 12);
    bigstr("Q", 50, 50, 10);
    // O and Q share most pixels; the shared ones show the second colour.
    const std::string &o = glyphrows.at('O'), &q = glyphrows.at('Q');
    // Q's rows contain all of O's and add one pixel in row 10 (8A against 82) and one in row 12
    // (3A against 38). Drawn in the same cell, Q must therefore cover O completely.
    for (int r = 0; r < 16; r++)
        for (int k = 0; k < 8; k++) {
            const bool ino = hexbyte(o, r) & (0x80 >> k), inq = hexbyte(q, r) & (0x80 >> k);
            const int want = inq ? 10 : ino ? 12 : 0;
            EXPECT_EQ(headless::pixel(50 + k, 50 + r), want) << k << "," << r;
        }
}

TEST_F(LetterScreen, SharpSReadsBackFromTheScreen)
{
    // The literal is split because a hex escape takes in every hex digit that follows it: written
    // in one piece, the final e would become part of the character code.
    bigstr(
        "Stra\xE1"
        "e",
        200, 100, 15);
    EXPECT_EQ(screentext(200, 100, 6, 15),
              "Stra\xE1"
              "e");
}

TEST_F(LetterScreen, LessonLabelInSmallLetters)
{
    outstr("LESSON 12", 100, 100, 15);
    // Shapes of L, E, S, S, O, N, a blank cell, 1 and 2, six pixels apart.
    const int pixels[9] = {9, 15, 13, 13, 12, 13, 0, 11, 14};
    // A small cell is five pixels wide and the pen moves six, so each count covers x to x + 4 and
    // leaves out the gap column. The 2 is cell 8 and starts at 100 + 6 * 8 = 148.
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(headless::count(100 + 6 * i, 100, 104 + 6 * i, 104, 15), pixels[i])
            << "cell " << i;
    // The 2 starts 48 pixels right of the L: its top row is ####.
    const char *const two[5] = {"ffff0", "0000f", "0fff0", "f0000", "fffff"};
    EXPECT_TRUE(headless::matches(148, 100, two, 5));
    // The nine cell counts add up to 100, so no pixel lies in the gaps or outside the label.
    EXPECT_EQ(onscreen(15), 100);
}

TEST_F(LetterScreen, SmallLettersAndPunctuationLeaveSmallCellsBlank)
{
    outstr("ab.c-z", 20, 20, 15);
    // The first string must leave the screen black, since the next one is drawn at the same place
    // and counted there.
    EXPECT_EQ(onscreen(15), 0);
    outstr("aZ", 20, 20, 15);
    EXPECT_EQ(headless::count(20, 20, 25, 24, 15), 0);
    // The Z is found at 26, so the small a, though it draws nothing, still moved the pen by six
    // pixels.
    EXPECT_EQ(headless::count(26, 20, 30, 24, 15), 13);
}
