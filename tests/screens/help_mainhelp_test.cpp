// Main help: the menu of ten topics, topics chosen by function key, by the characters with the
// same codes, by G (German articles) and by mouse, every topic page read back against its table,
// and leaving.
#include "screens/help/help.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "help_checks.h"
#include "model/state/state.h"
#include "platform/platform.h"
#include "support/shot.h"

using MainHelp = ScreenTest;

namespace {

// Stricter than a look at the window alone: showsbox expects raised boxes unless told otherwise,
// so a box still drawn pressed makes this false even though the menu is up.
bool showsmenu()
{
    // Box k starts at row 60 + 20k and is 20 rows high, so the boxes touch: topic 4 fills rows 140
    // to 159 and topic 5 begins at 160.
    for (int16_t k = 1; k <= helptopics; k++)
        if (!showsbox(220, 60 + 20 * k, 30, topiclabel(k), 1)) return false;
    return showsbox(346, 310, 9, exithelplabel, 1) && showswindow(340);
}

// The topic whose page is on the screen (its window and whole table), or 0.
int16_t shownpage()
{
    // Topics are tried in ascending order and the first full match wins. Box items of a table are
    // not compared here; expectitems covers those.
    for (int16_t k = 1; k <= helptopics; k++) {
        const helppage page = topicpage(k);
        bool all = showswindow(page.bottom);
        for (const auto &part : page.parts) {
            for (const helpitem &item : part) {
                if (item.kind == itemkind::text &&
                    !showstext(item.col, item.row, item.text, item.value))
                    all = false;
                if (item.kind == itemkind::icon &&
                    !showsimage(item.col, item.row, iconimage(itemicon(item))))
                    all = false;
            }
        }
        if (all) return k;
    }
    return 0;
}

}  // namespace

// Input is queued before mainhelp() runs, because the call returns only after it has been left:
// the first key opens the topic, the Esc leaves from its page.
TEST_F(MainHelp, EveryTopicPageShowsItsTable)
{
    for (int16_t k = 1; k <= helptopics; k++) {
        SCOPED_TRACE("topic " + std::to_string(k));
        fresh();
        // F1 to F9 are scan codes 59 to 67, hence 58 + k. Code 68, F10, leaves the menu, so the
        // articles topic is reached by its letter instead.
        if (k == articlestopic)
            headless::key('G');
        else
            headless::ext(uint8_t(58 + k));
        headless::key(27);
        mainhelp();
        const helppage page = topicpage(k);
        EXPECT_TRUE(showswindow(page.bottom));
        for (const auto &part : page.parts) expectitems(part);
        // The two boxes are expected on row 434 for every topic, not 45 rows above the window's
        // bottom as on the context pages.
        EXPECT_TRUE(showsbox(250, 434, 9, mainhelplabel, 9));
        EXPECT_TRUE(showsbox(442, 434, 9, exithelplabel, 9));
        EXPECT_EQ(maindata.screenfix, 1);
        // fresh() shows the pointer once, so 0 here means that hiding and showing were balanced
        // while help was open.
        EXPECT_EQ(headless::pointercounter(), 0);
        // Stop at the first bad topic; the next fresh() would wipe the screen that the failure
        // picture is taken from.
        if (HasFailure()) return;
    }
}

TEST_F(MainHelp, TopicEightIsTheGraphHelpPage)
{
    headless::ext(66);
    headless::key(27);
    mainhelp();
    EXPECT_TRUE(showswindow(477));
    // The topic shares its table with the graph screen's context help.
    expectitems(graphtext());
}

