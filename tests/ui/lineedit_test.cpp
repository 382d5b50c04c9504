// The line editor in every input mode, its echo, the extended keys, and the pointer regions.
#include "ui/input/lineedit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/state/state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/fixtures.h"
#include "support/screentext.h"
#include "ui/draw/windows.h"

namespace {

class LineEdit : public ::testing::Test {
   protected:
    void SetUp() override { freshprogram(); }
};

// One entry: the line, its finished flag and control code after the keys were typed.
struct Entry {
    std::string line;
    int16_t kbdone = 0;
    int16_t endprog = 0;
};

// Types `keys` and calls the editor for each waiting key, as a polling loop does, until the
// entry is finished or ended; keys left over stay waiting.
Entry typein(int16_t mode, int16_t lenostr, const std::string &keys)
{
    setinputmode(mode);
    headless::type(keys);
    char buf[40] = {};
    Entry e;
    while (kbhit() && e.kbdone == 0 && e.endprog == 0) parsekb(buf, &e.kbdone, &e.endprog, lenostr);
    e.line = buf;
    return e;
}

}  // namespace

TEST_F(LineEdit, KeysInEveryMode)
{
    const struct {
        int16_t mode, lenostr;
        const char *keys, *line;
        int16_t kbdone, endprog;
    } cases[] = {
        {0, 8, "Hund\r", "Hund", 1, 0},
        {0, 8, "Haus\b", "Hau", 0, 0},
        {0, 8, "\b", "", 0, 0},
        {0, 8, "\x1b", "", 0, 1},
        {0, 8, "ab\x1b", "ab", 0, 1},
        {0, 8, "\x01", "\x8E", 0, 0},  // Ctrl+A at the start: A umlaut
        {0, 8,
         "M\x01"
         "d",
         "M\x84"
         "d",
         0, 0},  // elsewhere: a umlaut
        {0, 8,
         "\x0f"
         "x\x0f",
         "\x99"
         "x\x94",
         0, 0},
        {0, 8,
         "\x15"
         "x\x15",
         "\x9A"
         "x\x81",
         0, 0},
        {0, 8,
         "Stra\x13"
         "e",
         "Stra\xE1"
         "e",
         0, 0},  // Ctrl+S: sharp s
        {0, 8, "\x13", "\xE1", 0, 0},
        {0, 8, "a\x02\tb", "ab", 0, 0},  // control bytes
        // A German keyboard's own letters keep their case wherever they are typed.
        {13, 15,
         "M\x9A"
         "LLER",
         "M\x9ALLER", 0, 0},
        {0, 8,
         "\x84"
         "pfel",
         "\x84"
         "pfel",
         0, 0},
        {0, 8, "\x8E\x99\x9A\x94\x81\xE1", "\x8E\x99\x9A\x94\x81\xE1", 0, 0},
        {0, 8,
         "\x82\x80\xFF"
         "b",
         "b", 0, 0},  // other bytes above 127
        {0, 8, " ~\x7f", " ~\x7f", 0, 0},
        {0, 1, "a", "a", 0, 0},
        {0, 1, "ab", "ab", 1, 0},  // one past the length ends the entry and stays in the line
        {0, 3, "abc\x13", "abc\xE1", 1, 0},
        {13, 10, "Anna\r", "Anna", 1, 0},
        {12, 10, "Gei\x13\r", "Gei\xE1", 1, 0},
        {10, 15, "pw\x13", "pw\xE1", 0, 0},
        {11, 15, "pw\x13", "pw\xE1", 0, 0},
        {20, 1, "\x13", "\xE1", 0, 0},
        {50, 1, "x\r", "x", 1, 0},
        {1, 8, "b", "B", 1, 0},  // one key answers, small letters as capitals
        {1, 8, "\r", "\r", 1, 0},
        {2, 8, "\b", "\b", 1, 0},
        {2, 8, "\x7f", "_", 1, 0},
        {2, 8, "\x13", "\x13", 1, 0},
        {1, 8, "\x1b", "", 0, 1},
        {2, 1, "tf", "T", 1, 0},
    };
    for (const auto &c : cases) {
        freshprogram();
        const Entry e = typein(c.mode, c.lenostr, c.keys);
        EXPECT_EQ(e.line, c.line) << "mode " << c.mode << " keys " << c.keys;
        EXPECT_EQ(e.kbdone, c.kbdone) << "mode " << c.mode << " keys " << c.keys;
        EXPECT_EQ(e.endprog, c.endprog) << "mode " << c.mode << " keys " << c.keys;
    }
}

TEST_F(LineEdit, FinishedEntryLeavesFurtherKeysWaiting)
{
    const Entry e = typein(0, 3, "abcdef");
    EXPECT_EQ(e.line, "abcd");
    EXPECT_EQ(e.kbdone, 1);
    EXPECT_TRUE(kbhit());
    EXPECT_EQ(getch(), 'e');
}

