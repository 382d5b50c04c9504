// The SDL2 backend's presenter: the framebuffer's palette indices, with the pointer, written
// straight into the window's own surface as s x s blocks, only where the picture changed. The
// placement, the change rectangles and the conversion are pure functions, tested as tables.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/backend.h"
#include "platform/platform.h"

// Where the 640x480 screen stands in a window: at a whole factor `scale`, centred with black
// bars, once the window holds the screen at least once; scaled down to fit (`scale` 0, the
// nearest screen pixel for each window pixel) in a smaller window.
struct placement {
    int scale = 1;
    int x = 0, y = 0;                 // window position of screen pixel (0, 0)
    int w = scrwidth, h = scrheight;  // size of the picture in window pixels
};
placement placescreen(int winw, int winh);

// First window column (row) showing screen column `sx` (row `sy`); sx = 640 gives the column
// just right of the picture. Window pixel column c shows screen column floor((c - x) * 640 / w).
int windowcolumn(const placement &p, int sx);
int windowrow(const placement &p, int sy);
// The screen pixel a window pixel shows; outside the picture it lies off the screen (negative
// or beyond 639/479), as SDL's own logical scaling reports it.
void windowtoscreen(const placement &p, int wx, int wy, int *sx, int *sy);
// The window pixel in the middle of the block that shows screen pixel (sx, sy).
void screentowindow(const placement &p, int sx, int sy, int *wx, int *wy);

// Screen rectangles covering the changed rows: runs of changed rows (joined across gaps of
// fewer than `joinrows` unchanged rows), each as wide as the changes in it. At most `max`
// rectangles; when more would be needed the last one grows to take in the rest. Returns the
// count.
constexpr int joinrows = 4;
int changedrects(const rowchange rows[scrheight], SDL_Rect *out, int max);
// The window rectangle that shows a screen rectangle.
SDL_Rect windowrect(const placement &p, const SDL_Rect &screen);

// Writes the screen rectangle `r` of `frame` (640x480 palette indices, 0..15) into a surface's
// pixels at placement `p`: every window pixel of the rectangle's blocks takes `colours[index]`,
// `bpp` (1..4) bytes of it in the surface's pixel format.
void convertrect(const uint8_t *frame, const uint32_t colours[16], int bpp, const placement &p,
                 const SDL_Rect &r, uint8_t *pixels, int pitch);

// ---- The presenter of the open window ---------------------------------------------------
// Takes the window; falls back to a renderer when the window has no surface of its own.
// False when neither can be had (SDL_GetError says why).
bool presenteropen(SDL_Window *window);
void presenterclose();
// The window changed size (or was toggled to full screen): find the placement again.
void presenterresized();
// Shows the framebuffer, with the pointer over it when `withpointer`, and marks it presented
// (markpresentedchanges). Only what changed since the last picture goes out, everything after
// presenterresized or `whole` (the desktop lost the window's contents). False when nothing
// needed to go out.
bool presenterframe(bool whole, bool withpointer);
// Where the screen stands in the window now.
placement presenterplacement();
