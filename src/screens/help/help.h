// Context help, the save prompt on quitting, and the main help browser.
#pragma once

#include <cstdint>

// Shows the page of maindata.area. For the save prompt (area -1) the result is 0 when the
// student chose to save and saving failed, so the program must not end; otherwise 1.
int16_t help();
int16_t helpmouse(int16_t endy);
int16_t offersave();  // 1: the program may end; 0: saving failed
void displaygraphtext();
void mainhelp();
int16_t mainhelpmouse();
// The graph browser and the load chooser put their input mode in maindata.diff; they keep the
// question format it replaced here, so help shows that format's LEVEL gauge over them.
void keepformat(int16_t format);
