// The control panel: positions, pressed and released icons, the banner, the status display.
#include "ui/panel/panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/schedule/schedule.h"
#include "model/state/state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "storage/settings/settings.h"
#include "support/fixtures.h"
#include "support/screentext.h"
#include "ui/draw/windows.h"

namespace {

class PanelScreen : public ::testing::Test {
   protected:
    // Each test starts from a fresh program, so settings such as persondata.loaded or
    // maindata.diff do not carry over from one test to the next.
    void SetUp() override { freshprogram(); }
};

// The pixels of a rectangle, row by row.
std::vector<uint8_t> grab(int x1, int y1, int x2, int y2)
{
    // Comparing two grabs compares their sizes first and then the pixels in order, so a picture
    // can be matched against a copy at another place if both rectangles have the same shape.
    std::vector<uint8_t> px;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) px.push_back(headless::pixel(x, y));
    return px;
}

}  // namespace

TEST(PanelPositions, ColumnsToPositions)
{
    // The cases sit on both sides of the borders between 64-pixel positions and agree with x / 64
    // + 1: column 63 gives 1, 64 gives 2 and 639 gives 10.
    const struct {
        int16_t x, ctrl;
    } cases[] = {{0, 1},   {63, 1},  {64, 2},  {255, 4},  {256, 5},
                 {447, 7}, {448, 8}, {575, 9}, {576, 10}, {639, 10}};
    for (const auto &c : cases) EXPECT_EQ(getctrl(c.x), c.ctrl) << c.x;
}

TEST_F(PanelScreen, StartScreenLayout)
{
    drawstart();
    EXPECT_TRUE(showstext(319, 3, "Tallowick", 0));
    EXPECT_TRUE(showstext(283, 17, "Zendrill", 15));
    EXPECT_EQ(headless::count(0, 63, 639, 64, 15), 2 * 640);
    // There is no divider at 319 or 383, because the banner takes up positions 5 to 7 as one
    // field, columns 256 to 447.
    for (int col : {63, 127, 191, 255, 446, 447, 511, 575, 639})
        EXPECT_EQ(headless::count(col, 1, col, 61, 15), 61) << "divider " << col;
    EXPECT_EQ(headless::pixel(300, 50), 7);     // the banner's grey
    EXPECT_EQ(headless::pixel(62, 30), 15);     // released frame: right edge white
    EXPECT_EQ(headless::pixel(0, 30), 7);       // released frame: left edge grey
    EXPECT_EQ(headless::pixel(64, 30), 7);      // next icon's left edge grey
    EXPECT_EQ(headless::pixel(400, 300), 0);    // slate
    EXPECT_EQ(headless::pixel(80, 200), 3);     // button panel
    EXPECT_EQ(headless::pixel(80, 420), 4);     // name panel
    EXPECT_EQ(headless::pointercounter(), -1);  // drawn hidden, as it was
}

TEST_F(PanelScreen, PressedThenReleasedRestoresTheIconExactly)
{
    drawstart();
    const auto before = grab(0, 0, 639, 64);
    // Positions 5 to 7 are left out because they belong to the banner and have no icon to press.
    for (int16_t n : {1, 2, 3, 4, 8, 9, 10}) {
        const int x = 64 * (n - 1);
        const auto released = grab(x + 3, 3, x + 58, 58);
        clicko(n, 1, 1);
        EXPECT_EQ(headless::pixel(x + 30, 0), 0) << n << ": pressed top edge black";
        EXPECT_EQ(headless::pixel(x, 30), 0) << n << ": pressed left edge black";
        EXPECT_EQ(headless::pixel(x + 62, 30), 7) << n << ": pressed right edge grey";
        EXPECT_EQ(grab(x + 4, 4, x + 59, 59), released) << n << ": picture one pixel down right";
        // Moving the picture down by one pixel frees row 3, which must turn grey over the 56
        // picture columns and one more.
        EXPECT_EQ(headless::count(x + 3, 3, x + 59, 3, 7), 57) << n;
        clicko(n, 0, 1);
        // The whole strip is compared, not just this icon, so a press or release that touched a
        // neighbour would show up.
        EXPECT_EQ(grab(0, 0, 639, 64), before) << n;
    }
}

