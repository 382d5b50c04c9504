// The SDL2 backend's guard against floods of X11 window events. SDL handles each ConfigureNotify
// (and each KeymapNotify) with two round trips to the X server and reads on while events are
// pending, so a storm of resizes (a window manager gone wild: 10,000 a second and more) kept it
// in one SDL_PumpEvents for good, deaf to close requests, while Xlib's queue grew by hundreds of
// MiB. The guard coalesces the events where Xlib turns them from the wire into queued events: a
// configure, an expose, a crossing of the window's edge or a key-map report replaces one of its
// kind still queued; in each taking-in of the events the first that finds none goes on to SDL,
// and of the rest only the newest is kept aside, to be handed on at the next taking-in. So SDL
// handles at most two of each kind per taking-in, memory stays bounded, and the last size always
// arrives.
#pragma once

#include <SDL.h>

// Installs the guard on the X11 display of `window` (nothing under other video drivers).
void x11guardopen(SDL_Window *window);
// Before SDL reads the display (a pump or a wait): hands the kept-aside events on to SDL and
// opens a new taking-in.
void x11guardrelease();
// True when the X11 display has nothing for SDL: no event queued, kept aside or waiting on the
// connection (false under other video drivers, where nothing is known).
bool x11idle();
// Removes the guard (before the window is destroyed).
void x11guardclose();
// Events the guard has left out (a newer one took their place) since it was installed.
long x11guardcoalesced();
