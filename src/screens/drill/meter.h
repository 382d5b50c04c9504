// The drill screen's frame and its progress meter.
#pragma once

#include <cstdint>

void displaygraph();
void updategr(int16_t *right, int16_t *total, int16_t todo, int16_t wasright);
