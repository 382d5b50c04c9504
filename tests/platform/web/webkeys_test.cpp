// The web backend's key mapping as a table: a KeyboardEvent's key and code names and modifier
// flags in, the same keyboard bytes as the desktop window gives out.
#include "platform/web/webkeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/state/state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "support/fixtures.h"
#include "ui/input/lineedit.h"

namespace {
// The count that webkeybytes returns decides how much of out is kept, so a key that gives nothing
// becomes an empty vector. The count must stay within 0 to 2, the size of out.
std::vector<int> bytes(const char *key, const char *code, int mods)
{
    // No row of the table expects 0xEE, so a byte that is counted but not written shows up as a
    // mismatch instead of passing as a plausible zero.
    uint8_t out[2] = {0xEE, 0xEE};
    const int n = webkeybytes(key, code, mods, out);
    return std::vector<int>(out, out + n);
}

// The line a fill-in-the-blank answer gets from these key events, each fed to the keyboard as
// the web backend feeds it and read by the line editor as a polling loop reads it.
std::string typedline(const std::vector<std::pair<const char *, int>> &keys)
{
    // All lines of a test are typed within one test body, so the reset between them has to happen
    // here.
    freshprogram();
    maindata.diff = 0;
    for (const auto &[key, mods] : keys) {
        uint8_t out[2];
        // The code name is left empty, so these lines can only use keys whose key name and
        // modifiers settle the result. A Ctrl key of a non-Latin layout would need its place as
        // well.
        const int n = webkeybytes(key, "", mods, out);
        // A key without bytes feeds nothing, and a two-byte key goes in as two separate entries,
        // the zero first.
        for (int i = 0; i < n; ++i) headless::key(out[i]);
    }
    char line[40] = {};
    // The line needs no Enter: the loop also stops when the keyboard runs empty, and what has been
    // typed so far is the result.
    int16_t done = 0, end = 0;
    while (kbhit() && done == 0 && end == 0) parsekb(line, &done, &end, 20);
    return line;
}
}  // namespace

