// The SDL2 backend's key mapping as tables: key presses and typed text in, the keyboard's
// byte stream out.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/sdlkeys.h"

namespace {
// Returns what keybytes wrote for one key press as ints, so that a failing comparison prints
// numbers. An empty vector stands for a key that gives no byte. The count is used as it comes, so
// keybytes must stay within the two bytes of out.
std::vector<int> pressed(int32_t sym, uint16_t mod)
{
    // No expected row holds 0xEE (238), so a count larger than the number of bytes really written
    // shows up in the result.
    uint8_t out[2] = {0xEE, 0xEE};
    const int n = keybytes(sym, mod, out);
    return std::vector<int>(out, out + n);
}

// Same idea for typed text. The limit handed to textbytes is max and not the size of out, so a
// caller must not ask for more than 32.
std::vector<int> typed(const char *utf8, int max = 32)
{
    uint8_t out[32];
    const int n = textbytes(utf8, out, max);
    return std::vector<int>(out, out + n);
}
}  // namespace

// An ordinary key gives one byte, and Ctrl with a letter gives the letter's place in the alphabet
// (S is 19). Function and cursor keys give 0 and then a code: F1 to F10 start at 59, with Shift at
// 84, with Ctrl at 94 and with Alt at 104, so Alt+F10 is 104 + 9 = 113.
TEST(SdlKeys, KeyPressesGiveControlBytesAndScanCodes)
{
    using v = std::vector<int>;
    // Rows with empty bytes matter as much as the others: a letter that gave a byte here and again
    // as typed text would arrive twice.
    const struct {
        int32_t sym;
        uint16_t mod;
        v bytes;
        const char *what;
    } cases[] = {
        {SDLK_RETURN, KMOD_NONE, {13}, "Enter"},
        {SDLK_KP_ENTER, KMOD_NONE, {13}, "keypad Enter"},
        {SDLK_BACKSPACE, KMOD_NONE, {8}, "Backspace"},
        {SDLK_ESCAPE, KMOD_NONE, {27}, "Esc"},
        {SDLK_TAB, KMOD_NONE, {9}, "Tab"},
        {SDLK_BACKSPACE, KMOD_LALT, {}, "Alt+Backspace"},
        {SDLK_ESCAPE, KMOD_LALT, {}, "Alt+Esc"},
        {SDLK_TAB, KMOD_RALT, {}, "Alt+Tab"},
        {SDLK_a, KMOD_LALT, {}, "Alt+A"},
        {SDLK_a, KMOD_LCTRL, {1}, "Ctrl+A"},
        {SDLK_o, KMOD_RCTRL, {15}, "Ctrl+O"},
        {SDLK_s, KMOD_LCTRL, {19}, "Ctrl+S"},
        {SDLK_u, KMOD_LCTRL | KMOD_LSHIFT, {21}, "Ctrl+Shift+U"},
        {SDLK_z, KMOD_LCTRL, {26}, "Ctrl+Z"},
        {SDLK_q, KMOD_LCTRL | KMOD_LALT, {}, "Ctrl+Alt is AltGr and types text"},
        {SDLK_a, KMOD_NONE, {}, "a letter comes as text"},
        {SDLK_F1, KMOD_NONE, {0, 59}, "F1"},
        {SDLK_F10, KMOD_NONE, {0, 68}, "F10"},
        {SDLK_F1, KMOD_LSHIFT, {0, 84}, "Shift+F1"},
        {SDLK_F10, KMOD_RSHIFT, {0, 93}, "Shift+F10"},
        {SDLK_F1, KMOD_LCTRL, {0, 94}, "Ctrl+F1"},
        {SDLK_F10, KMOD_RCTRL, {0, 103}, "Ctrl+F10"},
        {SDLK_F1, KMOD_LALT, {0, 104}, "Alt+F1"},
        {SDLK_F10, KMOD_LALT | KMOD_LSHIFT, {0, 113}, "Alt wins over Shift"},
        {SDLK_F11, KMOD_NONE, {}, "F11 has no code"},
        {SDLK_UP, KMOD_NONE, {0, 72}, "Up"},
        {SDLK_DOWN, KMOD_NONE, {0, 80}, "Down"},
        {SDLK_LEFT, KMOD_NONE, {0, 75}, "Left"},
        {SDLK_RIGHT, KMOD_NONE, {0, 77}, "Right"},
        {SDLK_PAGEUP, KMOD_NONE, {0, 73}, "PgUp"},
        {SDLK_PAGEDOWN, KMOD_NONE, {0, 81}, "PgDn"},
        {SDLK_HOME, KMOD_NONE, {0, 71}, "Home"},
        {SDLK_END, KMOD_NONE, {0, 79}, "End"},
        {SDLK_INSERT, KMOD_NONE, {0, 82}, "Insert"},
        {SDLK_DELETE, KMOD_NONE, {0, 83}, "Delete"},
        {SDLK_KP_8, KMOD_NONE, {0, 72}, "keypad Up without Num Lock"},
        {SDLK_KP_PERIOD, KMOD_NONE, {0, 83}, "keypad Delete without Num Lock"},
        {SDLK_KP_8, KMOD_NUM, {}, "keypad 8 with Num Lock comes as text"},
    };
    for (const auto &c : cases) EXPECT_EQ(pressed(c.sym, c.mod), c.bytes) << c.what;
}

