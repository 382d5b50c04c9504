// Session files and chooser (to be filled in).
#include "sessions/sessions.h"

void newdata() {}
int16_t savedata() { return 1; }
void loaddata() {}
void deletedata() {}
int16_t getname() { return -1; }
void makelvl10() {}
void outcvtname(char *, int16_t) {}
void incvtname(char *, int16_t) {}
