// Word order and learning history: seeding, the range/first word/stride, the history update.
#pragma once

#include <cstdint>

void randomize();
int16_t makeloop(int16_t *start, int16_t *end, int16_t *todo, int16_t *loop, int16_t *skip);
void updateword(int16_t number, uint8_t right);
