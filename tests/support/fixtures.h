// Test fixtures shared by the screen and drill tests: a small noun table, a fresh program state.
#pragma once

#include <cstdint>
#include <string>

// Fresh state for one test: the global records at their start-up values, the headless screen
// black with the display open, the clock at `startsecs`, and a scratch buffer allocated.
void freshprogram(int32_t startsecs = 1000000);

// Puts `mode` where the program keeps it: 0, 1 or 2 as the question format with no dialog open,
// any other value as the input mode of an open dialog.
void setinputmode(int16_t mode);

// Fills datatree and level with `lessons` lessons of `perlesson` made-up words each
// ("Wort1", "word1", plural "Worte1", articles cycling der/die/das); returns the word count.
int16_t loadtestnouns(int16_t lessons, int16_t perlesson);

// Adds one word with the given fields to lesson `lesson` (lessons must come in order);
// returns its word number. Starts a fresh table when `first` is true.
int16_t addnoun(bool first, int16_t lesson, uint8_t art, const std::string &noun,
                const std::string &english, const std::string &plural,
                const std::string &special = "");
