// The on-screen keyboard, answer buttons, chooser buttons and graph selectors: their codes,
// boxes, labels, hit-testing and click handling.
#pragma once

#include <cstdint>

#include "ui/input/poll.h"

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
// The graph-browser field that keeps the mark of selector `code`'s group (lesson, graph,
// measure or language).
int16_t *graphmark(int16_t code);
// The control panel's press rule, for every loop: a press on an icon draws it pressed and
// `held` keeps its control code; the button coming up on the same icon answers that code,
// anywhere else it draws the icon released again and answers 0. `mode` is clicko's.
int16_t panelicon(const mouseread &m, int16_t *held, int16_t mode);
// A word box that acts as a button (the boxes of help pages, prompts and windows): its label,
// corner and width in 12-pixel units (one unit high), its label colour while raised, and the
// last column and row that still hit it.
struct wordbutton {
    const char *label;
    int16_t x, y, units;
    int16_t colour;
    int16_t right, bottom;
};
// The press rule of a set of word boxes, fed each read: a new press on a box draws it pressed
// and `held` keeps it (1..n); the button coming up on the same box answers it, anywhere else
// the box is drawn raised again and forgotten. 0 while nothing is chosen.
int16_t wordbuttons(const mouseread &m, const wordbutton *boxes, int16_t n, int16_t *held);
// One read of the mouse `m` for a loop with the button panel: the control panel (an icon
// released on itself puts its control code in *buttonstat and sets *endprog), and the panel's
// keys (*buttonstat the key pressed and *buttonpos 1 while it is held; 0 again when the button
// came up on it, and the key counts; both 0 when it came up elsewhere). True when HELP was
// clicked: the caller shows help (help()) and goes on.
bool clickbutton(const mouseread &m, int16_t *buttonpos, int16_t *buttonstat, int16_t *endprog);
// Turns the released key *buttonstat (`buttonpos` 0) into typing on the line `strout` of at
// most `lenostr` + 1 characters: a letter, backspace or Enter of the on-screen keyboard, or the
// letter of an answer button; sets *kbdone when the entry is finished.
void parseinput(int16_t *buttonstat, char *strout, int16_t *kbdone, int16_t buttonpos,
                int16_t lenostr);
