// The control panel across the top of the screen and the status display of the settings.
#pragma once

#include <cstdint>

void drawstart();
int16_t getctrl(int16_t x);
void clicko(int16_t ctrl, int16_t onoff, int16_t mode);
void showdata();
