// Shared framebuffer and drawing (to be filled in).
#include "shell/platform.h"

// Supplies a fixed 16-entry colour table and inert versions of the drawing, mouse, keyboard, clock
// and formatting calls. Nothing is kept between calls: drawing leaves no trace, so getpixel gives
// 0 whatever was put, and the queries answer with constants.
const uint32_t palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                              0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                              0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
void initgraph(int16_t *, int16_t *, const char *) {}
int16_t graphresult() { return 0; }
const char *grapherrormsg(int16_t) { return ""; }
void closegraph() {}
void setcolor(int16_t) {}
void setfillstyle(int16_t, int16_t) {}
void line(int16_t, int16_t, int16_t, int16_t) {}
void drawpoly(int16_t, const int16_t *) {}
void fillpoly(int16_t, const int16_t *) {}
void floodfill(int16_t, int16_t, int16_t) {}
void sector(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void putimage(int16_t, int16_t, const uint8_t *, int16_t) {}
void putpixel(int16_t, int16_t, int16_t) {}
uint8_t getpixel(int16_t, int16_t) { return 0; }
int16_t mousereset(int16_t *b) { if (b) *b = 0; return 0; }
void mouseshow() {}
void mousehide() {}
// Each pointer is written without a test, so all three must be valid; mousereset accepts null.
void mousestate(int16_t *b, int16_t *x, int16_t *y) { *b = 0; *x = 0; *y = 0; }
void mousesetpos(int16_t, int16_t) {}
void mousexrange(int16_t, int16_t) {}
void mouseyrange(int16_t, int16_t) {}
void mouseshape(int16_t, int16_t, const uint16_t *) {}
int kbhit() { return 0; }
// Returns 27, the Escape code, at once and without waiting, even though kbhit reports no key.
int getch() { return 27; }
int16_t closerequests() { return 0; }
void closeaccepted() {}
namespace sys {
int32_t time() { return 0; }
void sleep(int16_t) {}
void srand(uint32_t) {}
int16_t rand() { return 0; }
}  // namespace sys
// Leaves an empty string, so `out` needs room for at least one byte.
void fmtsig(double, int, char *out) { out[0] = 0; }
const char *exedir() { return ""; }
