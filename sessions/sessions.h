// Student session files STU1..STU22 and the session chooser.
#pragma once

#include <cstdint>

void newdata();
// Rewrites STUn for the open session; 1 when the file is safely on disk, 0 when saving failed
// (the old file is then untouched and a message has been shown).
int16_t savedata();
void loaddata();
void deletedata();
int16_t getname();
void makelvl10();
void outcvtname(char *name, int16_t len);
void incvtname(char *name, int16_t len);
// The password window says "Checking the password ..." and is shown at once, before the
// password hash, which keeps the program busy for a moment, runs.
void showchecking();
