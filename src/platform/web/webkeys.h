// Turning a browser's KeyboardEvent (its `key` and `code` strings and modifier flags) into the
// keyboard's byte stream, the same bytes the desktop window gives. Pure functions, so the whole
// mapping is checked as a table by the native tests.
#pragma once

#include <cstdint>

// Modifier flags of a key event.
constexpr int webshift = 1;
constexpr int webctrl = 2;
constexpr int webalt = 4;
constexpr int webmeta = 8;

// The bytes a key press gives: printable ASCII as itself, ä Ä ö Ö ü Ü ß as their own code page
// 437 bytes (charset.h), Enter, Backspace, Esc and Tab, function and cursor keys as 0 and
// the scan code, Ctrl+letter as 1..26. Returns how many (0..2) went into `out`; 0 for a key
// that gives nothing (a lone modifier, a dead key, a character the trainer cannot show).
int webkeybytes(const char *key, const char *code, int mods, uint8_t out[2]);

// Alt+Enter switches the page between the window and full screen, as on the desktop.
bool webfullscreentoggle(const char *key, int mods);
