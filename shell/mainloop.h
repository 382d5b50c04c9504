// Start-up, the main loop with its dispatch, and shutdown.
#pragma once

#include <cstdint>

// Runs the whole program; returns the exit status.
int zendrill();
