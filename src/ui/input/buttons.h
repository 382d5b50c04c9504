// The on-screen keyboard, answer buttons, chooser buttons and graph selectors: their codes,
// boxes, labels, hit-testing and click handling.
#pragma once

#include <cstdint>

// The button code of the key under (x, y) in input mode `mode`: 0 on no key, -1 for a mode
// without keys.
int16_t getbutton(int16_t x, int16_t y, int16_t mode);
// The left column and the top row of the box of key `code`; -1 for no such key.
int16_t getboxx(int16_t code);
int16_t getboxy(int16_t code);
// The label of key `code` (in the scratch buffer cheesewhiz), empty for a key without one.
char *retstr(int16_t code);
// A lesson row of the graph browser drawn raised (white top and left) or sunken.
void lessonrow(int16_t code, bool sunken);
// Draws the on-screen keyboard of fill in the blank in the button panel.
void makelvl0();
// One pass of a polling loop's click handling, the mouse at (x, y) with buttons `button`: a
// control-panel press puts the icon's control code in *buttonstat and sets *endprog; a press in
// the button panel puts the key's code in *buttonstat, draws it pressed and sets *buttonpos
// while it is held; the release draws it raised. True when HELP was clicked: the caller shows
// help (help()) and goes on.
bool clickbutton(int16_t x, int16_t y, int16_t button, int16_t *buttonpos, int16_t *buttonstat,
                 int16_t *endprog);
// Turns the released key *buttonstat (`buttonpos` 0) into typing on the line `strout` of at
// most `lenostr` + 1 characters: a letter, backspace or Enter of the on-screen keyboard, or the
// letter of an answer button; sets *kbdone when the entry is finished.
void parseinput(int16_t *buttonstat, char *strout, int16_t *kbdone, int16_t buttonpos,
                int16_t lenostr);
