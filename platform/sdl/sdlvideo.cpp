// SDL2 backend (the window arrives shortly; until then the display reports that it cannot open).
#include "platform/backend.h"

void initgraph(int16_t *, int16_t *, const char *) {}
int16_t graphresult() { return -2; }
const char *grapherrormsg(int16_t) { return "Graphics hardware not detected"; }
void closegraph() {}
