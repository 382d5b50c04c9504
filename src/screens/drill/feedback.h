// Right/wrong feedback after each answer.
#pragma once

#include <cstdint>

void docorrect(int16_t answer);
void doincorrect(int16_t answer);
void docorrect2(const char *answer, const char *name, int16_t dative);
void doincorrect2(const char *answer, const char *name, int16_t dative);
void docorrect3(int16_t answer, const char *name, const char *sp);
void doincorrect3(int16_t answer, const char *name, const char *sp);
// `name` and `sp` are the noun and its accusative ending, shown after the article in the
// form the dative takes (dem Jungen, dem Tisch, der Frau).
void docorrect4(int16_t answer, const char *name, const char *sp);
void doincorrect4(int16_t answer, const char *name, const char *sp);
// After a wrong article: the ending (or beginning) that predicts the article of `noun`, or
// that `noun` is an exception to, in one line under the verdict; nothing when none applies.
void showpattern(const char *noun, uint8_t art);
