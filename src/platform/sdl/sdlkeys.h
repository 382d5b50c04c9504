// Turning SDL key presses and text into the keyboard's byte stream. Pure functions over SDL's
// key codes and modifier bits, so the whole mapping can be checked as a table.
#pragma once

#include <cstdint>

// The bytes a key press gives when it carries no text of its own: control keys, function and
// cursor keys (0 then the scan code), Ctrl+letter; the control keys give nothing with Alt held.
// Returns how many (0..2) went into `out`.
int keybytes(int32_t sym, uint16_t mod, uint8_t out[2]);

// The bytes of typed text (UTF-8): the trainer's characters (printable ASCII, the German
// letters as their own code page 437 bytes, charset.h); anything else is dropped. Returns how many
// went into `out` (at most `max`).
int textbytes(const char *utf8, uint8_t *out, int max);

// True when the text a key press typed is to be dropped because Alt was held: a key with Alt
// has no character code. Only the key's own character is dropped when the right Alt, or Ctrl
// with Alt, was held, since on many layouts that is AltGr, which types other characters (@, €).
bool textfromalt(int32_t sym, uint16_t mod, const char *utf8);

// Alt+Enter switches between the window and full screen.
bool isfullscreentoggle(int32_t sym, uint16_t mod);
