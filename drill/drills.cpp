// Drill loops (to be filled in).
#include "drill/drills.h"

int16_t doart() { return 0; }
int16_t doacc() { return 0; }
int16_t onetoother(int16_t) { return 0; }
int16_t dodat() { return 0; }