// The input is UTF-8 and the output has one byte per character, so the seven bytes of MÜLLER
// become six. A character without a code is left out and the text after it goes on.
TEST(SdlKeys, TypedTextKeepsAsciiAndGivesGermanLettersTheirOwnCodes)
{
    using v = std::vector<int>;
    // The last literal is split because a hex escape takes in every hex digit that follows:
    // written in one piece, the b would become part of the escape.
    const struct {
        const char *text;
        v bytes;
    } cases[] = {
        {"a", {'a'}},
        {" Az~", {' ', 'A', 'z', '~'}},
        {"\xC3\xA4\xC3\x84", {132, 142}},  // ä Ä
        {"\xC3\xB6\xC3\x96", {148, 153}},  // ö Ö
        {"\xC3\xBC\xC3\x9C", {129, 154}},  // ü Ü
        {"\xC3\x9F", {225}},               // ß
        {"M\xC3\x9CLLER", {'M', 154, 'L', 'L', 'E', 'R'}},
        {"\xC3\xA9x", {'x'}},  // é has no byte
        {"\xE2\x82\xAC", {}},  // the euro sign neither
        {"\x01\x7F", {}},      // control bytes are not text
        {"\xC3(", {'('}},      // a broken sequence loses its lead byte only
        {"\xC3", {}},
        {"\x9F"
         "b",
         {'b'}},
    };
    for (const auto &c : cases) EXPECT_EQ(typed(c.text), c.bytes) << c.text;
    // With room for two bytes, the third letter is cut off and the first two are still delivered.
    EXPECT_EQ(typed("abc", 2), (v{'a', 'b'})) << "never more than asked for";
}

// What counts is whether the text is more than the key itself. Right Alt or Ctrl+Alt with Q keeps
// "@" but drops "q", while left Alt alone drops whatever comes, even the quotation mark of
// Shift+2. The last row shows that letter case makes no difference for umlauts either: key ä with
// text Ä is dropped.
TEST(SdlKeys, AKeyWithAltHeldTypesNothingButAltGrStillTypes)
{
    const struct {
        int32_t sym;
        uint16_t mod;
        const char *text;
        bool dropped;
        const char *what;
    } cases[] = {
        {SDLK_a, KMOD_NONE, "a", false, "a plain letter"},
        {SDLK_a, KMOD_LSHIFT, "A", false, "Shift"},
        {SDLK_a, KMOD_LALT, "a", true, "Alt+A"},
        {SDLK_a, KMOD_LALT | KMOD_LSHIFT, "A", true, "Alt+Shift+A"},
        {SDLK_2, KMOD_LALT, "2", true, "Alt+2"},
        {SDLK_2, KMOD_LALT | KMOD_LSHIFT, "\"", true, "Alt+Shift+2"},
        {SDLK_a, KMOD_RALT, "a", true, "right Alt as plain Alt"},
        {SDLK_q, KMOD_RALT, "@", false, "AltGr+Q on a German keyboard"},
        {SDLK_e, KMOD_RALT, "\xE2\x82\xAC", false, "AltGr+E: the euro sign"},
        {SDLK_q, KMOD_LCTRL | KMOD_LALT, "@", false, "Ctrl+Alt as AltGr"},
        {SDLK_q, KMOD_LCTRL | KMOD_LALT, "q", true, "Ctrl+Alt typing the key itself"},
        {0xE4, KMOD_RALT, "\xC3\x84", true, "right Alt with the German a umlaut key"},
    };
    for (const auto &c : cases) EXPECT_EQ(textfromalt(c.sym, c.mod, c.text), c.dropped) << c.what;
}

// Either Enter key with either Alt switches.
TEST(SdlKeys, AltEnterTogglesFullScreen)
{
    EXPECT_TRUE(isfullscreentoggle(SDLK_RETURN, KMOD_LALT));
    EXPECT_TRUE(isfullscreentoggle(SDLK_KP_ENTER, KMOD_RALT));
    // Without Alt, Enter must stay an ordinary key, or the program would never get its byte 13.
    EXPECT_FALSE(isfullscreentoggle(SDLK_RETURN, KMOD_NONE));
    EXPECT_FALSE(isfullscreentoggle(SDLK_RETURN, KMOD_LCTRL));
    EXPECT_FALSE(isfullscreentoggle(SDLK_a, KMOD_LALT));
}
