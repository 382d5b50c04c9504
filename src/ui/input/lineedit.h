// The line editor shared by every polling loop, and the mouse start-up and pointer shapes.
#pragma once

#include <cstdint>

extern const uint16_t mousem1[32];  // hand, hot spot (5, 0)
extern const uint16_t mouse4[32];   // arrow, hot spot (2, 0)

// Reads one waiting key into the line `strout` of at most `lenostr` + 1 characters, echoed as the
// input mode asks: Enter (or a line one past `lenostr`) sets *kbdone, Esc sets *endprog to 1, a
// function or cursor key puts its control code in *endprog; in the answer-button formats every
// other key is a one-key answer. Nothing while *kbdone or *endprog is already set.
void parsekb(char *strout, int16_t *kbdone, int16_t *endprog, int16_t lenostr);
// The control code of an extended key's scan code: F1..F10 1001..1010, Shift+ and Ctrl+F1..F10
// 1011..1030, the cursor keys 1100..1103; 0 for a key that means nothing.
int16_t scancode(int scan);
// Starts the mouse, shows the pointer and puts it mid-screen; the number of buttons, 0 for none.
int16_t inmouse();
// Sets the pointer shape: -1 the hand (over the control panel), 0 or 4 the arrow.
void makemouse(int16_t type);
// Sets the pointer shape of the region under (x, y) when it is not `mouset`, the region before:
// 3 the control panel, 2 the work area, 1 the button panel. Returns the region now.
int16_t domouse(int16_t mouset, int16_t x, int16_t y);
