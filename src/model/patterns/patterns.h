// The gender patterns: the endings (and beginnings) that predict a noun's article, with how
// reliably they do it in a large German dictionary. The table is measured by zendrill-nouns
// patterns from the dictionary, checked in as data/patterns.tsv and compiled in at build time;
// only the patterns reliable enough to teach are in it. Here the pure rule that finds a noun's
// pattern and the one-line explanation the drills show after a wrong article.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A pattern the trainer teaches. `letters` are small code page 437 letters without the dash.
struct genderpattern {
    const char *letters = "";
    bool ending = true;  // an ending (-ung) or a beginning (Ge-)
    uint8_t art = 0;     // 1 der, 2 die, 3 das: the gender it predicts
    int16_t share = 0;   // per cent of its dictionary nouns with that gender, rounded down
    int32_t count = 0;   // dictionary nouns it covers
};

// The taught patterns (the generated table), longest first within endings and beginnings.
extern const genderpattern genderpatterns[];
extern const size_t genderpatterncount;

// The pattern of noun `noun` (code page 437): the longest ending it has, or when it has none
// the longest beginning; a pattern must leave at least one letter of the noun outside it.
// nullptr when no pattern applies.
const genderpattern *findpattern(const char *noun);

// The pattern as a learner reads it: "-ung", "Ge-".
std::string patternname(const genderpattern &p);

// Where the drills' feedback draws the line: under the verdict, from its left edge to the end
// of the question area at x 499 (8 pixels a character).
constexpr int16_t patternlinex = 180;
constexpr int16_t patternliney = 330;
constexpr size_t patternlinechars = (500 - patternlinex) / 8;

// The line shown after a wrong article for noun `noun` of article `art`, code page 437, at
// most `maxchars` characters: "-ung: always die, 99 %", "-chen: das, 90 %", or for a noun
// against its pattern "-e is mostly die, Junge is an exception" ("-e is mostly die, an
// exception" when the noun's name would not fit). Empty when no pattern applies. Only
// characters the lettering has: no brackets, no semicolon.
std::string patternline(const char *noun, uint8_t art, size_t maxchars);
