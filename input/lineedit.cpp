// Line editor and pointer (to be filled in).
#include "input/lineedit.h"

const uint16_t mousem1[32] = {};
const uint16_t mouse4[32] = {};
int16_t parsekb(char *, int16_t *, int16_t *, int16_t) { return 0; }
int16_t inmouse() { return 0; }
int16_t makemouse(int16_t) { return 0; }
int16_t domouse(int16_t mouset, int16_t, int16_t) { return mouset; }
