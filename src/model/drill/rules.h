// Small pure rules the drills share: which strides visit every word, stepping through a
// range, when a plural takes the dative "n", the ending of a singular dative, and when a
// typed answer is the expected one.
#pragma once

#include <cstdint>

// True when stepping by `s` through `todo` words reaches each of them once: 1, or a prime
// that does not divide `todo`. Tested the way the stride draw does it, by trial division.
bool isstride(int16_t s, int16_t todo);

// The word after `loop` when stepping by `skip` (< todo) through start..end, wrapping once.
int16_t nextword(int16_t loop, int16_t skip, int16_t start, int16_t end);

// The plural dative adds "n" unless the plural already ends in "n" or "s" (last character,
// case-sensitive). A plural of zero length has no ending, so it takes the "n" as well.
bool takesn(const char *plural);

// The ending of a noun's singular dative: a weak masculine noun takes its accusative ending
// there too (dem Jungen, dem Herrn); every other noun takes none.
const char *dativeending(uint8_t art, const char *special);

// A typed answer is right when it is the expected text, or the expected text with "ss"
// typed for any "ß" (byte 225 in code page 437), as Swiss German writes it and as the
// on-screen keyboard, which has no ß key, can type it. Case and every other character must
// be as expected.
bool sameanswer(const char *typed, const char *expected);
