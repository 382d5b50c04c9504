// Headless backend: the shared framebuffer and drawing code with no window, input from a queue
// that a test fills, and a virtual clock. Tests script the mouse and keys, call a screen
// routine, and look at the pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace headless {

// Thrown when a loop keeps polling for 10 virtual minutes after the input queue ran dry.
struct Stalled : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Fresh backend: black screen, pointer hidden at (0, 0), full ranges, empty queue, no close
// requests, clock at `startsecs` seconds. Also opens the display (graphresult() is then 0).
void reset(int32_t startsecs = 1000000);

// ---- Input queue, seen in order ----
void move(int x, int y);          // pointer moves, buttons as they are
void buttons(int word);           // button word changes (1 left, 2 right, 4 middle, 0 up)
void press(int x, int y);         // move there, left down
void release(int x, int y);       // move there, all up
void click(int x, int y);         // press and release at one place
void key(uint8_t byte);           // one byte
void ext(uint8_t scan);           // a key without a character code: 0, then scan
void type(const std::string &s);  // each byte of s as a key
void requestclose();              // a window close request, in queue order
// Called whenever a poll finds the queue empty; it may queue more input.
void onidle(std::function<void()> fn);
// Called when the program pauses (sys::sleep), the screen as it stands shown; it may look at it.
void onpause(std::function<void()> fn);
bool queueempty();

// ---- Clock ----
int64_t nowms();                // virtual milliseconds
void passtime(int64_t secs);    // the clock jumps ahead by `secs` (days may pass), no input due
void setfailafter(int64_t ms);  // how long polling may go on with a dry queue (default 10 min)

// ---- Looking at the screen ----
uint8_t pixel(int x, int y);                            // framebuffer, without the pointer
int count(int x1, int y1, int x2, int y2, int colour);  // pixels of `colour`, edges included
// Compares a rectangle with rows of characters: '0'..'9','a'..'f' a colour, '.' anything.
bool matches(int x, int y, const char *const *rows, int nrows);
int16_t pointercounter();  // the mouse driver's visibility counter
void pointerpos(int *x, int *y);
int presents();                    // how many frames a real window would have presented
uint8_t shownpixel(int x, int y);  // the picture last presented, pointer included

// ---- Voice: what would be said, written down ----
void audiodevice(bool present);     // whether a sound device would open (after reset: none)
std::vector<std::string> spoken();  // words said since reset, UTF-8, oldest first
int voicecuts();                    // how often speech was cut (each new word cuts as well)
void voicereset();                  // no device, nothing said (reset does this)

}  // namespace headless
