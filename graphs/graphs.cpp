// Graphs (to be filled in).
#include "graphs/graphs.h"

int16_t cvtcl(uint8_t indata) { return indata; }
void computegraph(int16_t, int16_t, int16_t) {}
int16_t dographing() { return 0; }
void makelvl20() {}
void kbfixgrph(int16_t, int16_t) {}
