// Key mapping from SDL key events to the keyboard's byte stream (see sdlkeys.h).
#include "platform/sdl/sdlkeys.h"

#include <SDL.h>

#include <cstring>

#include "charset/charset.h"

namespace {
// Scan codes of the keys without a character code.
struct extkey {
    int32_t sym;
    uint8_t scan;
};
constexpr extkey cursorkeys[] = {
    {SDLK_UP, 72},       {SDLK_DOWN, 80}, {SDLK_LEFT, 75}, {SDLK_RIGHT, 77},  {SDLK_PAGEUP, 73},
    {SDLK_PAGEDOWN, 81}, {SDLK_HOME, 71}, {SDLK_END, 79},  {SDLK_INSERT, 82}, {SDLK_DELETE, 83},
};
// The keypad's cursor keys, when Num Lock is off.
constexpr extkey keypadkeys[] = {
    {SDLK_KP_8, 72}, {SDLK_KP_2, 80}, {SDLK_KP_4, 75}, {SDLK_KP_6, 77}, {SDLK_KP_9, 73},
    {SDLK_KP_3, 81}, {SDLK_KP_7, 71}, {SDLK_KP_1, 79}, {SDLK_KP_0, 82}, {SDLK_KP_PERIOD, 83},
};

constexpr bool alt(uint16_t mod)
{
    return mod & KMOD_ALT;
}
constexpr bool ctrl(uint16_t mod)
{
    return mod & KMOD_CTRL;
}
constexpr bool shift(uint16_t mod)
{
    return mod & KMOD_SHIFT;
}

}  // namespace

bool isfullscreentoggle(int32_t sym, uint16_t mod)
{
    return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && alt(mod);
}

int keybytes(int32_t sym, uint16_t mod, uint8_t out[2])
{
    // With Alt held these keys have no character code either.
    const bool plain = !alt(mod);
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return plain ? keysingle(13, out) : 0;
        case SDLK_BACKSPACE:
            return plain ? keysingle(8, out) : 0;
        case SDLK_ESCAPE:
            return plain ? keysingle(27, out) : 0;
        case SDLK_TAB:
            return plain ? keysingle(9, out) : 0;
        default:
            break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        return functionkey(int(sym - SDLK_F1), shift(mod), ctrl(mod), alt(mod), out);
    }
    for (const extkey &k : cursorkeys)
        if (k.sym == sym) return keyextended(k.scan, out);
    if (!(mod & KMOD_NUM))
        for (const extkey &k : keypadkeys)
            if (k.sym == sym) return keyextended(k.scan, out);
    // Ctrl+letter gives 1..26; with Alt as well it is AltGr on many layouts, and types text.
    if (ctrl(mod) && !alt(mod) && sym >= SDLK_a && sym <= SDLK_z)
        return keysingle(uint8_t(sym - SDLK_a + 1), out);
    return 0;
}

int textbytes(const char *utf8, uint8_t *out, int max)
{
    int n = 0;
    const size_t size = std::strlen(utf8);
    for (size_t at = 0; at < size && n < max;) {
        const int16_t b = trainerbyte(utf8decode(utf8, size, &at));
        if (b >= 0) out[n++] = uint8_t(b);
    }
    return n;
}

bool textfromalt(int32_t sym, uint16_t mod, const char *utf8)
{
    if (!alt(mod)) return false;
    const bool leftaltonly = (mod & KMOD_LALT) && !(mod & KMOD_RALT) && !ctrl(mod);
    if (leftaltonly) return true;
    // Right Alt, or Ctrl+Alt: plain Alt when the key typed its own character.
    const int32_t cp = utf8single(utf8);
    if (cp < 0) return false;
    // Key codes are the small letters; Latin-1 capitals lie 0x20 below theirs (× excepted).
    int32_t lower = cp;
    if (cp >= 'A' && cp <= 'Z')
        lower = cp - 'A' + 'a';
    else if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
        lower = cp + 0x20;
    return lower == sym;
}
