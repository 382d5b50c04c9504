// Performance graphs: scoring the learning history and the graph browser.
#pragma once

#include <cstdint>

int16_t cvtcl(uint8_t indata);
void computegraph(int16_t graphlen, int16_t data, int16_t startline);
// The value graphed for word w of the learning history `data` for graph type 731 Article,
// 732 Noun, 733 Plural or 734 aVerage (the mean of the three bytes); 0 for other codes.
int16_t graphvalue(int16_t graphtype, const uint8_t *data, int16_t w);
// The score of `data` for measure 735 Latest or 736 Overall, or for 737 Improve the newest of
// its three windows; 0 for other codes.
int16_t graphscore(int16_t graphlen, int16_t data);
int16_t dographing();
void makelvl20();
void kbfixgrph(int16_t buttonstat, int16_t old);
