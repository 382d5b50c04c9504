// Question builders: the question head, article questions, dative arrangement, noun questions.
#pragma once

#include <cstdint>

// Choosing and drawing are separate steps: computeart and computenoun pick at random, then pass
// their picks to computeart2 and computenoun2, which draw them as maindata.diff demands.
void displaytext(int16_t whichtype);
int16_t computeart(char *tempout, int16_t loop, const char *derword, const char *dieword,
                   const char *dasword, int16_t answer);
void computeart2(char *tempout, int16_t loop, const char *derword, const char *dieword,
                 const char *dasword, int16_t answer, int16_t tempanswer);
void makeothernum(int16_t realans, int16_t *temp, int16_t *temp2);
int16_t randomorder(int16_t a, int16_t b, int16_t c, char *tempout, int16_t loop);
int16_t returnlvl2(int16_t start, int16_t end, int16_t loop);
// True/false and multiple choice append to tempout, so it must come in as an empty, terminated
// string.
void computenoun(int16_t start, int16_t end, int16_t loop, char *tempout, int16_t type,
                 int16_t *tempans, int16_t *tempans2, int16_t *tempans3);
void computenoun2(int16_t loop, char *tempout, int16_t type, int16_t tempans, int16_t tempans2,
                  int16_t tempans3);
