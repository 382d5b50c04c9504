// What the SDL2 backend shows, for its own window tests: the window it opened and how many
// frames it has presented. Only code in platform/ and the backend's tests include this.
#pragma once

#include <SDL.h>

// The trainer's window, or nullptr when the display is closed or could not be opened.
SDL_Window *sdlwindow();
// Frames presented since the display was opened.
int sdlpresents();
