// What the pull-down menus share: menus of text rows (window, texts, hit bands, separators),
// the button tests of their polling loops and the reading of one key.
#pragma once

#include <cstdint>

// One row of a text menu: its text, where the text stands and the rows of pixels it owns.
struct menurow {
    const char *text;
    int16_t texty;
    int16_t top, bottom;  // hit band, both ends included
};

// A menu of text rows under the control panel.
struct rowmenu {
    int16_t left, top, right, bottom;  // window corners
    int16_t textx;                     // column of every row text
    int16_t hitleft, hitright;         // columns in which a row is hit
    const menurow *rows;               // rows 1..nrows at rows[0..nrows-1]
    int16_t nrows;
    const int16_t *darkrules;  // rows of the dark grey separators
    int16_t ndark;
    const int16_t *lightrules;  // rows of the white separators
    int16_t nlight;
    int16_t rulefrom, ruleto;  // columns the separators span
};

// Text colours of a menu row.
constexpr int16_t unlit = 0;
constexpr int16_t lit = 5;

// Only the left button alone latches a press; only all buttons up is a release.
constexpr bool leftalone(int16_t button)
{
    return button == 1;
}
constexpr bool allup(int16_t button)
{
    return button == 0;
}

// Draws the window, every row text unlit and the separators, with the pointer hidden.
void openrows(const rowmenu &m);
// The row (1..nrows) under (x, y), or 0.
int16_t rowat(const rowmenu &m, int16_t x, int16_t y);
// Draws the text of row `row` (1..nrows; 0 draws nothing) in `colour`. The pointer is the
// caller's to hide.
void drawrow(const rowmenu &m, int16_t row, int16_t colour);
// Draws every row text unlit, with the pointer hidden.
void unlightall(const rowmenu &m);
// Reads one waiting key through the line editor with a fresh one-character line; control codes
// land in *endprog.
void readmenukey(int16_t *endprog);
