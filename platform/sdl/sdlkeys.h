// Turning SDL key presses and text into the keyboard's byte stream. Pure functions over SDL's
// key codes and modifier bits, so the whole mapping can be checked as a table.
#pragma once

#include <cstdint>

// The bytes a key press gives when it carries no text of its own: control keys, function and
// cursor keys (0 then the scan code), Ctrl+letter. Returns how many (0..2) went into `out`.
int keybytes(int32_t sym, uint16_t mod, uint8_t out[2]);

// The bytes of typed text (UTF-8): printable ASCII as itself, the German letters as the
// control keys the line editor turns into them (ä/Ä Ctrl+A, ö/Ö Ctrl+O, ü/Ü Ctrl+U,
// ß Ctrl+S); anything else is dropped. Returns how many went into `out` (at most `max`).
int textbytes(const char *utf8, uint8_t *out, int max);

// Alt+Enter switches between the window and full screen.
bool isfullscreentoggle(int32_t sym, uint16_t mod);
