// The save prompt shown when the student quits with a session open.
#pragma once

#include <cstdint>

// Asks whether to save the open session (the boxes, Y/S or N/D, or a further close request of
// the window, which means save) and saves it when asked; 1: the program may end, 0: saving
// failed and the session stays open.
int16_t offersave();
