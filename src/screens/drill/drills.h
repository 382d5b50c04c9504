// The drill loops run by START.
#pragma once

#include <cstdint>

int16_t doart();
int16_t doacc();
int16_t onetoother(int16_t whichtype);
int16_t dodat();
