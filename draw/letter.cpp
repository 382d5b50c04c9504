// Bitmap lettering (to be filled in).
#include "draw/letter.h"

void makeimage(const int16_t *, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void bigstr(const char *, int16_t, int16_t, int16_t) {}
void outstr(const char *, int16_t, int16_t, int16_t) {}
const int16_t *glyphof(uint8_t) { return nullptr; }
