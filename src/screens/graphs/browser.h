// The graph browser: the selectors of lesson, graph, measure and label language in the button
// panel, and one labelled bar per word of the chosen lesson.
#pragma once

#include <cstdint>

// Runs the browser until it is left; returns 0, or the control code of the icon or function
// key that ended it for the main loop to carry out.
int16_t dographing();
// Draws the button panel of the browser: the lesson rows and the graph choices, marked as
// maindata.graphles, graphtype, graphlen and graphlan stand.
void makelvl20();
// Moves the mark of a group to the choice `buttonstat` a key chose; `old` is the group's choice
// before it (the no-choice code when there was none).
void kbfixgrph(int16_t buttonstat, int16_t old);