TEST_F(LineEdit, SetFlagOrCodeReadsNothing)
{
    // Nothing is queued: a call that read a key would wait and stall.
    char buf[8] = "ab";
    int16_t kbdone = 1, endprog = 0;
    parsekb(buf, &kbdone, &endprog, 8);
    kbdone = 0;
    endprog = 1003;
    parsekb(buf, &kbdone, &endprog, 8);
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(kbdone, 0);
    EXPECT_EQ(endprog, 1003);
}

TEST_F(LineEdit, ExtendedKeysGiveControlCodes)
{
    const struct {
        uint8_t scan;
        int16_t code;
    } cases[] = {{59, 1001}, {61, 1003}, {68, 1010}, {84, 1011},  {86, 1013},
                 {93, 1020}, {94, 1021}, {96, 1023}, {103, 1030}, {72, 1100},
                 {80, 1101}, {73, 1102}, {81, 1103}, {106, 0},  // Alt+F3
                 {71, 0},    {58, 0},    {104, 0}};
    for (int16_t mode : {0, 1, 12}) {
        for (const auto &c : cases) {
            freshprogram();
            setinputmode(mode);
            headless::ext(c.scan);
            char buf[8] = "ab";
            int16_t kbdone = 0, endprog = 0;
            parsekb(buf, &kbdone, &endprog, 8);
            EXPECT_EQ(endprog, c.code) << "mode " << mode << " scan " << int(c.scan);
            EXPECT_EQ(kbdone, 0);
            EXPECT_STREQ(buf, "ab");
            EXPECT_FALSE(kbhit()) << "both bytes are read";
            EXPECT_EQ(headless::count(0, 0, 639, 479, 0), 640 * 480) << "nothing drawn";
        }
    }
}

TEST_F(LineEdit, EchoByModeAndMenuFlag)
{
    enum Shown { plain, dots, nothing };
    const struct {
        int16_t mode, menu;
        Shown shown;
    } cases[] = {{0, 0, plain},    {0, 1, nothing},  {13, 0, plain},   {13, 1, nothing},
                 {10, 0, dots},    {10, 1, dots},    {11, 1, dots},    {12, 0, dots},
                 {12, 1, nothing}, {20, 0, nothing}, {50, 0, nothing}, {1, 0, nothing},
                 {2, 0, nothing}};
    for (const auto &c : cases) {
        freshprogram();
        ifctrl = c.menu;
        const Entry e = typein(c.mode, 10, "Kuh");
        EXPECT_EQ(e.line, c.mode == 1 || c.mode == 2 ? "K" : "Kuh") << c.mode;
        const std::string want = c.shown == plain ? "Kuh " : c.shown == dots ? "``` " : "    ";
        EXPECT_EQ(screentext(298, 240, 4, 15), want) << "mode " << c.mode << " menu " << c.menu;
        EXPECT_EQ(headless::count(0, 0, 639, 479, 15), headless::count(298, 240, 321, 255, 15))
            << "mode " << c.mode << ": nothing drawn elsewhere";
    }
}

TEST_F(LineEdit, EchoWipesTheAnswerLineFirst)
{
    wipe(leterase4, 14);
    typein(0, 8, "Tor\b\b");
    EXPECT_EQ(screentext(298, 240, 3, 15), "T  ");
    EXPECT_EQ(headless::count(298, 240, 490, 256, 14), 0);
    // Backspace on the empty line still redraws the (empty) line.
    wipe(leterase4, 14);
    typein(0, 8, "\b\b");
    EXPECT_EQ(headless::count(298, 240, 490, 256, 0), 193 * 17);
    EXPECT_EQ(headless::pointercounter(), -1) << "the pointer is shown again as it was";
}

TEST_F(LineEdit, PasswordShowsAtMostFourteenDots)
{
    typein(12, 15, "abcd");
    EXPECT_EQ(screentext(298, 240, 5, 15), "```` ");
    freshprogram();
    const Entry e = typein(12, 15, "0123456789abcdef");
    EXPECT_EQ(e.line.size(), 16u);
    EXPECT_EQ(e.kbdone, 1);
    EXPECT_EQ(screentext(298, 240, 16, 15), std::string(14, '`') + "  ");
}

TEST_F(LineEdit, PointerRegions)
{
    // Each step: position, the region before, the region domouse gives.
    const struct {
        int16_t x, y, before, after;
    } steps[] = {{300, 300, 0, 2}, {300, 300, 2, 2}, {300, 63, 2, 3},  {300, 10, 3, 3},
                 {10, 64, 3, 1},   {143, 200, 1, 1}, {144, 200, 1, 1}, {159, 479, 2, 2},
                 {160, 64, 1, 2},  {150, 70, 3, 3},  {639, 0, 0, 3},   {0, 479, 0, 1}};
    for (const auto &s : steps)
        EXPECT_EQ(domouse(s.before, s.x, s.y), s.after)
            << s.x << "," << s.y << " from " << s.before;
}

TEST_F(LineEdit, MouseStartShowsThePointerAtColumn480)
{
    EXPECT_EQ(headless::pointercounter(), -1);
    EXPECT_GT(inmouse(), 0);
    EXPECT_EQ(headless::pointercounter(), 0);
    int x = 0, y = 0;
    headless::pointerpos(&x, &y);
    EXPECT_EQ(x, 480);
}
