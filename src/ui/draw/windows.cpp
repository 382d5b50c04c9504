// Windows, panels, word boxes, icons by number, the fixed screen regions and their erasers:
// the blocks every screen is built from.
#include "ui/draw/windows.h"

#include "model/state/state.h"
#include "platform/platform.h"
#include "ui/draw/icons.h"
#include "ui/draw/letter.h"

// Region rectangles, corners clockwise from the top left. The slate reaches row 480, one row
// below the screen; the display clips it.
const int16_t slate[8] = {161, 65, 639, 65, 639, 480, 161, 480};
const int16_t leterase1[8] = {161, 165, 499, 165, 499, 357, 161, 357};
const int16_t leterase2[8] = {161, 68, 499, 68, 499, 357, 161, 357};
const int16_t leterase4[8] = {298, 240, 490, 240, 490, 256, 298, 256};
const int16_t leterase5[8] = {191, 398, 299, 398, 299, 418, 191, 418};
const int16_t leterase6[8] = {550, 450, 630, 450, 630, 466, 550, 466};
const int16_t leterase7[8] = {191, 442, 299, 442, 299, 466, 191, 466};

void wipe(const int16_t *region, int16_t colour)
{
    setcolor(colour);
    setfillstyle(1, colour);
    fillpoly(4, region);
}

namespace {
// Four lines through the corners (x, y) and (x2, y2) in the current colour.
void ring(int16_t x, int16_t y, int16_t x2, int16_t y2)
{
    line(x, y, x2, y);
    line(x2, y, x2, y2);
    line(x2, y2, x, y2);
    line(x, y2, x, y);
}

// The frame shared by windows and panels: fill, then rings 0, 1, 4 and 5 (2 and 3 keep the
// fill colour).
void framedwin(int16_t x, int16_t y, int16_t x2, int16_t y2, int16_t fill, int16_t outer,
               int16_t second, int16_t inner4, int16_t inner5)
{
    const int16_t corners[8] = {x, y, x2, y, x2, y2, x, y2};
    wipe(corners, fill);
    setcolor(outer);
    ring(x, y, x2, y2);
    setcolor(second);
    ring(int16_t(x + 1), int16_t(y + 1), int16_t(x2 - 1), int16_t(y2 - 1));
    setcolor(inner4);
    ring(int16_t(x + 4), int16_t(y + 4), int16_t(x2 - 4), int16_t(y2 - 4));
    setcolor(inner5);
    ring(int16_t(x + 5), int16_t(y + 5), int16_t(x2 - 5), int16_t(y2 - 5));
}
}  // namespace

void showwin(int16_t x, int16_t y, int16_t x2, int16_t y2)
{
    framedwin(x, y, x2, y2, 7, 0, 15, 8, 15);
}

void showredwin(int16_t x, int16_t y, int16_t x2, int16_t y2, int16_t color)
{
    framedwin(x, y, x2, y2, color, 15, 0, int16_t(color + 8), 0);
}

void makewordbox(const char *letter, int16_t x, int16_t y, int16_t sizex, int16_t sizey,
                 int16_t letcolor, int16_t clikd)
{
    const int16_t right = int16_t(x + 12 * sizex - 1);
    const int16_t bottom = int16_t(y + 20 * sizey - 1);
    setcolor(7);
    for (int16_t col = x; col <= right; col++) line(col, y, col, bottom);
    // Edges in this order, so the top right and bottom left corners take the later colour.
    if (clikd == 0 || clikd == 1) {
        const int16_t topleft = clikd == 1 ? 0 : 15;
        const int16_t bottomright = clikd == 1 ? 15 : 0;
        setcolor(topleft);
        line(x, y, right, y);
        line(x, bottom, x, y);
        setcolor(bottomright);
        line(right, y, right, bottom);
        line(right, bottom, x, bottom);
    }
    bigstr(letter, int16_t(x + 2 * sizex), int16_t(y + 2), letcolor);
}

void dropicon(int16_t number, int16_t x, int16_t y)
{
    const uint8_t *image = iconimage(number);
    if (image != nullptr) putimage(x, y, image, 0);
}

void clearslate()
{
    wipe(slate, 0);
}

void clearbutton()
{
    showredwin(0, 65, 160, 370, 3);
}

namespace {
// One line of the name panel, centred on column 82.
void namecentred(const char *text, int16_t y)
{
    int16_t n = 0;
    while (text[n] != 0) n++;
    bigstr(text, int16_t(82 - 4 * n), y, 15);
}
}  // namespace

void clearname()
{
    showredwin(0, 371, 160, 478, 4);
    if (persondata.loaded > 0) {
        namecentred(persondata.fname, 385);
        namecentred(persondata.lname, 415);
        namecentred(persondata.clas, 451);
    }
}
