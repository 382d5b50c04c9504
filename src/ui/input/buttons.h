// The on-screen keyboard, answer buttons, chooser buttons and graph selectors: their codes,
// boxes, labels, hit-testing and click handling.
#pragma once

#include <cstdint>

int16_t getbutton(int16_t x, int16_t y, int16_t mode);
int16_t getboxx(int16_t code);
int16_t getboxy(int16_t code);
char *retstr(int16_t code);
// A lesson row of the graph browser drawn raised (white top and left) or sunken.
void lessonrow(int16_t code, bool sunken);
void makelvl0();
bool clickbutton(int16_t x, int16_t y, int16_t button, int16_t *buttonpos, int16_t *buttonstat,
                 int16_t *endprog);
int16_t parseinput(int16_t *buttonstat, char *strout, int16_t *kbdone, int16_t buttonpos,
                   int16_t lenostr);