TEST_F(MainHelp, KeysChooseTopicsOrLeave)
{
    // Each case leaves the browser by Esc on the topic page when a topic opened.
    const struct {
        const char *name;
        std::function<void()> input;
        int16_t topic;  // the page left on the screen, 0 for the menu
    } cases[] = {
        {"F3",
         [] {
             headless::ext(61);
             headless::key(27);
         },
         3},
        {"F9",
         [] {
             headless::ext(67);
             headless::key(27);
         },
         9},
        {"capital A is F7's code",
         [] {
             // A plain character counts by its code: 'A' is 65, which is 58 + 7, so it opens topic
             // 7.
             headless::key('A');
             headless::key(27);
         },
         7},
        {"semicolon is F1's code",
         [] {
             headless::key(';');
             headless::key(27);
         },
         1},
        {"question mark is F5's code",
         [] {
             headless::key('?');
             headless::key(27);
         },
         5},
        {"G is German articles",
         [] {
             headless::key('G');
             headless::key(27);
         },
         articlestopic},
        {"small g too",
         [] {
             headless::key('g');
             headless::key(27);
         },
         articlestopic},
        {"Home's scan code 71 is no G",
         [] {
             // 71 is also the code of 'G', so the letter must be told apart from an extended key
             // with the same number.
             headless::ext(71);
             headless::key(27);
         },
         0},
        {"F10 leaves", [] { headless::ext(68); }, 0},
        {"capital D is F10's code and leaves", [] { headless::key('D'); }, 0},
        {"Esc leaves", [] { headless::key(27); }, 0},
        {"other keys are ignored",
         [] {
             // None of these codes lies in 59 to 68: 'E' is 69, one past F10, and small 'a' is 97,
             // not folded to 'A'.
             headless::type("a1E\r");
             headless::ext(72);
             headless::key(27);
         },
         0},
        {"Shift+F1 is ignored",
         [] {
             headless::ext(84);
             headless::key(27);
         },
         0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        c.input();
        mainhelp();
        if (c.topic == 0)
            EXPECT_TRUE(showsmenu());
        else
            EXPECT_EQ(shownpage(), c.topic);
        EXPECT_EQ(maindata.screenfix, 1);
        // An empty queue shows that the closing Esc was really read, so the key before it did not
        // already end help.
        EXPECT_TRUE(headless::queueempty());
    }
}

TEST_F(MainHelp, ATopicPageGoesBackToTheMenuOrLeaves)
{
    const struct {
        const char *name;
        std::function<void()> input;
        bool menu;
    } cases[] = {
        // Any key but Esc on a page returns to the menu, which Esc then leaves.
        {"key on the page",
         [] {
             headless::ext(60);
             headless::key('x');
             headless::key(27);
         },
         true},
        {"click Main Help",
         [] {
             headless::ext(60);
             headless::click(300, 440);
             headless::key(27);
         },
         true},
        {"click Exit Help",
         [] {
             headless::ext(60);
             // Exit Help leaves straight from the page without redrawing the menu, so page 2 is
             // still on the screen and no Esc is needed.
             headless::click(490, 440);
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        c.input();
        mainhelp();
        EXPECT_EQ(showsmenu(), c.menu);
        EXPECT_EQ(shownpage(), c.menu ? 0 : 2);
        EXPECT_EQ(maindata.screenfix, 1);
        EXPECT_TRUE(headless::queueempty());
    }
}

TEST_F(MainHelp, ABoxCountsOnlyWhenReleasedOnIt)
{
    // Press topic 4, slide over topic 6 and off the menu, release there: nothing opens, the
    // box is raised again; then topic 4 pressed and released on it opens.
    headless::press(300, 145);
    // Row 185 is inside topic 6 (rows 180 to 199). The release at column 590 is right of the topic
    // boxes, which end at 579, and row 330 is just below the exit box.
    headless::move(300, 185);
    headless::release(590, 330);
    // The idle poll comes once the first drag is used up, while mainhelp() is still waiting, so
    // the menu can be checked between the two presses.
    headless::onidle([] {
        headless::onidle(nullptr);
        EXPECT_EQ(shownpage(), 0);
        EXPECT_TRUE(showsbox(220, 140, 30, topiclabel(4), 1, false));
        headless::press(300, 145);
        headless::release(300, 150);
        headless::key(27);
    });
    mainhelp();
    EXPECT_EQ(shownpage(), 4);
}

TEST_F(MainHelp, ExitHelpBoxLeaves)
{
    headless::click(400, 320);
    mainhelp();
    // The exit box stays drawn pressed on leaving, so showsmenu() would be false here.
    EXPECT_TRUE(showsbox(346, 310, 9, exithelplabel, 1, true));
    EXPECT_EQ(maindata.screenfix, 1);
}

TEST_F(MainHelp, TopicSevenShowsTheGaugeOfTheCurrentFormat)
{
    for (int16_t diff : {0, 1, 2}) {
        fresh();
        // Set after fresh(), which resets the program state. Formats 0, 1 and 2 select icons 4, 5
        // and 6.
        maindata.diff = diff;
        headless::key('A');
        headless::key(27);
        mainhelp();
        EXPECT_TRUE(showsimage(372, 98, iconimage(int16_t(diff + 4)))) << "format " << diff;
    }
}

TEST_F(MainHelp, PointerIsConfinedToTheMenuAndFreedAfter)
{
    // -1 cannot be a pointer position, so the checks below fail if the hook never ran.
    int x = -1, y = -1;
    headless::move(639, 479);
    headless::onidle([&] {
        headless::pointerpos(&x, &y);
        headless::key(27);
        headless::onidle(nullptr);  // last: it ends this very hook
    });
    mainhelp();
    // The far corner is clamped to the lower right corner of the menu window, (600, 340).
    EXPECT_EQ(x, 600);
    EXPECT_EQ(y, 340);
    // The same move again now reaches the real corner, which proves the limits were lifted on
    // return.
    headless::move(639, 479);
    int16_t b, mx, my;
    mousestate(&b, &mx, &my);
    EXPECT_EQ(mx, 639);
    EXPECT_EQ(my, 479);
}

// The German articles page lists the taught patterns from the compiled-in table.
TEST_F(MainHelp, GermanArticlesListsThePatternsWithTheirShares)
{
    headless::click(400, 60 + 20 * articlestopic + 5);
    headless::key(27);
    mainhelp();
    EXPECT_EQ(shownpage(), articlestopic);
    // The pattern is padded to 9 characters, so the articles line up: at 8 pixels each, "die"
    // starts at 225 + 72 = 297. The escape is a single character, since the 't' after it is no hex
    // digit.
    EXPECT_TRUE(showstext(225, 168, "-t\x84t     die 100 %", 1)) << screentext(225, 168, 24, 1);
    EXPECT_TRUE(showstext(225, 216, "-keit    die 99 %", 1)) << screentext(225, 216, 24, 1);
    EXPECT_TRUE(showstext(409, 280, "-ismus   der 100 %", 1)) << screentext(409, 280, 24, 1);
    if (HasFailure()) savescreen("MainHelp_articles.png");
}