TEST(WebKeys, KeyEventsGiveTheDesktopBytes)
{
    using v = std::vector<int>;
    const struct {
        // Key comes first and code settles only some cases: Numpad8 gives {0, 72} or '8' depending
        // on key, and Ctrl with "z" on KeyY gives 26, not the 25 of Y, while Ctrl with "ф" on KeyA
        // falls back to the place and gives 1.
        const char *key, *code;
        int mods;
        // The whole vector is compared, count included. Cursor and function keys are a zero and a
        // second byte: for F1 to F10 that byte starts at 59 plain, 84 with Shift, 94 with Ctrl and
        // 104 with Alt, so Ctrl+F10 is 94 + 9 = 103.
        v out;
        const char *what;
    } cases[] = {
        {"Enter", "Enter", 0, {13}, "Enter"},
        {"Enter", "NumpadEnter", 0, {13}, "keypad Enter"},
        {"Backspace", "Backspace", 0, {8}, "Backspace"},
        {"Escape", "Escape", 0, {27}, "Esc"},
        {"Tab", "Tab", 0, {9}, "Tab"},
        {"a", "KeyA", 0, {'a'}, "a letter"},
        {"A", "KeyA", webshift, {'A'}, "a capital"},
        {" ", "Space", 0, {' '}, "space"},
        {"~", "Backquote", webshift, {'~'}, "printable ASCII"},
        {"ä", "Quote", 0, {132}, "ä as its own byte"},
        {"Ä", "Quote", webshift, {142}, "Ä, apart from ä"},
        {"ö", "Semicolon", 0, {148}, "ö"},
        {"Ö", "Semicolon", webshift, {153}, "Ö"},
        {"ü", "BracketLeft", 0, {129}, "ü"},
        {"Ü", "BracketLeft", webshift, {154}, "Ü"},
        {"ß", "Minus", 0, {225}, "ß"},
        {"é", "Digit2", 0, {}, "a letter the trainer cannot show"},
        {"€", "KeyE", webctrl | webalt, {}, "AltGr text outside ASCII"},
        {"@", "KeyQ", webctrl | webalt, {'@'}, "AltGr (Ctrl+Alt) types text"},
        {"a", "KeyA", webctrl, {1}, "Ctrl+A"},
        {"o", "KeyO", webctrl, {15}, "Ctrl+O"},
        {"U", "KeyU", webctrl | webshift, {21}, "Ctrl+Shift+U"},
        {"s", "KeyS", webctrl, {19}, "Ctrl+S"},
        {"z", "KeyY", webctrl, {26}, "Ctrl+Z on a German layout goes by the letter"},
        {"ф", "KeyA", webctrl, {1}, "Ctrl with a non-Latin layout goes by the key's place"},
        {"1", "Digit1", webctrl, {}, "Ctrl+digit gives nothing"},
        {"a", "KeyA", webmeta, {}, "Meta shortcuts stay with the system"},
        {"F1", "F1", 0, {0, 59}, "F1"},
        {"F10", "F10", 0, {0, 68}, "F10"},
        {"F1", "F1", webshift, {0, 84}, "Shift+F1"},
        {"F10", "F10", webctrl, {0, 103}, "Ctrl+F10"},
        {"F1", "F1", webalt, {0, 104}, "Alt+F1"},
        {"F10", "F10", webalt | webshift, {0, 113}, "Alt wins over Shift"},
        {"F11", "F11", 0, {}, "F11 has no code"},
        {"F", "KeyF", webshift, {'F'}, "the letter F"},
        {"ArrowUp", "ArrowUp", 0, {0, 72}, "Up"},
        {"ArrowDown", "ArrowDown", 0, {0, 80}, "Down"},
        {"ArrowLeft", "ArrowLeft", 0, {0, 75}, "Left"},
        {"ArrowRight", "ArrowRight", 0, {0, 77}, "Right"},
        {"PageUp", "PageUp", 0, {0, 73}, "PgUp"},
        {"PageDown", "PageDown", 0, {0, 81}, "PgDn"},
        {"Home", "Home", 0, {0, 71}, "Home"},
        {"End", "End", 0, {0, 79}, "End"},
        {"Insert", "Insert", 0, {0, 82}, "Insert"},
        {"Delete", "Delete", 0, {0, 83}, "Delete"},
        {"ArrowUp", "Numpad8", 0, {0, 72}, "keypad Up without Num Lock"},
        {"8", "Numpad8", 0, {'8'}, "keypad 8 with Num Lock"},
        {"Shift", "ShiftLeft", webshift, {}, "a lone modifier"},
        {"Dead", "Equal", 0, {}, "a dead key"},
        {"", "", 0, {}, "nothing"},
        {"\xC3", "KeyA", 0, {}, "broken UTF-8"},
    };
    for (const auto &c : cases) EXPECT_EQ(bytes(c.key, c.code, c.mods), c.out) << c.what;
}

TEST(WebKeys, AltEnterSwitchesFullScreen)
{
    EXPECT_TRUE(webfullscreentoggle("Enter", webalt));
    EXPECT_FALSE(webfullscreentoggle("Enter", 0));
    // Ctrl and Alt together are how AltGr arrives, which types text, so the pair must not count as
    // Alt.
    EXPECT_FALSE(webfullscreentoggle("Enter", webalt | webctrl));
    EXPECT_FALSE(webfullscreentoggle("x", webalt));
}

// A German keyboard's own letters keep their case wherever they are typed, as on the desktop;
// only Ctrl+A, Ctrl+O and Ctrl+U go by the place in the line.
TEST(WebKeys, GermanKeysKeepTheirCaseInTheLine)
{
    const struct {
        std::vector<std::pair<const char *, int>> keys;
        // Bytes as the trainer stores them: Ctrl+A twice gives 0x8e (Ä) in first place, then 0x84
        // (ä), whereas a typed "ä" stays 0x84 even in first place. A hex escape swallows every hex
        // digit after it, so split the literal if a digit or a letter from a to f has to follow
        // one.
        const char *line;
    } cases[] = {
        {{{"B", webshift}, {"Ä", webshift}, {"r", 0}}, "B\x8er"},
        {{{"ä", 0}, {"r", 0}, {"g", 0}}, "\x84rg"},
        {{{"ö", 0}, {"Ö", webshift}, {"ü", 0}, {"Ü", webshift}, {"ß", 0}}, "\x94\x99\x81\x9a\xe1"},
        {{{"a", webctrl}, {"a", webctrl}}, "\x8e\x84"},
        {{{"x", 0}, {"u", webctrl}, {"s", webctrl}}, "x\x81\xe1"},
    };
    for (const auto &c : cases) EXPECT_EQ(typedline(c.keys), c.line);
}
