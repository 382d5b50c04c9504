// The keys of the button panel: hit areas, boxes and labels, the on-screen keyboard, and the
// click handling of a polling loop (press, release in and outside the panel, control panel).
#include "ui/input/buttons.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/state/state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "screens/help/help.h"
#include "support/fixtures.h"
#include "support/screentext.h"
#include "ui/draw/icons.h"
#include "ui/draw/windows.h"
#include "ui/panel/panel.h"

namespace {

// The state a polling loop keeps for clickbutton and parseinput.
struct Loop {
    int16_t buttonpos = 0, buttonstat = 0, endprog = 0, kbdone = 0;
    char line[32] = {};
};

// Polls the mouse as a drill does (clickbutton, help when it asks for it, then parseinput) until
// the queue is used up.
void poll(Loop &l, int16_t lenostr = 8)
{
    do {
        if (clickbutton(readmouse(), &l.buttonpos, &l.buttonstat, &l.endprog)) help();
        parseinput(&l.buttonstat, l.line, &l.kbdone, l.buttonpos, lenostr);
    } while (!headless::queueempty());
}

// The pixels of a rectangle, row by row.
std::vector<uint8_t> grab(int x, int y, int w, int h)
{
    std::vector<uint8_t> px;
    for (int r = y; r < y + h; r++)
        for (int c = x; c < x + w; c++) px.push_back(headless::pixel(c, r));
    return px;
}

// True when the w x h pixels at (x, y) are exactly `picture` as putimage draws it.
bool showspicture(int x, int y, int w, int h, const uint8_t *picture)
{
    const auto there = grab(x, y, w, h);
    putimage(400, 300, picture, 0);  // a spare corner of the slate
    return there == grab(400, 300, w, h);
}

// A word box's frame: raised has a white top edge and a black bottom edge, pressed the reverse.
bool raised(int x, int y, int /*w*/, int h)
{
    return headless::pixel(x + 2, y) == 15 && headless::pixel(x + 2, y + h - 1) == 0;
}
bool pressed(int x, int y, int w, int h)
{
    return headless::pixel(x + 2, y) == 0 && headless::pixel(x + 2, y + h - 1) == 15 &&
           headless::pixel(x + w - 1, y + 2) == 15;
}

class Buttons : public ::testing::Test {
   protected:
    void SetUp() override
    {
        freshprogram();
        drawstart();
        mouseshow();
    }
};

}  // namespace

