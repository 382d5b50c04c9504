// The synthesiser behind the spoken German: text in, 16-bit mono samples out, in memory.
// Says nothing about any particular engine, so a backend can put another one behind it.
#pragma once

#include <cstddef>
#include <cstdint>

// Takes the samples of a word as they are made; false stops the rendering early.
using enginesink = bool (*)(const int16_t *samples, size_t count, void *user);

// Loads the synthesiser and its German voice on first use (later calls return at once): the
// sample rate of what it renders, or 0 when it is not installed or has no German voice.
int32_t engineopen();
// Renders `utf8` through `sink`, in pieces as they come; false when nothing could be rendered
// (no synthesiser, or the engine refused the text). One caller at a time.
bool enginerender(const char *utf8, enginesink sink, void *user);
