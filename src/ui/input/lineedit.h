// The line editor shared by every polling loop, and the mouse start-up and pointer shapes.
#pragma once

#include <cstdint>

extern const uint16_t mousem1[32];  // hand, hot spot (5, 0)
extern const uint16_t mouse4[32];   // arrow, hot spot (2, 0)

// The control code of an extended key's scan code: F1..F10 1001..1010, Shift+ and Ctrl+F1..F10
// 1011..1030, the cursor keys 1100..1103; 0 for a key that means nothing.
int16_t scancode(int scan);
int16_t parsekb(char *strout, int16_t *kbdone, int16_t *endprog, int16_t lenostr);
int16_t inmouse();
int16_t makemouse(int16_t type);
int16_t domouse(int16_t mouset, int16_t x, int16_t y);
