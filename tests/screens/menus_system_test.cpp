// The system and activity menus: the row under the pointer at the release, dragging, Esc with
// and without a lit row, function keys, buttons that do not count, the highlight, and the
// activity menu's choice in the status display of the main screen.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "menus_checks.h"
#include "model/state/state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "program/mainloop.h"
#include "screens/menus/menus.h"
#include "support/fixtures.h"
#include "support/screentext.h"
#include "ui/panel/panel.h"

namespace {

// Centre of row k of the system menu (rows 19 pixels apart from y = 73).
constexpr int rowy(int k)
{
    // The rows are centred at 81, 100, 119, 138 and 157 in the system menu; the activity menu has
    // the same spacing and goes on to 214 for row 8.
    return 73 + 19 * (k - 1) + 8;
}

class Menus : public ::testing::Test {
   protected:
    void SetUp() override
    {
        // The nouns are loaded before the main screen is drawn, and the pointer is shown last
        // because runmenu expects its counter to stand at 0 after the menu.
        freshprogram();
        loadtestnouns(3, 2);
        drawstart();
        mouseshow();
    }
};

// One case for either menu: `input` is queued before the menu opens, and `row` is the row it must
// choose, counted from 1, with 0 for no choice.
struct pointercase {
    const char *what;
    script input;
    int16_t row;
};

}  // namespace

