// Windows, boxes, regions (to be filled in).
#include "draw/windows.h"

// Regions are four x,y corner pairs, clockwise from the top left: slate goes from (161, 65) to
// (639, 65), (639, 480) and (161, 480).
const int16_t slate[8] = {161, 65, 639, 65, 639, 480, 161, 480};
const int16_t leterase1[8] = {161, 165, 499, 165, 499, 357, 161, 357};
// Shares the left, right and bottom edges of leterase1 but starts 97 rows higher, so it covers
// that region too.
const int16_t leterase2[8] = {161, 68, 499, 68, 499, 357, 161, 357};
const int16_t leterase4[8] = {298, 240, 490, 240, 490, 256, 298, 256};
const int16_t leterase5[8] = {191, 398, 299, 398, 299, 418, 191, 418};
const int16_t leterase6[8] = {550, 450, 630, 450, 630, 466, 550, 466};
const int16_t leterase7[8] = {191, 442, 299, 442, 299, 466, 191, 466};
void wipe(const int16_t *, int16_t) {}
void showwin(int16_t, int16_t, int16_t, int16_t) {}
void showredwin(int16_t, int16_t, int16_t, int16_t, int16_t) {}
void makewordbox(const char *, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t) {}
void dropicon(int16_t, int16_t, int16_t) {}
void clearslate() {}
void clearbutton() {}
void clearname() {}
