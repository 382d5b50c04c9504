// What the SDL2 backend shows, for its own window tests: the window it opened, how many frames
// it has presented and where the screen stands in it. Only code in platform/ and the backend's
// tests include this.
#pragma once

#include <SDL.h>

// The trainer's window, or nullptr when the display is closed or could not be opened.
SDL_Window *sdlwindow();
// Frames presented since the display was opened.
int sdlpresents();
// Polls that blocked waiting for an event since the display was opened.
int sdlblockingwaits();
// How often the window's size has been taken in since the display was opened.
int sdlrefits();
// The window pixel in the middle of the block that shows screen pixel (x, y).
void sdlscreentowindow(int x, int y, int *wx, int *wy);
