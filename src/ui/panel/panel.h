// The control panel across the top of the screen and the status display of the settings.
#pragma once

#include <cstdint>

void drawstart();
int16_t getctrl(int16_t x);
void clicko(int16_t ctrl, int16_t onoff, int16_t mode);
void showdata();
// The loudspeaker mark in the corner of the status display: sound waves while speech is on,
// a cross while it is off. Drawn only while a session is loaded, like the rest of it.
void showspeech();
