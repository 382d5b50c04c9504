// The two bitmap letterings: bigstr (8x16 cells) for all ordinary text, outstr (5x5) for the
// lesson labels. Both are transparent and keep no state.
#pragma once

#include <cstdint>

void makeimage(const int16_t *image, int16_t sizex, int16_t sizey, int16_t x, int16_t y,
               int16_t color);
void bigstr(const char *strin, int16_t x, int16_t y, int16_t color);
void outstr(const char *strin, int16_t x, int16_t y, int16_t color);

// The 16 glyph rows of a character of the 8x16 lettering, or nullptr when it has none.
const int16_t *glyphof(uint8_t code);
