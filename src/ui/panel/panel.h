// The control panel across the top of the screen and the status display of the settings.
#pragma once

#include <cstdint>

// Draws the start screen: the control panel with its ten positions released and the banner, and
// the empty button panel, work area and name line.
void drawstart();
// The control-panel position (1..10) under column `x`.
int16_t getctrl(int16_t x);
// Draws position `ctrl` pressed (`onoff` 1) or released (0); `mode` 2 shows STOP at position 10
// (a drill or the graph browser runs), 1 shows START.
void clicko(int16_t ctrl, int16_t onoff, int16_t mode);
// Writes the status display of the loaded session: activity, lesson range, which words, question
// format; nothing while no session is loaded.
void showdata();
// The loudspeaker mark in the corner of the status display: sound waves while speech is on,
// a cross while it is off. Drawn only while a session is loaded, like the rest of it.
void showspeech();
