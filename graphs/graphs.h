// Performance graphs: scoring the learning history and the graph browser.
#pragma once

#include <cstdint>

int16_t cvtcl(uint8_t indata);
void computegraph(int16_t graphlen, int16_t data, int16_t startline);
int16_t dographing();
void makelvl20();
void kbfixgrph(int16_t buttonstat, int16_t old);