TEST(ButtonsHit, CodesUnderThePointer)
{
    const struct {
        int16_t x, y, mode, code;
    } cases[] = {
        // On-screen keyboard: the hit areas lie one column right of the boxes.
        {8, 100, 0, 0},
        {9, 100, 0, 1},
        {152, 100, 0, 12},
        {153, 100, 0, 0},
        {20, 119, 0, 1},
        {21, 120, 0, 14},
        {68, 140, 0, 29},
        {69, 140, 0, 30},
        {152, 159, 0, 30},
        {9, 160, 0, 31},
        {68, 179, 0, 35},
        {69, 160, 0, 30},
        {152, 180, 0, 47},
        {9, 219, 0, 48},
        {152, 200, 0, 59},
        {9, 220, 0, 60},
        {152, 259, 0, 60},
        {80, 80, 0, 0},
        {80, 99, 0, 0},
        {80, 260, 0, 0},
        {-5, 100, 0, 0},
        // Answer buttons.
        {67, 190, 1, 100},
        {90, 209, 1, 100},
        {91, 190, 1, 0},
        {66, 240, 1, 0},
        {80, 259, 1, 101},
        {80, 260, 1, 0},
        {80, 290, 1, 102},
        {80, 200, 2, 103},
        {111, 299, 2, 104},
        {112, 280, 2, 0},
        {80, 240, 2, 0},
        // Session chooser, in each of its modes.
        {8, 188, 10, 500},
        {55, 347, 11, 501},
        {56, 188, 50, 502},
        {103, 268, 10, 503},
        {104, 267, 11, 504},
        {151, 347, 50, 505},
        {152, 200, 10, 0},
        {30, 187, 10, 0},
        {30, 348, 10, 0},
        {7, 200, 10, 0},
        // Graph browser: lesson rows, then the choice pictures.
        {30, 85, 20, 701},
        {7, 93, 20, 701},
        {65, 94, 20, 702},
        {30, 354, 20, 730},
        {30, 355, 20, 0},
        {66, 100, 20, 0},
        {128, 105, 20, 731},
        {151, 128, 20, 731},
        {140, 129, 20, 0},
        {140, 130, 20, 732},
        {140, 178, 20, 733},
        {140, 190, 20, 734},
        {140, 222, 20, 735},
        {140, 269, 20, 736},
        {140, 295, 20, 737},
        {140, 296, 20, 0},
        {79, 316, 20, 738},
        {102, 339, 20, 738},
        {119, 316, 20, 739},
        {142, 339, 20, 739},
        {110, 320, 20, 0},
        // Modes without keys.
        {80, 200, 12, -1},
        {80, 200, 13, -1},
        {80, 200, 3, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(getbutton(c.x, c.y, c.mode), c.code)
            << "(" << c.x << ", " << c.y << ") mode " << c.mode;
}

TEST(ButtonsHit, EveryKeyboardKeyIsHitInsideItsBox)
{
    // Each key's box, moved one column right, is its hit area: checked at two opposite corners.
    for (int16_t code = 1; code <= 60; code++) {
        const int16_t w = code == 30 ? 84 : code == 60 ? 144 : 12;
        const int16_t h = code == 30 || code == 60 ? 40 : 20;
        const int16_t x = getboxx(code), y = getboxy(code);
        EXPECT_EQ(getbutton(int16_t(x + 1), y, 0), code) << code;
        EXPECT_EQ(getbutton(int16_t(x + w), int16_t(y + h - 1), 0), code) << code;
    }
}

TEST(ButtonsHit, BoxesAndLabels)
{
    freshprogram();
    const struct {
        int16_t code, x, y;
        const char *label;
    } cases[] = {
        {1, 8, 100, "A"},        {12, 140, 100, "L"},      {13, 8, 120, "M"},
        {24, 140, 120, "X"},     {25, 8, 140, "Y"},        {27, 32, 140, "\x8e"},
        {29, 56, 140, "\x9a"},   {30, 68, 140, "bkspace"}, {31, 8, 160, "a"},
        {35, 56, 160, "e"},      {36, 8, 180, "f"},        {47, 140, 180, "q"},
        {48, 8, 200, "r"},       {57, 116, 200, "\x84"},   {58, 128, 200, "\x94"},
        {59, 140, 200, "\x81"},  {60, 8, 220, "   ENTER"}, {100, 67, 190, "A"},
        {101, 67, 240, "B"},     {102, 67, 290, "C"},      {103, 52, 200, "True"},
        {104, 52, 280, "False"}, {500, 8, 188, " UP"},     {501, 8, 268, "DOWN"},
        {502, 56, 188, "PGUP"},  {503, 56, 268, "PGDN"},   {505, 104, 268, "EXIT"},
        {701, 7, 85, ""},        {730, 7, 346, ""},        {731, 128, 105, ""},
        {734, 128, 190, ""},     {737, 128, 272, ""},      {738, 79, 316, ""},
        {739, 119, 316, ""},     {0, -1, -1, ""},          {61, -1, -1, ""},
        {99, -1, -1, ""},        {105, -1, -1, ""},        {700, -1, -1, ""},
        {740, -1, -1, ""},       {1001, -1, -1, ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(getboxx(c.code), c.x) << c.code;
        EXPECT_EQ(getboxy(c.code), c.y) << c.code;
        EXPECT_STREQ(retstr(c.code), c.label) << c.code;
    }
    EXPECT_EQ(retstr(1), cheesewhiz) << "the label is in the scratch buffer";
    // Button 504 reads by the mode.
    const struct {
        int16_t mode;
        const char *label;
    } modes[] = {{10, "LOAD"}, {50, "LOAD"}, {11, "DEL"}, {1, "EXIT"}, {20, "EXIT"}};
    for (const auto &m : modes) {
        setinputmode(m.mode);
        EXPECT_STREQ(retstr(504), m.label) << m.mode;
    }
}

TEST(ButtonsInput, ParseinputByModeAndCode)
{
    freshprogram();
    const struct {
        int16_t mode, code, held, lenostr;
        const char *before, *after;
        int16_t kbdone, codeafter;
    } cases[] = {
        {1, 100, 0, 8, "", "A", 1, 100},  // answer buttons leave the code to the caller
        {1, 102, 0, 8, "", "C", 1, 102},
        {1, 101, 1, 8, "", "", 0, 101},  // still held: nothing yet
        {2, 103, 0, 8, "", "T", 1, 103},
        {2, 104, 0, 8, "", "F", 1, 104},
        {2, 100, 0, 8, "", "", 0, 100},
        {0, 13, 0, 8, "Ha", "HaM", 0, 0},
        {0, 28, 0, 8, "", "\x99", 0, 0},
        {0, 57, 0, 8, "M", "M\x84", 0, 0},
        {0, 30, 0, 8, "Hund", "Hun", 0, 0},
        {0, 30, 0, 8, "", "", 0, 0},
        {0, 60, 0, 8, "Hund", "Hund", 1, 0},
        {0, 1, 0, 2, "ab", "abA", 1, 0},   // one past the longest line ends the entry
        {0, 1, 0, 2, "abc", "abc", 1, 0},  // and nothing more goes in
        {0, 0, 0, 8, "ab", "ab", 0, 0},
        {0, 500, 0, 8, "ab", "ab", 0, 500},
        {20, 701, 0, 8, "", "", 0, 701},
        {50, 504, 0, 8, "", "", 0, 504},
    };
    for (const auto &c : cases) {
        setinputmode(c.mode);
        char line[32];
        std::strcpy(line, c.before);
        int16_t code = c.code, kbdone = 0;
        parseinput(&code, line, &kbdone, c.held, c.lenostr);
        EXPECT_STREQ(line, c.after) << "mode " << c.mode << " code " << c.code;
        EXPECT_EQ(kbdone, c.kbdone) << "mode " << c.mode << " code " << c.code;
        EXPECT_EQ(code, c.codeafter) << "mode " << c.mode << " code " << c.code;
    }
}

TEST_F(Buttons, OnScreenKeyboardDrawing)
{
    makelvl0();
    const struct {
        int16_t code;
        const char *label;
    } keys[] = {{1, "A"}, {12, "L"}, {13, "M"}, {29, "\x9a"}, {31, "a"}, {47, "q"}, {59, "\x81"}};
    for (const auto &k : keys) {
        const int x = getboxx(k.code), y = getboxy(k.code);
        EXPECT_TRUE(raised(x, y, 12, 20)) << k.code;
        EXPECT_TRUE(showstext(x + 2, y + 2, k.label, 9)) << k.code;
    }
    EXPECT_TRUE(raised(68, 140, 84, 40));
    EXPECT_TRUE(showspicture(74, 150, 72, 20, bkspace2));
    EXPECT_TRUE(raised(8, 220, 144, 40));
    EXPECT_TRUE(showspicture(40, 234, 80, 13, enter2));
}

TEST_F(Buttons, SpellingOnTheKeyboard)
{
    maindata.diff = 0;
    makelvl0();
    Loop l;
    // M, a, ä, backspace, s: each key acts on its release.
    for (int16_t code : {13, 31, 57, 30, 49}) headless::click(getboxx(code) + 5, getboxy(code) + 5);
    poll(l);
    EXPECT_STREQ(l.line, "Mas");
    EXPECT_EQ(l.kbdone, 0);
    EXPECT_TRUE(showstext(298, 240, "Mas", 15));
    EXPECT_TRUE(raised(68, 140, 84, 40)) << "backspace is up again";
    EXPECT_TRUE(showspicture(74, 150, 72, 20, bkspace2));

    // Enter drawn pressed while held, finishing the entry on release.
    headless::press(100, 230);
    poll(l);
    EXPECT_TRUE(pressed(8, 220, 144, 40));
    EXPECT_TRUE(showspicture(40, 234, 80, 13, enter));
    EXPECT_EQ(l.kbdone, 0);
    headless::release(100, 230);
    poll(l);
    EXPECT_EQ(l.kbdone, 1);
    EXPECT_EQ(l.buttonstat, 0);
    EXPECT_TRUE(showspicture(40, 234, 80, 13, enter2));
    EXPECT_EQ(headless::pointercounter(), 0);
}

// A key counts only when the button goes down and comes up on it; a press released elsewhere
// is drawn released and forgotten, and the next click counts the key clicked.
TEST_F(Buttons, APressReleasedOffItsKeyIsCancelled)
{
    const struct {
        const char *what;
        int16_t mode;
        std::function<void()> script;
        const char *line;
    } cases[] = {
        {"A released over the slate, then B", 1,
         [] {
             headless::press(80, 195);
             headless::release(300, 200);
             headless::click(80, 245);
         },
         "B"},
        {"B released over C", 1,
         [] {
             headless::press(80, 245);
             headless::release(80, 295);
         },
         ""},
        {"pressed in the slate, released over A", 1,
         [] {
             headless::press(300, 200);
             headless::move(80, 195);
             headless::release(80, 195);
         },
         ""},
        {"True released over False", 2,
         [] {
             headless::press(60, 205);
             headless::release(60, 285);
         },
         ""},
        {"d released away, then d e r", 0,
         [] {
             headless::press(50, 165);
             headless::release(400, 300);
             headless::click(50, 165);
             headless::click(62, 165);
             headless::click(14, 205);
         },
         "der"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        headless::reset();
        maindata.diff = c.mode;
        const std::vector<int16_t> keys = c.mode == 0   ? std::vector<int16_t>{34, 35, 48}
                                          : c.mode == 1 ? std::vector<int16_t>{100, 101, 102}
                                                        : std::vector<int16_t>{103, 104};
        if (c.mode == 0) makelvl0();
        for (int16_t code : keys)
            if (code >= 100)
                makewordbox(retstr(code), getboxx(code), getboxy(code), code < 103 ? 2 : 5, 1, 9,
                            0);
        Loop l;
        c.script();
        std::string line;
        do {
            clickbutton(readmouse(), &l.buttonpos, &l.buttonstat, &l.endprog);
            parseinput(&l.buttonstat, l.line, &l.kbdone, l.buttonpos, 8);
            if (l.kbdone != 0) {
                line += l.line;
                l.line[0] = 0;
                l.kbdone = 0;
                l.buttonstat = 0;
            }
        } while (!headless::queueempty());
        line += l.line;
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(l.buttonpos, 0) << "no key is left held";
        for (int16_t code : keys)
            EXPECT_TRUE(raised(getboxx(code), getboxy(code), 0, 20)) << "key " << code;
    }
}

TEST_F(Buttons, ChooserButtonsKeepTheirPictures)
{
    const struct {
        int16_t mode, code;
        const uint8_t *picture;
        const char *label;
    } cases[] = {{11, 504, delbutn, "DEL"},   {10, 504, loadbutn, "LOAD"},
                 {50, 504, loadbutn, "LOAD"}, {50, 500, buttonup, " UP"},
                 {11, 503, buttondd, "PGDN"}, {10, 505, quitbutn, "EXIT"}};
    for (const auto &c : cases) {
        setinputmode(c.mode);
        const int x = getboxx(c.code), y = getboxy(c.code);
        Loop l;
        headless::press(x + 20, y + 40);
        poll(l);
        EXPECT_TRUE(pressed(x, y, 48, 80)) << c.code;
        EXPECT_TRUE(showspicture(x + 13, y + 27, 24, 24, c.picture)) << c.mode << " " << c.code;
        headless::release(x + 20, y + 40);
        poll(l);
        EXPECT_EQ(l.buttonstat, c.code);
        EXPECT_EQ(l.buttonpos, 0);
        EXPECT_TRUE(raised(x, y, 48, 80)) << c.code;
        EXPECT_TRUE(showspicture(x + 12, y + 26, 24, 24, c.picture)) << c.mode << " " << c.code;
        EXPECT_TRUE(showstext(x + 8, y + 2, c.label, 9)) << c.code;
    }
}

TEST_F(Buttons, ControlPanelByMode)
{
    // The LESSON icon's top edge turns black when it is drawn pressed.
    const struct {
        int16_t mode;
        bool answered;
    } cases[] = {{10, false}, {11, false}, {50, true}, {0, true}, {1, true}, {2, true}, {20, true}};
    for (const auto &c : cases) {
        drawstart();
        setinputmode(c.mode);
        Loop l;
        headless::press(150, 30);
        poll(l);
        EXPECT_EQ(l.endprog, 0) << c.mode << ": an icon acts at its release";
        EXPECT_EQ(headless::pixel(160, 0), c.answered ? 0 : 7) << c.mode;
        headless::release(150, 30);
        poll(l);
        EXPECT_EQ(l.endprog, c.answered ? 1 : 0) << c.mode;
        EXPECT_EQ(l.buttonstat, c.answered ? 1003 : 0) << c.mode;
    }
}

TEST_F(Buttons, ControlPanelIgnoredWhileAKeyIsUnconsumed)
{
    maindata.input = 20;
    Loop l;
    headless::click(30, 90);  // lesson row 1, reported and not consumed
    headless::press(150, 30);
    poll(l);
    EXPECT_EQ(l.buttonstat, 701);
    EXPECT_EQ(l.endprog, 0);

    // Pressed on one icon and released on another: neither acts, both are drawn released.
    l.buttonstat = 0;
    headless::release(150, 30);
    headless::press(150, 30);
    headless::move(220, 30);
    headless::release(220, 30);
    poll(l);
    EXPECT_EQ(l.buttonstat, 0);
    EXPECT_EQ(l.endprog, 0);
    EXPECT_EQ(headless::pixel(160, 0), 7);
    EXPECT_EQ(headless::pixel(230, 0), 7);
}

TEST_F(Buttons, HelpInsideALoopGoesOn)
{
    maindata.diff = 1;
    maindata.area = 11;  // the article drill in multiple choice
    Loop l;
    // HELP acts at its release; the page it shows is left with Esc.
    headless::press(540, 30);
    headless::release(540, 30);
    headless::key(27);
    poll(l);
    EXPECT_EQ(l.endprog, 0);
    EXPECT_EQ(l.buttonstat, 0);
    EXPECT_EQ(maindata.screenfix, 1) << "the drill is told to redraw";
    EXPECT_EQ(headless::pixel(540, 0), 7) << "HELP drawn released";
    EXPECT_EQ(headless::pixel(574, 30), 15);
    EXPECT_EQ(headless::pointercounter(), 0);
}

TEST_F(Buttons, GraphSelectorsKeepOneMarkPerGroup)
{
    maindata.input = 20;
    maindata.graphles = 700;
    maindata.graphtype = 730;
    maindata.graphlen = 730;
    maindata.graphlan = 730;
    Loop l;
    // Lesson 3, then lesson 7; graph 731 then 733; language 738.
    for (auto [x, y] : {std::pair{30, 104}, {30, 140}, {140, 110}, {140, 160}, {90, 320}}) {
        headless::click(x, y);
        poll(l);
        l.buttonstat = 0;  // consumed, as the browser does
    }
    EXPECT_EQ(maindata.graphles, 707);
    EXPECT_EQ(maindata.graphtype, 733);
    EXPECT_EQ(maindata.graphlen, 730);
    EXPECT_EQ(maindata.graphlan, 738);
    const int row3 = getboxy(703), row7 = getboxy(707);
    EXPECT_EQ(headless::pixel(30, row3), 15) << "lesson 3 raised again";
    EXPECT_EQ(headless::pixel(30, row3 + 8), 0);
    EXPECT_EQ(headless::pixel(30, row7), 0) << "lesson 7 sunken";
    EXPECT_EQ(headless::pixel(30, row7 + 8), 15);
    EXPECT_TRUE(showspicture(128, 105, 24, 24, buttonde));
    EXPECT_TRUE(showspicture(128, 155, 24, 24, buttonac));
    EXPECT_TRUE(showspicture(79, 316, 24, 24, buttonac));
}
