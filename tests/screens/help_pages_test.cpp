// Context help: every page read back from the screen against its table, the wait on the two
// boxes, the redraw request after the graph and drill pages, and the save prompt.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "help_checks.h"
#include "model/state/state.h"
#include "platform/platform.h"
#include "screens/help/help.h"
#include "ui/codes.h"

using HelpPages = ScreenTest;
using HelpWait = ScreenTest;

namespace {

// The help contexts that have a page: 1 to 6, every drill (activity 1..8, format 0..2) and
// the two windows of the review capability.
std::vector<int16_t> pagedcontexts()
{
    std::vector<int16_t> areas = {1, 2, 3, 4, 5, 6, helprepeat, helpnothing};
    for (int16_t activity = 1; activity <= 8; activity++)
        for (int16_t format = 0; format <= 2; format++)
            areas.push_back(int16_t(10 * activity + format));
    return areas;
}

// Shows the page of `area` and leaves it with Esc.
void showpage(int16_t area)
{
    maindata.area = area;
    headless::key(27);
    help();
}

// True when the main help menu is on the screen (its first topic box).
bool showsmenu()
{
    return showsbox(220, 80, 30, topiclabel(1), 1);
}

}  // namespace

TEST_F(HelpPages, EveryPageShowsItsTableWindowAndBoxes)
{
    for (int16_t area : pagedcontexts()) {
        SCOPED_TRACE("context " + std::to_string(area));
        fresh();
        showpage(area);
        helppage page;
        ASSERT_TRUE(contextpage(area, &page));
        EXPECT_TRUE(showswindow(page.bottom));
        for (const auto &part : page.parts) expectitems(part);
        EXPECT_TRUE(showsbox(250, page.bottom - 45, 9, mainhelplabel, 9));
        EXPECT_TRUE(showsbox(442, page.bottom - 45, 9, exithelplabel, 9));
        EXPECT_EQ(headless::pointercounter(), 0) << "the pointer is left visible";
        if (HasFailure()) return;
    }
}

TEST_F(HelpPages, PagesHaveTheirBottomRows)
{
    // Bottom row by context: the wait's boxes sit 45 rows above it.
    const struct {
        int16_t area;
        int16_t bottom;
    } cases[] = {{1, 305}, {2, 393}, {3, 197}, {4, 197}, {5, 197}, {6, 477}, {10, 449}, {82, 449}};
    for (const auto &c : cases) {
        helppage page;
        ASSERT_TRUE(contextpage(c.area, &page));
        EXPECT_EQ(page.bottom, c.bottom) << "context " << c.area;
    }
}

TEST_F(HelpPages, ContextsWithoutAPageDrawNothing)
{
    for (int16_t area : {0, 7, 9, 13, 23, 83, 90, -2}) {
        SCOPED_TRACE("context " + std::to_string(area));
        fresh();
        maindata.area = area;
        EXPECT_EQ(help(), 1);
        EXPECT_EQ(headless::count(0, 0, 639, 479, 0), 640 * 480);
        EXPECT_EQ(headless::pointercounter(), 0);
        EXPECT_EQ(maindata.screenfix, 0);
    }
}

TEST_F(HelpPages, NominativeTrueFalseShowsArticleTitleAndAnswerBoxes)
{
    maindata.activity = 5;
    maindata.diff = 2;
    showpage(52);
    EXPECT_TRUE(showstext(316, 180, "German Article Practice", 1));
    EXPECT_TRUE(showsbox(330, 129, 5, "True", 9));
    EXPECT_TRUE(showsbox(410, 129, 5, "False", 9));
}

TEST_F(HelpPages, GraphPageInterleavesBlueAndRedOnOneRow)
{
    showpage(6);
    // Row 304 holds a blue text on the left half and a red one on the right half: each colour
    // shows only its own letters, and neither wipes the other.
    const std::string blue = screentext(209, 304, 48, 1);
    const std::string red = screentext(209, 304, 48, 4);
    EXPECT_NE(blue.find_first_not_of(' '), std::string::npos);
    EXPECT_NE(red.find_first_not_of(' '), std::string::npos);
    EXPECT_LT(blue.find_last_not_of(' '), red.find_first_not_of(' '));
}

TEST_F(HelpPages, LevelGaugeFollowsTheQuestionFormat)
{
    for (int16_t diff : {0, 1, 2}) {
        fresh();
        maindata.diff = diff;
        showpage(2);
        EXPECT_TRUE(showsimage(486, 114, iconimage(int16_t(diff + 4)))) << "format " << diff;
    }
}

// ---- The wait on "Main Help" and "Exit Help" ----

