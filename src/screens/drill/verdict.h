// The drawing step of the answer feedback on its own: the verdict and the question line
// completed with the right answer. The feedback operations follow it with the two-second
// pause and the wipe of the answer area.
#pragma once

#include <cstdint>

void showarticle(bool right, int16_t answer);
void showaccusative(bool right, int16_t answer, const char *name, const char *sp);
void showdative(bool right, int16_t answer, const char *name, const char *sp);
void showtranslation(bool right, const char *answer, const char *name, int16_t dative);
