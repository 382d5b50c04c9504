// The German forms a drill's right answer stands for: the articles by case and the whole
// answer as the completed question line reads it ("den Hund", "die Bäume"). The feedback
// draws from these and the spoken answer is built from them, so screen and voice agree.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/state/state.h"

// The article of a noun with `art` 1..3 (der/die/das), "" for any other value.
const char *nominative(int16_t art);
// The accusative article: den for der nouns, else as the nominative.
const char *accusative(int16_t art);
// The singular dative article by `art` mod 2: 1 dem (der and das nouns), 0 der (die nouns).
const char *dativearticle(int16_t parity);

// The right answer of a question of kind `whichtype` (6 article, 7 accusative, 8 dative,
// 1 and 2 translations, 4 plural, 5 plural dative) about noun `n` in German words, code page
// 437, into `out` (`size` bytes, cut to fit). The English side never: a translation gives the
// German noun with its article. Empty when the noun lacks the form asked.
void answerform(int16_t whichtype, const nounelement &n, char *out, size_t size);
