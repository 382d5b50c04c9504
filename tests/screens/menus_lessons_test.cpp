// The lesson menu (starting and ending lists) and the difficulty menu: choices by pointer and
// by function key, dimmed lessons, the end-below-start rule, the list edges, and the LEVEL
// icon that follows the pointer.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "menus_checks.h"
#include "model/state/state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "screens/menus/menus.h"
#include "storage/settings/settings.h"
#include "support/fixtures.h"
#include "support/screentext.h"
#include "support/sessions_fixture.h"
#include "ui/panel/panel.h"

namespace {

// The middle of lesson i's band in the starting and in the ending list.
constexpr int starty(int i)
{
    // A band is 11 rows high, from 11 i + 96 to 11 i + 106, and this is its sixth row. Lesson 1
    // gives 112 in the band 107 to 117, lesson 30 gives 431 in the band 426 to 436.
    return 11 * i + 101;
}
constexpr int endy(int i)
{
    // The same bands lie 40 rows lower here: lesson 1 gives 152 in the band 147 to 157.
    return 11 * i + 141;
}
// The starting list answers in columns 134 to 203 and the ending list in 200 to 267, so each of
// these two columns belongs to one list only.
constexpr int startx = 160, endx = 230;

// Outside both lists and the difficulty menu.
void clickaway()
{
    // A full click here ends the open list without a choice, so it also serves as filler for a
    // list that a case does not care about.
    headless::click(500, 300);
}

// Pixels of `colour` in the label of lesson i of the starting list (5 rows from 11 i + 97).
int startlabel(int i, int colour)
{
    // Both corners belong to the counted area, which makes it 60 columns by 5 rows; lesson 5 is
    // counted in rows 152 to 156. The colour tells the state of the label: 0 for a loaded lesson,
    // 8 for a dimmed one, 5 for a lit one.
    return headless::count(141, 11 * i + 97, 200, 11 * i + 101, colour);
}
int endlabel(int i, int colour)
{
    // Columns 205 to 264 lie to the right of the starting list's last column, 203, so its pixels
    // cannot enter this count.
    return headless::count(205, 11 * i + 137, 264, 11 * i + 141, colour);
}

class LessonMenus : public ::testing::Test {
   protected:
    void SetUp() override
    {
        freshprogram();
        drawstart();
        // The pointer is shown before any menu runs because runmenu checks at the end that its
        // counter stands at 0.
        mouseshow();
    }
};

}  // namespace