TEST_F(HelpWait, KeysAndClicksChooseMainHelpOrLeave)
{
    // Context 1 sets no redraw request itself, so screenfix tells whether main help ran.
    const struct {
        const char *name;
        std::function<void()> input;
        bool mainhelp;
    } cases[] = {
        {"Esc leaves", [] { headless::key(27); }, false},
        {"a letter opens main help",
         [] {
             headless::key('x');
             headless::key(27);
         },
         true},
        {"Enter opens main help",
         [] {
             headless::key(13);
             headless::key(27);
         },
         true},
        {"click Main Help",
         [] {
             headless::click(300, 270);
             headless::key(27);
         },
         true},
        {"click Exit Help", [] { headless::click(490, 270); }, false},
        // A box counts only when the button comes up on it: released elsewhere it is forgotten.
        {"press Main Help, release off the box",
         [] {
             headless::press(300, 270);
             headless::release(220, 100);
             headless::key(27);
         },
         false},
        {"press Exit Help, slide onto Main Help, release",
         [] {
             headless::press(490, 270);
             headless::move(300, 270);
             headless::release(300, 270);
             headless::key(27);
         },
         false},
        {"pressed off the boxes, released on Main Help",
         [] {
             headless::press(300, 200);
             headless::release(300, 270);
             headless::key(27);
         },
         false},
        {"a press off the boxes, then Esc",
         [] {
             headless::click(300, 200);
             headless::key(27);
         },
         false},
        {"right button on Main Help, then Esc",
         [] {
             headless::move(300, 270);
             headless::buttons(2);
             headless::buttons(0);
             headless::key(27);
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        maindata.area = 1;
        c.input();
        EXPECT_EQ(help(), 1);
        EXPECT_EQ(maindata.screenfix, c.mainhelp ? 1 : 0);
        EXPECT_EQ(showsmenu(), c.mainhelp);
        EXPECT_TRUE(headless::queueempty());
    }
}

TEST_F(HelpWait, ExtendedKeyCountsAsOnePress)
{
    // F1 opens main help and its scan code (59, which is also F1 on the menu) is dropped, so the
    // menu stays up until Esc instead of opening topic 1.
    maindata.area = 1;
    headless::ext(59);
    headless::key(27);
    help();
    EXPECT_TRUE(showsmenu());
    EXPECT_TRUE(headless::queueempty());
}

TEST_F(HelpWait, PointerIsConfinedWhileWaitingAndFreedAfter)
{
    maindata.area = 3;
    int x = -1, y = -1;
    headless::move(0, 0);
    headless::onidle([&] {
        headless::pointerpos(&x, &y);
        headless::key(27);
        headless::onidle(nullptr);  // last: it ends this very hook
    });
    help();
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 70);
    headless::move(5, 470);
    int16_t b, mx, my;
    mousestate(&b, &mx, &my);
    EXPECT_EQ(mx, 5);
    EXPECT_EQ(my, 470);
}

TEST_F(HelpWait, GraphAndDrillPagesAskForARedraw)
{
    const struct {
        int16_t area;
        bool leavebykey;
        int16_t screenfix;
    } cases[] = {{6, true, 1},   {6, false, 1}, {31, true, 1},
                 {80, false, 1}, {2, true, 0},  {4, false, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE("context " + std::to_string(c.area));
        fresh();
        maindata.area = c.area;
        helppage page;
        ASSERT_TRUE(contextpage(c.area, &page));
        if (c.leavebykey)
            headless::key(27);
        else
            headless::click(490, page.bottom - 35);
        help();
        EXPECT_EQ(maindata.screenfix, c.screenfix);
    }
}

TEST_F(HelpWait, CloseRequestUnwindsPageAndMainHelp)
{
    // A close request arrives while main help is open: its Esc stream leaves main help and
    // nothing stays waiting.
    maindata.area = 1;
    headless::key('x');
    headless::requestclose();
    EXPECT_EQ(help(), 1);
    EXPECT_TRUE(showsmenu());
}

TEST_F(HelpPages, TextsStayInsideTheirWindowAboveTheBoxes)
{
    auto check = [](const helppage &page, const std::string &what) {
        for (const auto &part : page.parts)
            for (const helpitem &item : part) {
                if (item.kind != itemkind::text) continue;
                std::string text = item.text;
                while (!text.empty() && text.back() == ' ') text.pop_back();
                EXPECT_LE(item.col + 8 * int(text.size()), 600)
                    << what << ": \"" << item.text << "\"";
                EXPECT_LE(item.row + 16, page.bottom - 45) << what << ": \"" << item.text << "\"";
            }
    };
    for (int16_t area : pagedcontexts()) {
        helppage page;
        ASSERT_TRUE(contextpage(area, &page));
        check(page, "context " + std::to_string(area));
    }
    for (int16_t topic = 1; topic <= 9; topic++)
        check(topicpage(topic), "topic " + std::to_string(topic));
}
