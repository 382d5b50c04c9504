// Context help and the main help browser.
#pragma once

#include <cstdint>

// Help contexts of the two windows of the review capability: the offer to drill the missed
// words again, and the notice that there is nothing to review.
constexpr int16_t repeatarea = 100;
constexpr int16_t nothingarea = 101;

// Shows the page of help context maindata.area over the screen and waits on its two boxes;
// returns 1.
int16_t help();
// The wait on the two boxes of a help page whose window ends at row `endy`: 1 MAIN HELP (or any
// key), 2 EXIT HELP (or Esc).
int16_t helpmouse(int16_t endy);
// True when (x, y) is on the word box of a help window whose top-left corner is (left, top).
bool onhelpbox(int16_t x, int16_t y, int16_t left, int16_t top);
// Draws the word box `label` of a help window at (x, y) pressed, the pointer hidden meanwhile.
void presshelpbox(const char *label, int16_t x, int16_t y);
// The main help browser: its list of topics and their pages.
void mainhelp();
int16_t mainhelpmouse();