// One call of doctrl3 runs both lists, so each case has input for two. The first list must stop
// reading at its own release or key, or it would swallow what is meant for the second. An end
// below the start is raised to it, even when the end was not touched: start 9 with an old end of 4
// gives 9 to 9.
TEST_F(LessonMenus, RangeChoices)
{
    // Function keys reach the lessons in three runs of extended codes: 59 to 68 for lessons 1 to
    // 10, 84 to 93 with Shift for 11 to 20, 94 to 103 with Ctrl for 21 to 30. So 61 is lesson 3,
    // 85 is lesson 12 and 103 is lesson 30.
    const struct {
        const char *what;
        int16_t lessons, start, end;  // lessons loaded, range on entry
        // Both scripts run before the menu opens and can only queue input; they have no view of
        // the lists on the screen.
        script first, second;         // input for the starting list, then the ending list
        int16_t newstart, newend;
    } cases[] = {
        {"4 to 9", 12, 1, 1, [] { headless::click(startx, starty(4)); },
         [] { headless::click(endx, endy(9)); }, 4, 9},
        {"start 7, end 3 gives 7 to 7", 12, 1, 1, [] { headless::click(startx, starty(7)); },
         [] { headless::click(endx, endy(3)); }, 7, 7},
        {"outside both keeps the range", 12, 2, 5, clickaway, clickaway, 2, 5},
        {"outside the ending list still raises it", 12, 2, 4,
         [] { headless::click(startx, starty(9)); }, clickaway, 9, 9},
        {"a dimmed start is no choice", 12, 2, 5, [] { headless::click(startx, starty(15)); },
         [] { headless::click(endx, endy(10)); }, 2, 10},
        {"a dimmed end is no choice", 12, 2, 5, [] { headless::click(startx, starty(3)); },
         [] { headless::click(endx, endy(20)); }, 3, 5},
        {"drag in the starting list", 12, 1, 8,
         [] {
             // The lesson under the release counts, not the pressed one or one passed on the way.
             // The old end of 8 is not below 6, so it stays.
             headless::press(startx, starty(3));
             headless::move(startx, starty(5));
             headless::release(startx, starty(6));
         },
         clickaway, 6, 8},
        {"Esc on a lesson chooses it", 12, 1, 8,
         [] {
             headless::move(startx, starty(5));
             headless::key(27);
         },
         [] {
             headless::move(endx, endy(11));
             headless::key(27);
         },
         5, 11},
        {"Esc off the lists keeps the range", 12, 2, 6,
         [] {
             // The pointer rests here for the ending list too, which is why the second script
             // needs nothing but Esc.
             headless::move(500, 300);
             headless::key(27);
         },
         [] { headless::key(27); }, 2, 6},
        {"right button does not end a list", 12, 1, 8,
         [] {
             // If the right button counted, the list would end on lesson 2 and the click on lesson
             // 4 would go to the ending list.
             headless::move(startx, starty(2));
             headless::buttons(2);
             headless::buttons(0);
             headless::click(startx, starty(4));
         },
         clickaway, 4, 8},
        {"F3 and F8", 12, 1, 1, [] { headless::ext(61); }, [] { headless::ext(66); }, 3, 8},
        {"a key wins over the lesson under the pointer", 12, 1, 1,
         [] {
             // The pointer lights lesson 9 first, then code 60 chooses lesson 2 all the same.
             headless::move(startx, starty(9));
             headless::ext(60);
         },
         [] { headless::ext(62); }, 2, 4},
        {"Shift+F2 is lesson 12", 12, 1, 1, [] { headless::ext(85); }, clickaway, 12, 12},
        {"Shift+F2 when lesson 12 is not loaded", 11, 3, 5, [] { headless::ext(85); }, clickaway, 3,
         5},
        {"Ctrl+F10 is lesson 30", 30, 1, 1, [] { headless::ext(103); }, clickaway, 30, 30},
        {"Ctrl+F10 in the ending list", 30, 1, 1, clickaway, [] { headless::ext(103); }, 1, 30},
        {"a cursor key keeps the old lessons", 12, 2, 6, [] { headless::ext(72); },
         [] { headless::ext(81); }, 2, 6},
        {"a function key for a dimmed lesson", 3, 2, 3, [] { headless::ext(64); },
         [] { headless::ext(88); }, 2, 3},
        // The edges of the hit areas, with all 30 lessons loaded.
        {"lesson 1 at row 107", 30, 5, 5, [] { headless::click(startx, 107); }, clickaway, 1, 5},
        {"lesson 30 at row 436", 30, 5, 5, [] { headless::click(startx, 436); }, clickaway, 30, 30},
        {"bottom pixel row of the starting window", 30, 5, 9, [] { headless::click(startx, 437); },
         clickaway, 5, 9},
        {"above the first lesson", 30, 5, 9, [] { headless::click(startx, 106); }, clickaway, 5, 9},
        {"column 134", 30, 5, 9, [] { headless::click(134, starty(2)); }, clickaway, 2, 9},
        {"column 203", 30, 5, 9, [] { headless::click(203, starty(8)); }, clickaway, 8, 9},
        {"column 133", 30, 5, 9, [] { headless::click(133, starty(2)); }, clickaway, 5, 9},
        {"column 204", 30, 5, 9, [] { headless::click(204, starty(8)); }, clickaway, 5, 9},
        {"lesson 1 at row 147", 30, 1, 5, clickaway, [] { headless::click(endx, 147); }, 1, 1},
        {"lesson 30 at row 476", 30, 1, 5, clickaway, [] { headless::click(endx, 476); }, 1, 30},
        {"bottom pixel row of the ending window", 30, 1, 5, clickaway,
         [] { headless::click(endx, 477); }, 1, 5},
        {"column 200", 30, 1, 5, clickaway, [] { headless::click(200, endy(7)); }, 1, 7},
        {"column 267", 30, 1, 5, clickaway, [] { headless::click(267, endy(8)); }, 1, 8},
        {"column 199", 30, 1, 5, clickaway, [] { headless::click(199, endy(7)); }, 1, 5},
        {"column 268", 30, 1, 5, clickaway, [] { headless::click(268, endy(8)); }, 1, 5},
    };
    // The cases share one program and one pointer position, so a case whose result depends on the
    // pointer has to move it first.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        loadtestnouns(c.lessons, 1);
        // The entry range is written for each case because the menu leaves its result in these
        // same two fields.
        maindata.start = c.start;
        maindata.end = c.end;
        // The order of these calls is the order in the input queue: starting list first, ending
        // list second.
        c.first();
        c.second();
        // Without steps, the first poll that finds the queue empty fails the case. The queued
        // input alone must therefore end both lists.
        runmenu(doctrl3);
        EXPECT_EQ(maindata.start, c.newstart);
        EXPECT_EQ(maindata.end, c.newend);
    }
}

