// Which words a drill asks, and the missed ones again. A drill asks every word of the lesson
// range ("All words"), or in review mode ("Words to review") the words due today by their
// memory states (model/schedule), lowest predicted recall first, at most `reviewmost`. When a
// drill ends with words missed, they can be drilled again, scrambled (the offer is
// screens/review/window.h). The ranking of words by their history bytes alone (weakest first)
// is kept beside it.
//
// What it reads: the mode its caller passes (the preferences file keeps it), the history bytes
// of `persondata.data` and the memory states of `persondata.memory`. What it writes: nothing
// but the caller's word list. The drills call each operation in one line.
#pragma once

#include <cstdint>

// Most words a review drill asks.
constexpr int16_t reviewmost = 20;

// Areas of knowledge: the history byte of word w in area a is data[3w - 3 + a].
constexpr int16_t areaarticle = 1;
constexpr int16_t areanoun = 2;
constexpr int16_t areaplural = 3;

// A word counts as known when its last three answers in the area were right.
bool isknown(uint8_t history);

// Orders history bytes from weakest to strongest: never asked or latest answer wrong first,
// then fewest right of the last three, then fewest right of all eight. Lower is weaker.
int16_t weakness(uint8_t history);

// The words of start..end not yet known in `area`, weakest first (equal ones by word number),
// at most `reviewmost`, into `words`; returns how many.
int16_t reviewwords(int16_t start, int16_t end, int16_t area, int16_t *words);

// The words a drill asks, in the order it asks them, into `words` (room for 600); returns
// how many. All words (`review` false): each word of start..end once, from `loop` stepping by
// `skip`. Words to review: the words of the range due today in `area`, lowest recall first, at
// most `reviewmost`. 0 means nothing to ask.
int16_t choosewords(int16_t *words, int16_t start, int16_t end, int16_t loop, int16_t skip,
                    int16_t area, bool review);

// Copies the `n` missed words into `words` in a scrambled order; returns n.
int16_t repeatwords(int16_t *words, const int16_t *missed, int16_t n);
