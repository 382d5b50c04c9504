// Performance graphs: a word's learning history scored for the graph browser's measures, and
// drawn as its bar. The browser itself is screens/graphs/browser.h.
#pragma once

#include <cstdint>

// Draws the bar of history byte `data` for measure `graphlen` (735 Latest, 736 Overall: one bar;
// 737 Improve: three thin bars, newest on top) in the row starting at y `startline`; other codes
// draw nothing.
void computegraph(int16_t graphlen, int16_t data, int16_t startline);
// The value graphed for word w of the learning history `data` for graph type 731 Article,
// 732 Noun, 733 Plural or 734 aVerage (the mean of the three bytes); 0 for other codes.
int16_t graphvalue(int16_t graphtype, const uint8_t *data, int16_t w);
// The score of `data` for measure 735 Latest or 736 Overall, or for 737 Improve the newest of
// its three windows; 0 for other codes.
int16_t graphscore(int16_t graphlen, int16_t data);
