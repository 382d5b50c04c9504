// Control panel (to be filled in).
#include "shell/panel.h"

void drawstart() {}
int16_t getctrl(int16_t x) { return x / 64 + 1; }
void clicko(int16_t, int16_t, int16_t) {}
void showdata() {}
