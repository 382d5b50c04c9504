// Word order (to be filled in).
#include "drill/order.h"

void randomize() {}
int16_t makeloop(int16_t *, int16_t *, int16_t *, int16_t *, int16_t *) { return 0; }
void updateword(int16_t, uint8_t) {}
