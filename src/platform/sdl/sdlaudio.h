// What the SDL2 backend's voice measured of its latest word, for the speech benchmark and the
// backend's own tests. Only code in platform/, bench/ and the backend's tests include this.
#pragma once

// Milliseconds from voicesay to the first samples of the word handed to the sound device and
// to the first audible one; -1 while that has not happened yet.
struct voicetiming {
    double firstsamples = -1;
    double firstsound = -1;
};
voicetiming sdlvoicetiming();
