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
// a cross while it is off. Drawn with or without a session, so the switch always shows.
void showspeech();
// Redraws the mark when the switch moved (Ctrl+P, or a sound device found or lost) since it
// was last drawn. Every polling loop calls it, so the mark follows the switch on every screen.
void followspeech();
// The mark goes on a screen that covers its corner with a panel of colour `ground` (the
// drill's percent panel): drawn there now, and redrawn there, until the status display is
// written again. A negative `ground` is a screen without the mark (the graph browser, whose
// bars fill the work area): it is drawn again once the status display is.
void speechground(int16_t ground);
