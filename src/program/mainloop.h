// Start-up, the main loop with its dispatch, and shutdown.
#pragma once

#include <cstdint>

// Runs the whole program; returns the exit status.
int zendrill();

// Draws the start screen and runs the main loop until the student quits (with the save
// prompt when a session is open); returns 0. zendrill() calls it after start-up; tests call
// it directly with a noun table and a session of their own.
int16_t mainloop();

// Runs the drill of the current activity (maindata.activity) as START does; returns the
// drill's result (0, or the control code that ended it).
int16_t rundrill();