TEST_F(PanelScreen, BannerAndPositionsBeyondTheScreenDrawNothing)
{
    drawstart();
    const auto before = grab(0, 0, 639, 479);
    for (int16_t n : {5, 6, 7, 11, 13, 23, 100, 0, -3})
        for (int16_t onoff : {0, 1}) clicko(n, onoff, 1);
    EXPECT_EQ(grab(0, 0, 639, 479), before);
}

TEST_F(PanelScreen, StartStopPictures)
{
    drawstart();
    const auto start = grab(579, 3, 634, 58);
    clicko(10, 0, 2);
    const auto stop = grab(579, 3, 634, 58);
    // Icon 11 is drawn over the picture already there. If no pixel changes, mode 2 had put up that
    // same icon.
    dropicon(11, 579, 3);
    EXPECT_EQ(grab(579, 3, 634, 58), stop);
    clicko(10, 0, 1);
    EXPECT_EQ(grab(579, 3, 634, 58), start);
    // Any other mode keeps whatever is there and draws only the frame.
    setcolor(13);
    // The 56 by 56 picture area is filled with a marker colour, so that any picture drawn over it
    // would be noticed.
    for (int16_t y = 3; y <= 58; y++) line(579, y, 634, y);
    clicko(10, 1, 3);
    // Row 3 and column 579 are left out of the count, which leaves 55 by 55 pixels that must all
    // keep the marker colour.
    EXPECT_EQ(headless::count(580, 4, 634, 58, 13), 55 * 55);
    EXPECT_EQ(headless::pixel(600, 0), 0);
}

TEST_F(PanelScreen, LevelIconFollowsTheFormat)
{
    drawstart();
    // Every step asks for a format different from the one before, so an icon that was not redrawn
    // would fail the comparison.
    for (int16_t diff : {1, 2, 0}) {
        maindata.diff = diff;
        clicko(4, 0, 1);
        const auto shown = grab(195, 3, 250, 58);
        // Formats 0, 1 and 2 use icons 4, 5 and 6. Drawing the expected icon over the shown one
        // must change nothing.
        dropicon(int16_t(diff + 4), 195, 3);
        EXPECT_EQ(grab(195, 3, 250, 58), shown) << diff;
    }
}

TEST_F(PanelScreen, StatusDisplayWithASession)
{
    persondata.loaded = 1;
    maindata.start = 1;
    maindata.end = 12;
    maindata.diff = 2;
    // The columns are written out because they do not follow from the length alone: activities 5
    // and 8 both have 27 characters but start at 300 and 288.
    const struct {
        int16_t activity;
        int col;
        const char *name;
    } cases[] = {
        {1, 316, "German Article Practice"},
        {2, 272, "German to English noun translation"},
        {3, 272, "English to German noun translation"},
        {4, 332, "German noun plurals"},
        {5, 300, "Nominative article practice"},
        {6, 300, "Accusative article practice"},
        {7, 280, "Singular dative article practice"},
        {8, 288, "Plural dative noun practice"},
    };
    for (const auto &c : cases) {
        // Letters are drawn without a background, so the previous name would show through the next
        // one if the slate were not cleared.
        clearslate();
        maindata.activity = c.activity;
        showdata();
        EXPECT_TRUE(showstext(368, 128, "Activity", 14));
        // Reading starts one cell early and ends one cell late. The blanks at both ends prove that
        // the name begins at this column and has nothing attached to it.
        EXPECT_EQ(screentext(c.col - 8, 160, int(std::string(c.name).size()) + 2, 14),
                  " " + std::string(c.name) + " ");
    }
    // Lessons 1 to 12: 26 characters, started at 400 - 4 * 26.
    EXPECT_EQ(screentext(288, 200, 28, 14), " From LESSON 1 to LESSON 12 ");
    EXPECT_EQ(screentext(344, 260, 14, 14), " True / False ");
}

