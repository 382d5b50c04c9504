// Context help and the main help browser.
#pragma once

#include <cstdint>

#include "ui/input/buttons.h"

// Shows the page of help context maindata.area over the screen and waits on its two boxes;
// returns 1.
int16_t help();
// The wait on the two boxes of a help page whose window ends at row `endy`: 1 MAIN HELP (or any
// key), 2 EXIT HELP (or Esc).
int16_t helpmouse(int16_t endy);
// The word box `label` of a help window or of the save prompt at (x, y) as a button for
// wordbuttons: hit one pixel beyond its right and bottom edges.
wordbutton helpbox(const char *label, int16_t x, int16_t y);
// The main help browser: its list of topics and their pages.
void mainhelp();
int16_t mainhelpmouse();