// The row under the release decides, wherever the button went down. The rows answer in columns 6
// to 187. The last band is cut short: QUIT begins at 149 and would reach 167 with 19 rows, but
// answers only to 165.
TEST_F(Menus, SystemMenuChoice)
{
    const pointercase cases[] = {
        {"click on Load", [] { headless::click(50, rowy(1)); }, 1},
        {"click on Save", [] { headless::click(50, rowy(2)); }, 2},
        {"click on New", [] { headless::click(50, rowy(3)); }, 3},
        {"click on Delete", [] { headless::click(50, rowy(4)); }, 4},
        {"click on QUIT", [] { headless::click(50, rowy(5)); }, 5},
        {"first column of the rows", [] { headless::click(6, 73); }, 1},
        {"last column of the rows", [] { headless::click(187, 91); }, 1},
        {"left of the rows", [] { headless::click(5, 80); }, 0},
        {"right of the rows", [] { headless::click(188, 80); }, 0},
        {"above the first band", [] { headless::click(50, 72); }, 0},
        {"last row of QUIT", [] { headless::click(50, 165); }, 5},
        {"y 166, below the last band", [] { headless::click(50, 166); }, 0},
        {"y 167, below the last band", [] { headless::click(50, 167); }, 0},
        {"release outside the window",
         [] {
             // The press on row 2 must not be remembered as a choice once the button comes up
             // outside.
             headless::press(50, rowy(2));
             headless::release(400, 300);
         },
         0},
        {"press, drag, release on another row",
         [] {
             headless::press(50, rowy(1));
             headless::move(50, rowy(3));
             headless::release(50, rowy(4));
         },
         4},
        {"dragged out and back",
         [] {
             // Leaving the window with the button down does not cancel the drag; the release back
             // on row 3 still counts.
             headless::press(50, rowy(1));
             headless::move(400, 300);
             headless::release(50, rowy(3));
         },
         3},
        {"Esc resting on QUIT",
         [] {
             headless::move(50, rowy(5));
             headless::key(27);
         },
         5},
        {"Esc outside the rows",
         [] {
             headless::move(400, 300);
             headless::key(27);
         },
         0},
        {"Esc after leaving a row",
         [] {
             // The light goes out when the pointer leaves row 2, and Esc takes only a lit row.
             headless::move(50, rowy(2));
             headless::move(50, 300);
             headless::key(27);
         },
         0},
        {"F3", [] { headless::ext(61); }, 3},
        {"F5", [] { headless::ext(63); }, 5},
        {"F6 closes without a choice", [] { headless::ext(64); }, 0},
        {"Shift+F1 closes without a choice", [] { headless::ext(84); }, 0},
        {"Up closes without a choice", [] { headless::ext(72); }, 0},
        {"a function key wins over the lit row",
         [] {
             // Row 1 is lit when F4 arrives, and the code gives the row: 62 - 58 = 4.
             headless::move(50, rowy(1));
             headless::ext(62);
         },
         4},
        {"letters, Enter and Backspace are consumed",
         [] {
             headless::move(50, rowy(2));
             // If one of these keys closed the menu or changed the lit row, the result would not
             // be the 2 that Esc takes afterwards.
             headless::type("q\r\b");
             headless::key(27);
         },
         2},
        {"right button neither latches nor closes",
         [] {
             // The light must still follow the pointer after the right button: row 4 is chosen,
             // not row 2 where the button was pressed and let go.
             headless::move(50, rowy(2));
             headless::buttons(2);
             headless::buttons(0);
             headless::move(50, rowy(4));
             headless::key(27);
         },
         4},
        {"left and right together do not latch",
         [] {
             headless::move(50, rowy(2));
             // The button values are bit sums, 2 for the right button and 3 for left and right
             // together. Neither 3 nor 4 may start a press, or letting go on row 2 would choose it
             // before Esc is read.
             headless::buttons(3);
             headless::buttons(0);
             headless::buttons(4);
             headless::buttons(0);
             headless::move(50, rowy(3));
             headless::key(27);
         },
         3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.input();
        // The menu returns 0 for no choice, so the start value of -1 tells a returned 0 from a
        // result that was never set.
        int16_t result = -1;
        runmenu([&] { result = doctrl1(); });
        EXPECT_EQ(result, c.row);
    }
}

// This menu puts its choice in maindata.activity instead of returning it, and its rows answer in
// columns 70 to 347. The last band is not cut short as in the system menu: row 8 runs from 206 to
// 224.
TEST_F(Menus, ActivityMenuChoice)
{
    const pointercase cases[] = {
        {"click on row 7", [] { headless::click(200, rowy(7)); }, 7},
        {"last row of row 8", [] { headless::click(200, 224); }, 8},
        {"below the last band", [] { headless::click(200, 225); }, 0},
        {"left of the rows", [] { headless::click(69, rowy(2)); }, 0},
        {"first column of the rows", [] { headless::click(70, rowy(2)); }, 2},
        {"last column of the rows", [] { headless::click(347, rowy(6)); }, 6},
        {"right of the rows", [] { headless::click(348, rowy(6)); }, 0},
        {"release outside the window",
         [] {
             headless::press(200, rowy(3));
             headless::release(500, 400);
         },
         0},
        {"Esc resting on row 6",
         [] {
             headless::move(200, rowy(6));
             headless::key(27);
         },
         6},
        {"F8", [] { headless::ext(66); }, 8},
        {"F9 closes without a choice", [] { headless::ext(67); }, 0},
        {"Down closes without a choice", [] { headless::ext(80); }, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // No case chooses row 3, so a 3 left at the end always means that nothing was chosen.
        maindata.activity = 3;
        c.input();
        runmenu(doctrl2);
        EXPECT_EQ(maindata.activity, c.row == 0 ? 3 : c.row);
    }
}

// The steps take one pointer through hovering, dragging and leaving. After each move every row's
// text is checked, so a row that stays lit behind the pointer is noticed as well as one that fails
// to light.
TEST_F(Menus, OneRowLitAtATimeFollowingThePointer)
{
    const struct {
        const char *name;
        std::function<void()> menu;
        int textx;
        std::vector<const char *> rows;
    } menus[] = {
        {"system",
         [] { doctrl1(); },
         9,
         {"Load a session", "Save a session", "Start a new session", "Delete a saved session",
          "QUIT"}},
        {"activity",
         doctrl2,
         73,
         {"German article practice", "German to English noun translation",
          "English to German noun translation", "German noun plurals",
          "Nominative article practice", "Accusative article practice", "Dative article practice",
          "Dative plural practice"}},
    };
    for (const auto &m : menus) {
        SCOPED_TRACE(m.name);
        // The repaint removes the window that the menu before has left on the screen.
        drawstart();
        // Every row in black but `litrow` (0 none), which is magenta.
        auto expectlit = [&m](int litrow) {
            for (int k = 1; k <= int(m.rows.size()); k++)
                EXPECT_TRUE(
                    showstext(m.textx, 73 + 19 * (k - 1), m.rows[k - 1], k == litrow ? 5 : 0))
                    << "row " << k << (k == litrow ? " lit" : " unlit");
        };
        // This column lies inside the rows of both menus: 29 in the system menu and 93 in the
        // activity menu.
        const int x = m.textx + 20;
        runmenu(m.menu, {
                            [&] {
                                expectlit(0);
                                headless::move(x, rowy(2));
                            },
                            [&] {
                                expectlit(2);
                                // Row 4 must light while the button is held down, the same as row
                                // 2 did without a button.
                                headless::press(x, rowy(2));
                                headless::move(x, rowy(4));
                            },
                            [&] {
                                expectlit(4);
                                headless::move(x, 400);
                            },
                            [&] {
                                expectlit(0);
                                // The release on no row ends the menu without a choice.
                                headless::release(x, 400);
                            },
                        });
        expectlit(0);  // the window stays until the caller repaints
    }
}

// Each dark line, colour 8, lies 16 pixels below the top of its row's text, and the light line,
// colour 15, directly under it: row 1 has 73 + 16 = 89 and 90. The last row has only the dark
// line, so `light` is one shorter than `dark`.
TEST_F(Menus, Separators)
{
    const struct {
        std::function<void()> menu;
        int from, to;
        std::vector<int> dark, light;
    } menus[] = {
        {[] { doctrl1(); }, 6, 186, {89, 108, 127, 146, 165}, {90, 109, 128, 147}},
        {doctrl2,
         70,
         346,
         {89, 108, 127, 146, 165, 184, 203, 222},
         {90, 109, 128, 147, 166, 185, 204}},
    };
    for (const auto &m : menus) {
        drawstart();
        headless::key(27);
        runmenu(m.menu);
        for (int y : m.dark) {
            // Both ends count, so a full line in the system menu has 186 - 6 + 1 = 181 pixels. The
            // next two checks make sure that it does not run on past either end.
            EXPECT_EQ(headless::count(m.from, y, m.to, y, 8), m.to - m.from + 1) << y;
            EXPECT_NE(headless::pixel(m.from - 1, y), 8) << y;
            EXPECT_NE(headless::pixel(m.to + 1, y), 8) << y;
        }
        for (int y : m.light) EXPECT_EQ(headless::count(m.from, y, m.to, y, 15), m.to - m.from + 1);
    }
}

// The activity, lesson and level menus through the main loop: the choice is what the status
// display shows after the repaint.
TEST_F(Menus, ChoicesShowInTheStatusDisplay)
{
    // Each script first clicks an icon in the control panel and then answers the menu that it
    // opens. `x` and `y` are where the chosen text must stand in the status display.
    const struct {
        const char *what;
        std::vector<script> steps;
        int x, y;
        const char *status;
    } cases[] = {
        {"TOPIC, row 4",
         {[] { headless::click(94, 30); }, [] { headless::click(100, rowy(4)); }},
         332,
         160,
         "German noun plurals"},
        {"TOPIC, row 8 is named differently there",
         {[] { headless::click(94, 30); }, [] { headless::click(100, rowy(8)); }},
         288,
         160,
         "Plural dative noun practice"},
        {"LESSON, 2 to 3",
         {[] { headless::click(158, 30); }, [] { headless::click(150, 11 * 2 + 101); },
          [] { headless::click(230, 11 * 3 + 141); }},
         300,
         200,
         "From LESSON 2 to LESSON 3"},
        {"LEVEL, fill in the blank",
         {[] { headless::click(222, 30); }, [] { headless::click(250, rowy(3)); }},
         332,
         260,
         "Fill in the blank"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        freshprogram();
        loadtestnouns(3, 2);
        persondata.loaded = 4;
        std::strcpy(persondata.fname, "Anna");
        size_t next = 0;
        bool checked = false;
        // The hook works in three stages: it plays the script, checks the screen once when the
        // script is used up, and from then on feeds keys until the main loop ends. It replaces
        // runmenu here because the main loop opens the menu itself.
        headless::onidle([&] {
            if (next < c.steps.size()) {
                c.steps[next++]();
            } else if (!checked) {
                checked = true;
                EXPECT_EQ(ifctrl, 0) << "back on the main screen";
                EXPECT_TRUE(showstext(c.x, c.y, c.status, 14))
                    << "reads \"" << screentext(c.x, c.y, int(std::strlen(c.status)), 14) << "\"";
                headless::key(27);
            } else {
                // The Esc from the check leads towards quitting. Once the area is -1 the save
                // prompt is waiting and needs an n; at any other poll another Esc is sent.
                headless::key(maindata.area == -1 ? 'n' : 27);  // quit without saving
            }
        });
        mainloop();
        // The hook refers to variables of this round, so it is taken out before they go out of
        // scope.
        headless::onidle(nullptr);
        EXPECT_TRUE(checked);
    }
}

TEST_F(Menus, QuitFromTheSystemMenuEndsTheMainLoop)
{
    // Without a session the program ends at once; with one, the save prompt comes first.
    for (const bool session : {false, true}) {
        SCOPED_TRACE(session ? "with a session" : "without a session");
        freshprogram();
        loadtestnouns(3, 2);
        persondata.loaded = session ? 4 : 0;
        // The first click opens the system menu from its icon, the second one chooses row 5 at y =
        // 157.
        std::vector<script> steps = {[] { headless::click(30, 30); },
                                     [] { headless::click(50, rowy(5)); }};
        if (session) {
            steps.push_back([] {
                EXPECT_EQ(maindata.area, -1) << "the save prompt";
                headless::key('n');
            });
        }
        size_t next = 0;
        headless::onidle([&] {
            // A poll after the last step means that the program did not quit; the exception breaks
            // out of the main loop, which would otherwise wait for input without end.
            if (next == steps.size()) throw std::runtime_error("the program goes on");
            steps[next++]();
        });
        EXPECT_EQ(mainloop(), 0);
        headless::onidle(nullptr);
        // The count also catches a program that quits too early, for example one that skips the
        // save prompt and leaves the third step unused.
        EXPECT_EQ(next, steps.size());
    }
}

TEST_F(Menus, ClosingTheWindowOverALitRowChoosesNothing)
{
    // The real pointer rests on "Save a session" (and on an activity) when the window is
    // closed: the row goes out as the pointer is parked, and the Esc that follows chooses
    // nothing, so no command is carried out on the way out.
    maindata.activity = 3;
    mouseshow();
    // The pointer is on row 2 before the menu opens, and the request comes only at the first idle
    // poll. Had the row stayed lit, the Esc would have chosen it, as Esc resting on QUIT does.
    headless::move(50, rowy(2));
    runmenu([] { EXPECT_EQ(doctrl1(), 0); }, {[] { headless::requestclose(); }});
    // The first request is dealt with between the two menus, so that the activity menu meets one
    // of its own.
    closeaccepted();
    headless::move(150, rowy(5));
    runmenu(doctrl2, {[] { headless::requestclose(); }});
    // Row 5 was under the pointer, so a 5 here would mean that the closing Esc had chosen it.
    EXPECT_EQ(maindata.activity, 3);
}
