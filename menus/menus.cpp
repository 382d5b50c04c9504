// Settings menus (to be filled in).
#include "menus/menus.h"

int16_t doctrl1() { return 0; }
void doctrl2() {}
void doctrl3() {}
void doctrl4() {}
