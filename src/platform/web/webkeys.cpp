// Key mapping from a browser's KeyboardEvent to the keyboard's byte stream (see webkeys.h).
#include "platform/web/webkeys.h"

#include <cstring>

#include "charset/charset.h"

namespace {
// Scan codes of the keys without a character code, by the event's `key` name. The keypad's
// cursor keys arrive under these names when Num Lock is off.
struct extkey {
    const char *name;
    uint8_t scan;
};
constexpr extkey cursorkeys[] = {
    {"ArrowUp", 72},  {"ArrowDown", 80}, {"ArrowLeft", 75}, {"ArrowRight", 77}, {"PageUp", 73},
    {"PageDown", 81}, {"Home", 71},      {"End", 79},       {"Insert", 82},     {"Delete", 83},
};

// The letter a key stands for with Ctrl held: the layout's letter when the key names one,
// otherwise the letter printed at that place of a US keyboard (KeyA..KeyZ).
int ctrlletter(const char *key, const char *code)
{
    if (key[0] != 0 && key[1] == 0) {
        const char c = key[0];
        if (c >= 'a' && c <= 'z') return c - 'a';
        if (c >= 'A' && c <= 'Z') return c - 'A';
    }
    if (std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z' && code[4] == 0)
        return code[3] - 'A';
    return -1;
}
}  // namespace

bool webfullscreentoggle(const char *key, int mods)
{
    return std::strcmp(key, "Enter") == 0 && (mods & webalt) && !(mods & webctrl);
}

int webkeybytes(const char *key, const char *code, int mods, uint8_t out[2])
{
    if (std::strcmp(key, "Enter") == 0) return keysingle(13, out);
    if (std::strcmp(key, "Backspace") == 0) return keysingle(8, out);
    if (std::strcmp(key, "Escape") == 0) return keysingle(27, out);
    if (std::strcmp(key, "Tab") == 0) return keysingle(9, out);
    if (key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
        int n = key[1] - '0';
        if (key[2] == '0' && key[3] == 0 && n == 1)
            n = 10;
        else if (key[2] != 0)
            return 0;
        return functionkey(n - 1, (mods & webshift) != 0, (mods & webctrl) != 0,
                           (mods & webalt) != 0, out);
    }
    for (const extkey &k : cursorkeys)
        if (std::strcmp(key, k.name) == 0) return keyextended(k.scan, out);
    // Ctrl with Alt is AltGr on many layouts and types text; Ctrl alone makes a control key.
    const bool ctrl = (mods & webctrl) && !(mods & webalt);
    if (ctrl) {
        const int letter = ctrlletter(key, code);
        return letter >= 0 ? keysingle(uint8_t(letter + 1), out) : 0;
    }
    if (mods & webmeta) return 0;  // the system's own shortcuts
    // A key that types one of the trainer's characters: the German letters as their own bytes,
    // as the desktop window gives them, so that the line editor keeps Ä and ä apart.
    const int16_t b = trainerbyte(utf8single(key));
    return b >= 0 ? keysingle(uint8_t(b), out) : 0;
}