// Each step sees the screen as the input queued by the step before has left it, so a step checks
// first and then queues the next move. The colours looked for are 0 for a loaded lesson, 8 for a
// dimmed one and 5 for the lit one.
TEST_F(LessonMenus, DimmedLessonsAreNeverLit)
{
    loadtestnouns(12, 2);
    runmenu(doctrl3, {
                         [] {
                             EXPECT_TRUE(showstext(136, 72, "Starting", 9));
                             EXPECT_TRUE(showstext(144, 88, "Lesson", 9));
                             for (int i = 1; i <= 30; i++) {
                                 const bool loaded = i <= 12;
                                 // Each label is tested both ways: the expected colour must be
                                 // present and the other absent. Lesson 12 needs black and no
                                 // colour 8, lesson 13 the reverse.
                                 EXPECT_GT(startlabel(i, loaded ? 0 : 8), 0) << "lesson " << i;
                                 EXPECT_EQ(startlabel(i, loaded ? 8 : 0), 0) << "lesson " << i;
                             }
                             headless::move(startx, starty(5));
                         },
                         [] {
                             // Lighting recolours the whole label, so no black pixel may be left
                             // in it.
                             EXPECT_GT(startlabel(5, 5), 0) << "lesson 5 lit";
                             EXPECT_EQ(startlabel(5, 0), 0);
                             headless::move(startx, starty(15));
                         },
                         [] {
                             // The area is the full hit area of the starting list. Moving from
                             // lesson 5 to the dimmed lesson 15 must put the old light out and set
                             // no new one.
                             EXPECT_EQ(headless::count(134, 107, 203, 436, 5), 0) << "nothing lit";
                             EXPECT_GT(startlabel(5, 0), 0);
                             EXPECT_GT(startlabel(15, 8), 0) << "lesson 15 stays dimmed";
                             // A click on a dimmed lesson still ends the list; it just leaves the
                             // start at its old value, 1.
                             headless::click(startx, starty(15));
                         },
                         [] {
                             // The ending list overlaps the starting one, which stays beside it.
                             EXPECT_TRUE(showstext(208, 112, "Ending", 9));
                             EXPECT_TRUE(showstext(136, 72, "Starting", 9));
                             EXPECT_GT(endlabel(12, 0), 0);
                             EXPECT_GT(endlabel(13, 8), 0);
                             headless::move(endx, endy(13));
                         },
                         [] {
                             EXPECT_EQ(headless::count(200, 147, 267, 476, 5), 0) << "nothing lit";
                             // The pointer rests on dimmed lesson 13, so the light on lesson 4
                             // checked at the end can come only from the key.
                             headless::ext(62);  // F4 chooses lesson 4 and lights it
                         },
                     });
    EXPECT_EQ(maindata.start, 1);
    EXPECT_EQ(maindata.end, 4);
    // The list stays on the screen after the menu has returned, so its last light can still be
    // counted here.
    EXPECT_GT(endlabel(4, 5), 0);
}

