// Help (to be filled in).
#include "help/help.h"

int16_t help() { return 1; }
int16_t helpmouse(int16_t) { return 2; }
int16_t offersave() { return 1; }
void displaygraphtext() {}
void mainhelp() {}
int16_t mainhelpmouse() { return -1; }
