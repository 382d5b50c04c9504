// The on-screen keyboard, answer buttons, chooser buttons and graph selectors: their codes,
// boxes, labels, hit-testing and click handling.
#pragma once

#include <cstdint>

#include "ui/input/poll.h"

int16_t getbutton(int16_t x, int16_t y, int16_t mode);
int16_t getboxx(int16_t code);
int16_t getboxy(int16_t code);
char *retstr(int16_t code);
// A lesson row of the graph browser drawn raised (white top and left) or sunken.
void lessonrow(int16_t code, bool sunken);
void makelvl0();
// The graph-browser field that keeps the mark of selector `code`'s group (lesson, graph,
// measure or language).
int16_t *graphmark(int16_t code);
// The control panel's press rule, for every loop: a press on an icon draws it pressed and
// `held` keeps its control code; the button coming up on the same icon answers that code,
// anywhere else it draws the icon released again and answers 0. `mode` is clicko's.
int16_t panelicon(const mouseread &m, int16_t *held, int16_t mode);
// One read of the mouse for a loop with the button panel: the control panel (an icon released
// on itself sets *endprog to 1 and *buttonstat to its code; HELP is shown at once), and the
// panel's keys: *buttonstat the key pressed and *buttonpos 1 while it is held; 0 again when
// the button came up on it (the key counts), both 0 when it came up elsewhere.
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
void clickbutton(const mouseread &m, int16_t *buttonpos, int16_t *buttonstat, int16_t *endprog);
int16_t parseinput(int16_t *buttonstat, char *strout, int16_t *kbdone, int16_t buttonpos,
                   int16_t lenostr);