namespace {

// The LEVEL icon (control-panel position 4) as clicko draws it for each question format.
std::vector<uint8_t> levelicon()
{
    // The icons are 64 pixels wide, so position 4 begins at column 3 * 64 = 192. The copy holds 64
    // * 64 = 4096 pixels, row by row, and two copies can be compared directly.
    std::vector<uint8_t> px;
    for (int y = 0; y < 64; y++)
        for (int x = 192; x < 256; x++) px.push_back(headless::pixel(x, y));
    return px;
}
std::vector<uint8_t> levelfor(int16_t diff)
{
    // The icon is drawn from maindata.diff, so the field is changed for the drawing and put back.
    // The second clicko repaints the icon for the restored value; without it the screen would keep
    // showing the borrowed format.
    const int16_t keep = maindata.diff;
    maindata.diff = diff;
    clicko(4, 0, 1);
    auto px = levelicon();
    maindata.diff = keep;
    clicko(4, 0, 1);
    return px;
}

// Middle of row k of the difficulty menu.
constexpr int formaty(int k)
{
    // The rows are 19 pixels apart from y = 73, which gives 81, 100 and 119 for rows 1 to 3.
    return 73 + 19 * (k - 1) + 8;
}

}  // namespace

// The rows run against the stored value: row k stores 3 - k, so True / False is 2, Multiple choice
// 1 and Fill in the blank 0. The first row also answers two pixel rows above its text, from 71;
// the last one ends at 73 + 19 * 3 - 1 = 129.
TEST_F(LessonMenus, DifficultyChoice)
{
    const struct {
        const char *what;
        int16_t entry;
        script input;
        int16_t diff;
    } cases[] = {
        {"click on True / False", 1, [] { headless::click(250, formaty(1)); }, 2},
        {"click on Multiple choice", 0, [] { headless::click(250, formaty(2)); }, 1},
        {"click on Fill in the blank", 1, [] { headless::click(250, formaty(3)); }, 0},
        {"row 71 is True / False", 1, [] { headless::click(250, 71); }, 2},
        {"row 70 is above the rows", 1, [] { headless::click(250, 70); }, 1},
        {"row 129 is the last of Fill in the blank", 1, [] { headless::click(250, 129); }, 0},
        {"row 130 is below the rows", 1, [] { headless::click(250, 130); }, 1},
        {"column 198", 1, [] { headless::click(198, formaty(3)); }, 0},
        {"column 339", 1, [] { headless::click(339, formaty(1)); }, 2},
        {"column 197", 1, [] { headless::click(197, formaty(3)); }, 1},
        {"column 340", 1, [] { headless::click(340, formaty(1)); }, 1},
        {"release off the rows keeps the old format", 1,
         [] {
             // The press lights row 3, whose value is 0, but the release on no row brings back the
             // 1 found on entry.
             headless::press(250, formaty(3));
             headless::release(250, 300);
         },
         1},
        {"F1", 0, [] { headless::ext(59); }, 2},
        {"F2", 0, [] { headless::ext(60); }, 1},
        {"F3 is Fill in the blank", 2, [] { headless::ext(61); }, 0},
        {"F3 wins over the lit row", 2,
         [] {
             // Row 1 is lit and stands for 2 when F3 arrives; the key's row decides, and the
             // result is 0.
             headless::move(250, formaty(1));
             headless::ext(61);
         },
         0},
        {"F4 closes with the old format", 2,
         [] {
             // The menu has three rows, so F4 names none of them. It closes the menu without
             // taking the lit row 3, unlike Esc, which would take it.
             headless::move(250, formaty(3));
             headless::ext(62);
         },
         2},
        {"a cursor key closes with the old format", 0, [] { headless::ext(80); }, 0},
        {"Esc on True / False chooses it", 0,
         [] {
             headless::move(250, formaty(1));
             headless::key(27);
         },
         2},
        {"Esc off the rows keeps the old format", 0,
         [] {
             headless::move(250, formaty(1));
             headless::move(500, 300);
             headless::key(27);
         },
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The window of the case before stays on the screen until something repaints it.
        drawstart();
        maindata.diff = c.entry;
        c.input();
        runmenu(doctrl4);
        EXPECT_EQ(maindata.diff, c.diff);
        EXPECT_EQ(levelicon(), levelfor(c.diff)) << "the icon shows the format that stands";
    }
}

// The menu writes maindata.diff while the pointer moves, before anything is chosen. It must
// therefore remember the value found on entry and restore it, with its icon, once the pointer is
// on no row.
TEST_F(LessonMenus, LevelIconFollowsThePointer)
{
    maindata.diff = 1;
    // The three pictures are taken before the menu opens; each levelfor call leaves the value 1
    // and its icon behind.
    const std::vector<uint8_t> hard = levelfor(0), middle = levelfor(1), easy = levelfor(2);
    // If two formats had the same picture, the comparisons below could not tell whether the icon
    // had changed.
    ASSERT_NE(hard, middle);
    ASSERT_NE(easy, middle);
    runmenu(doctrl4, {
                         [] { headless::move(250, formaty(3)); },
                         [&] {
                             // The pointer has only moved here, no button was pressed, and the
                             // value has already gone from 1 to 0.
                             EXPECT_EQ(maindata.diff, 0);
                             EXPECT_EQ(levelicon(), hard) << "needle at HARD";
                             EXPECT_TRUE(showstext(202, 111, "Fill in the blank", 5));
                             // The button stays down through the next moves, so the following
                             // steps check that the light and the icon follow a drag as well.
                             headless::press(250, formaty(3));
                             headless::move(250, formaty(1));
                         },
                         [&] {
                             EXPECT_EQ(levelicon(), easy) << "needle at EASY";
                             EXPECT_TRUE(showstext(202, 111, "Fill in the blank", 0));
                             EXPECT_TRUE(showstext(202, 73, "True / False", 5));
                             headless::move(250, 300);
                         },
                         [&] {
                             EXPECT_EQ(maindata.diff, 1) << "the format found on entry";
                             EXPECT_EQ(levelicon(), middle);
                             EXPECT_TRUE(showstext(202, 73, "True / False", 0));
                             // The release ends the menu with no row lit, and the restored 1
                             // stands.
                             headless::release(250, 300);
                         },
                     });
    EXPECT_EQ(maindata.diff, 1);
}

TEST_F(LessonMenus, ClosingTheWindowUnwindsEveryMenu)
{
    // A close request feeds Esc: with the pointer on no row every menu ends without a choice,
    // the lesson menu through both of its lists.
    const struct {
        const char *name;
        std::function<void()> menu;
    } menus[] = {
        {"system", [] { EXPECT_EQ(doctrl1(), 0); }},
        {"activity", doctrl2},
        {"lesson", doctrl3},
        {"difficulty", doctrl4},
    };
    for (const auto &m : menus) {
        SCOPED_TRACE(m.name);
        freshprogram();
        loadtestnouns(30, 1);
        // These values differ from what the menus would write by mistake in an obvious way: the
        // range 4 to 6 is neither the first lesson nor the last, and all 30 lessons can be chosen.
        maindata.activity = 3;
        maindata.start = 4;
        maindata.end = 6;
        maindata.diff = 0;
        mouseshow();
        headless::move(500, 300);
        // The request is made before the menu opens and no steps follow. This one request must end
        // the menu, or both lists of the lesson menu, before a poll finds nothing left to read.
        headless::requestclose();
        runmenu(m.menu);
        EXPECT_EQ(maindata.activity, 3);
        EXPECT_EQ(maindata.start, 4);
        EXPECT_EQ(maindata.end, 6);
        EXPECT_EQ(maindata.diff, 0);
    }
}

// ---- The WORDS row at the foot of the starting list ----

namespace {

// The menu works in a folder of its own: switching the row writes the preferences file.
class WordsRow : public SessionsFolder {
   protected:
    void SetUp() override
    {
        // The base set-up comes first so that the folder is in place before the program draws or
        // loads anything.
        SessionsFolder::SetUp();
        drawstart();
        mouseshow();
        loadtestnouns(12, 2);
    }
};

// Row 470 lies below the starting list's last lesson row, 436, but inside the ending list's rows,
// which reach 476. Column 160 is clear of the ending list, which begins at 200.
constexpr int wordsx = 160, wordsy = 470;

// Pixels of `colour` in the row's value (5 rows from 468, columns 136..190).
int wordsvalue(int colour)
{
    return headless::count(136, 468, 190, 472, colour);
}

std::string savedfile()
{
    // A file that cannot be opened gives an empty string. The text is used only in a failure
    // message.
    std::ifstream f(prefsfile);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

// The value is counted in black first and in magenta after the pointer has moved onto it. Equal
// counts mean that only the colour of the lettering changed. Esc on the row ends the starting list
// without switching the mode, and a second Esc ends the ending list.
TEST_F(WordsRow, ShownUnderTheStartingListWithTheMode)
{
    for (int review : {0, 1}) {
        prefs.review = review;
        int all = 0, lit = 0;
        runmenu(doctrl3, {[&] {
                              EXPECT_TRUE(showstext(136, 447, "Words", 9));
                              all = wordsvalue(0);
                              headless::move(wordsx, wordsy);
                          },
                          [&] {
                              lit = wordsvalue(5);
                              headless::key(27);
                          },
                          [] { headless::key(27); }});
        // "ALL" and "TO REVIEW" in the small lettering; lit in magenta under the pointer.
        EXPECT_EQ(all, review ? 100 : 30) << review;
        EXPECT_EQ(lit, all) << review;
        EXPECT_FALSE(std::filesystem::exists(prefsfile)) << "nothing changed, nothing written";
    }
}

// A switch of the mode must leave the open list open, so each case goes on with the input that
// ends both lists. With R, F4, r, r, F8 the mode runs 1, then 0, then 1, while the lists take
// lessons 4 and 8.
TEST_F(WordsRow, ClickOrKeySwitchesAndTheListsGoOn)
{
    const struct {
        const char *what;
        std::vector<script> steps;
        int review;
        int16_t start, end;
    } cases[] = {
        {"a click, then lessons 3 to 5",
         {[] { headless::click(wordsx, wordsy); }, [] { headless::click(startx, starty(3)); },
          [] { headless::click(endx, endy(5)); }},
         1,
         3,
         5},
        {"two clicks switch back",
         {[] { headless::click(wordsx, wordsy); }, [] { headless::click(wordsx, wordsy); },
          clickaway, clickaway},
         0,
         1,
         1},
        {"R in the starting list, r in the ending list",
         {[] { headless::key('R'); }, [] { headless::ext(62); }, [] { headless::key('r'); },
          [] { headless::key('r'); }, [] { headless::ext(66); }},
         1,
         4,
         8},
        {"the uncovered part answers while the ending list is open",
         {clickaway, [] { headless::click(185, wordsy); }, clickaway},
         1,
         1,
         1},
        {"the covered part belongs to the ending list",
         {clickaway, [] { headless::click(200, wordsy); }},
         0,
         1,
         1},
        {"pressed on the row, released on a lesson: the row switches",
         {[] {
              // The place of the press decides here: the release on lesson 2 switches the row and
              // chooses nothing. The next click is what sets the start to 2, and the untouched end
              // of 1 is raised to 2.
              headless::press(wordsx, wordsy);
              headless::release(startx, starty(2));
          },
          [] { headless::click(startx, starty(2)); }, clickaway},
         1,
         2,
         2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        freshprogram();
        drawstart();
        mouseshow();
        loadtestnouns(12, 2);
        // The file is removed so that a mode read back below cannot come from an earlier case.
        std::filesystem::remove(prefsfile);
        runmenu(doctrl3, c.steps);
        EXPECT_EQ(prefs.review, c.review);
        EXPECT_EQ(maindata.start, c.start);
        EXPECT_EQ(maindata.end, c.end);
        EXPECT_EQ(wordsvalue(0), c.review ? 100 : 30) << "the row shows the mode";
        // The mode in memory is wiped before loading, so a mode of 1 can come back only from the
        // file.
        prefs = preferences{};
        loadprefs();
        EXPECT_EQ(prefs.review, c.review) << "kept in the preferences file: " << savedfile();
    }
}

// The HELP icon with a lesson list open shows the lesson menu's page (the function keys and
// the WORDS row), then the lists again, still open; F9 there stays lesson 9.
TEST_F(LessonMenus, HelpIconShowsTheMenusHelpAndTheListsGoOn)
{
    constexpr int helpx = 544, helpy = 30;   // the HELP icon
    constexpr int exitx = 490, exity = 442;  // the page's Exit Help box
    const auto keysline = "     Inside the lesson lists the function keys";
    const auto wordsline = "     Under the starting lesson, WORDS sets which";
    for (bool inending : {false, true}) {
        // With the ending list the start stays 2 and F9 makes the end 9. With the starting list F9
        // makes the start 9, and the old end of 4 is raised to 9.
        SCOPED_TRACE(inending ? "ending list" : "starting list");
        freshprogram();
        drawstart();
        mouseshow();
        loadtestnouns(12, 1);
        persondata.loaded = 1;
        maindata.activity = 1;
        maindata.start = 2;
        maindata.end = 4;
        bool keys = false, words = false, startback = false, endback = false;
        std::vector<script> steps;
        // A click off the lists ends the starting list first, so that the help is asked for with
        // the ending list open.
        if (inending) steps.push_back(clickaway);
        steps.push_back([] { headless::click(helpx, helpy); });
        steps.push_back([&] {
            keys = showstext(209, 152, keysline, 4);
            words = showstext(209, 308, wordsline, 4);
            headless::click(exitx, exity);
        });
        steps.push_back([&] {
            // The page is gone, the status display is back, the lists are drawn again.
            startback = showstext(368, 128, "Activity", 14) &&
                        headless::count(280, 290, 599, 470, 7) == 0 && startlabel(5, 0) > 0;
            // Columns 220 to 260 lie to the right of the starting list, so colour 7 there shows
            // that the ending list is drawn.
            endback = headless::count(220, 190, 260, 196, 7) > 0;
            headless::ext(67);  // F9
        });
        // F9 has ended only the starting list in this round, so the ending list still needs input
        // of its own.
        if (!inending) steps.push_back(clickaway);
        runmenu(doctrl3, steps);
        EXPECT_TRUE(keys);
        EXPECT_TRUE(words);
        EXPECT_TRUE(startback) << "what the page covered is drawn again";
        EXPECT_EQ(endback, inending) << "the ending list only when it was open";
        EXPECT_EQ(maindata.start, inending ? 2 : 9);
        EXPECT_EQ(maindata.end, inending ? 9 : 9);
    }
}
