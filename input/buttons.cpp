// On-screen keyboard and buttons (to be filled in).
#include "input/buttons.h"

// Every query gives a fixed result whatever its arguments, and output pointers are left unwritten.
int16_t getbutton(int16_t, int16_t, int16_t) { return 0; }
int16_t getboxx(int16_t) { return -1; }
int16_t getboxy(int16_t) { return -1; }
// All calls return the same static byte, so a write through one pointer shows in the others.
char *retstr(int16_t) { static char e[1] = {0}; return e; }
void makelvl0() {}
int16_t clickbutton(int16_t, int16_t, int16_t, int16_t *, int16_t *, int16_t *) { return 0; }
int16_t parseinput(int16_t *, char *, int16_t *, int16_t, int16_t) { return 0; }