TEST_F(PanelScreen, FormatNames)
{
    persondata.loaded = 1;
    const struct {
        int16_t diff;
        int col;
        const char *name;
    } cases[] = {
        {0, 332, "Fill in the blank"}, {1, 340, "Multiple choice"}, {2, 352, "True / False"}};
    // These names are centred on column 400 at eight pixels a character: 17 characters start at
    // 400 - 4 * 17 = 332.
    for (const auto &c : cases) {
        clearslate();
        maindata.diff = c.diff;
        showdata();
        EXPECT_EQ(screentext(c.col - 8, 260, int(std::string(c.name).size()) + 2, 14),
                  " " + std::string(c.name) + " ");
    }
}

TEST_F(PanelScreen, WordsLineShowsTheModeAndTheWordsDueToday)
{
    persondata.loaded = 1;
    loadtestnouns(2, 4);
    maindata.activity = 4;  // plurals: the plural states count
    maindata.start = maindata.end = 1;
    // Lesson 1 (words 1..4): two plural states long overdue, one fresh, one article state due.
    const int32_t day = today();
    // Word w keeps its plural state at index 3 * w and its article state at 3 * w - 2. Only
    // indices 3 and 9 should count here; 10 is an article state and 18 belongs to a word of lesson
    // 2.
    for (int w : {1, 3}) persondata.memory[3 * w] = {5, 2, day - 30};
    persondata.memory[3 * 2] = {5, 20, day};
    persondata.memory[3 * 4 - 2] = {5, 2, day - 30};
    persondata.memory[3 * 6] = {5, 2, day - 30};  // lesson 2
    const struct {
        int review;
        const char *name;
    } cases[] = {{0, "All words, 2 due today"}, {1, "Words to review, 2 due today"}};
    for (const auto &c : cases) {
        clearslate();
        prefs.review = c.review;
        showdata();
        // The two texts have 22 and 28 characters and so start at 312 and 288. The setting changes
        // the wording but not the number of words due.
        const int col = 400 - 4 * int(std::string(c.name).size());
        EXPECT_EQ(screentext(col - 8, 228, int(std::string(c.name).size()) + 2, 14),
                  " " + std::string(c.name) + " ");
        // Its own row between the lesson line and the format's name.
        EXPECT_EQ(headless::count(161, 216, 639, 227, 14), 0);
        EXPECT_EQ(headless::count(161, 244, 639, 259, 14), 0);
    }
}

TEST_F(PanelScreen, NoSessionLeavesTheSlateEmptyButTheLoudspeakerMark)
{
    drawstart();
    showdata();
    const int mark = headless::count(600, 446, 631, 469, 14);
    EXPECT_GT(mark, 0);
    // The slate is 479 columns by 415 rows. Black pixels and the mark must add up to all of it, so
    // nothing else was drawn in any colour.
    EXPECT_EQ(headless::count(161, 65, 639, 479, 0) + mark, 479 * 415);
}

TEST_F(PanelScreen, OutOfRangeSettingsShowOnlyTheKnownLines)
{
    persondata.loaded = 1;
    // Activity names exist for 1 to 8 and format names for 0 to 2. With values beyond them the
    // heading still appears, while the rows around 160 and 260 stay empty.
    maindata.activity = 9;
    maindata.diff = 10;
    showdata();
    EXPECT_TRUE(showstext(368, 128, "Activity", 14));
    EXPECT_EQ(headless::count(161, 150, 639, 180, 14), 0);
    EXPECT_EQ(headless::count(161, 250, 639, 290, 14), 0);
}
