// Reads text back from the headless framebuffer by matching 8x16 cells of one colour against
// the glyph table, so a test can assert what a screen says without restating how it is drawn.
#pragma once

#include <cstdint>
#include <string>

// The `n` characters whose cells start at (x, y), x advancing by 8, in colour `colour`.
// A cell with no pixel of that colour reads as ' ', one that matches no glyph as '?'.
std::string screentext(int x, int y, int n, int colour);

// True when `text` is drawn at (x, y) in `colour` (spaces in `text` match any cell).
bool showstext(int x, int y, const std::string &text, int colour);
