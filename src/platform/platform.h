// The one door to the machine: screen, pointer, keyboard, clock, pause and random numbers.
// Every screen calls these and nothing else. The drawing is done once, in shared code, on a
// 640x480 framebuffer of palette indices (platform/raster.cpp); the SDL2, web and headless
// backends differ only in how the picture is shown, where input comes from and what the clock is.
#pragma once

#include <cstdint>

constexpr int scrwidth = 640;
constexpr int scrheight = 480;

// ---- Graphics display -------------------------------------------------------------------
// The 16 standard colours as 0xRRGGBB, index 0 black .. 15 white.
extern const uint32_t palette[16];

void initgraph(int16_t *gdriver, int16_t *gmode, const char *path);  // opens 640x480x16
int16_t graphresult();  // 0 after a successful initgraph
const char *grapherrormsg(int16_t code);
void closegraph();

void setcolor(int16_t colour);                              // current drawing colour
void setfillstyle(int16_t pattern, int16_t colour);         // pattern is always 1, solid
void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);  // both end points included
void drawpoly(int16_t count, const int16_t *points);        // lines through the points in order
void fillpoly(int16_t count, const int16_t *points);        // filled in fill colour, outlined
void floodfill(int16_t x, int16_t y, int16_t border);       // fill colour up to the border colour
// Filled elliptic pie, angles in degrees counter-clockwise from the positive x axis.
void sector(int16_t x, int16_t y, int16_t stangle, int16_t endangle, int16_t xrad, int16_t yrad);
// Draws a stored image (layout: width-1, height-1, rows of four bit planes, two zero bytes).
void putimage(int16_t x, int16_t y, const uint8_t *image, int16_t mode);
void putpixel(int16_t x, int16_t y, int16_t colour);
uint8_t getpixel(int16_t x, int16_t y);  // 0 outside the screen
// The picture is shown by itself whenever the program next waits for input. Work that keeps
// the program from waiting for a while (a password hash) calls this first, so that what it
// has drawn (a "please wait" message) is on the screen meanwhile.
void updatescreen();

// ---- Mouse (the interrupt 33h functions the program uses) ---------------------------------
int16_t mousereset(int16_t *buttons);  // fn 0: status (0 = no mouse), pointer hidden (-1)
void mouseshow();                      // fn 1: counter +1, never above 0
void mousehide();                      // fn 2: counter -1
// fn 3: button word (bit 0 left, bit 1 right, bit 2 middle) and position. Every change of the
// button word is reported by a read of its own, in order: no click is lost between polls.
void mousestate(int16_t *button, int16_t *x, int16_t *y);
// The button word the read before the last mousestate returned (0 after a reset): a loop tells
// a new press from a button still held.
int16_t mousebefore();
void mousesetpos(int16_t x, int16_t y);      // fn 4
void mousexrange(int16_t min, int16_t max);  // fn 7
void mouseyrange(int16_t min, int16_t max);  // fn 8
// fn 9: hot spot and 16 screen-mask words, then 16 pointer-mask words, bit 15 leftmost.
void mouseshape(int16_t hotx, int16_t hoty, const uint16_t *masks);

// ---- Keyboard --------------------------------------------------------------------------
int kbhit();  // nonzero when a byte is waiting; never waits
// Next byte, waiting if none; a key without a character code is 0, scan code. While it waits
// the pointer follows the mouse, but presses and releases made meanwhile are not kept.
int getch();
// A switch that works on every screen: the key byte `byte` (never the scan code after a 0)
// calls `fn` as it arrives and does not reach kbhit or getch. `fn` must not draw.
void keyswitch(uint8_t byte, void (*fn)());

// ---- Close requests ---------------------------------------------------------------------
// A window close, SIGINT, SIGTERM or SIGHUP. While one is pending the keyboard yields Esc bytes
// (with a quiet poll between them, so mouse phases run) and the pointer is parked where it hits
// nothing, so every open loop unwinds the way it does after Esc and the main loop quits.
int16_t closerequests();  // how many close requests have arrived so far
// How many close requests came while an earlier one was still unwinding the screens, since the
// last call (which starts the count again at 0).
int16_t closeagain();
void closeaccepted();  // the quit path is reached: stop feeding Esc

// ---- Runtime ---------------------------------------------------------------------------
// Named apart from the C library's time, sleep, rand and srand.
namespace sys {
int32_t time();    // the clock in whole seconds
int64_t millis();  // the same clock in milliseconds, for timing work in progress
// Pause; the window keeps being redrawn, keys and clicks made meanwhile wait to be read.
void sleep(int16_t secs);
void srand(uint32_t seed);
int16_t rand();  // 0..32767, our own generator, deterministic for a seed
}  // namespace sys

// Formats `value` with `digits` significant digits in general notation, trailing zeros and a
// trailing decimal point dropped (66.67, 14.3, 100, 0). `out` holds at least 32 bytes.
void fmtsig(double value, int digits, char *out);

// After a file was written, renamed or removed: makes the change lasting where the backend keeps
// its files elsewhere (the browser's storage). False when that failed; a save then failed.
bool persistfiles();

// Folder of the running executable, with a trailing '/', or "" when unknown.
const char *exedir();
