// Noun data file (to be filled in).
#include "nouns/nounfile.h"

int8_t codeing[40];
int16_t fixcharpos;
int16_t readdata() { return -1; }
int16_t fixinchar(int16_t letter) { return letter; }
