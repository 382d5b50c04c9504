// Windows, panels, word boxes, icons by number, the fixed screen regions and their erasers.
// None of these hides the pointer; callers do.
#pragma once

#include <cstdint>

// Region rectangles: four corners (top left, top right, bottom right, bottom left), x then y.
extern const int16_t slate[8];
extern const int16_t leterase1[8];
extern const int16_t leterase2[8];
extern const int16_t leterase4[8];
extern const int16_t leterase5[8];
extern const int16_t leterase6[8];
extern const int16_t leterase7[8];

// Fills a region solid in `colour`, edges included (drawing colour and fill both set to it).
void wipe(const int16_t *region, int16_t colour);

void showwin(int16_t x, int16_t y, int16_t x2, int16_t y2);
void showredwin(int16_t x, int16_t y, int16_t x2, int16_t y2, int16_t color);
void makewordbox(const char *letter, int16_t x, int16_t y, int16_t sizex, int16_t sizey,
                 int16_t letcolor, int16_t clikd);
void dropicon(int16_t number, int16_t x, int16_t y);
void clearslate();
void clearbutton();
void clearname();
