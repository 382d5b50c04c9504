// The voice: German words spoken aloud, as UTF-8 text. Each backend decides how: the SDL
// backend renders them with the synthesiser and plays them on the sound card, the headless
// one writes them down for the tests, the web one hands them to the browser's own speech
// synthesis. Nothing here waits: the device and the synthesiser open at the first word, away
// from the caller.
#pragma once

#include <cstdint>

// What is known of the sound device: not tried yet, none (speech stays silent), or open.
enum class voicedevice : int8_t { unknown = -1, none = 0, open = 1 };

// Gets the device and the synthesiser ready in the background, so that the first word
// starts as quickly as the others. Does nothing once they are ready.
void voicewarm();
// Finds out in the background whether the machine has a sound device at all, without
// opening it or loading the synthesiser: none when it has none, so that the switch shows it
// from the start; a device that is there is tried at the first word.
void voiceprobe();
// Cuts whatever is still sounding and says `utf8`; never queued behind older words. The
// browser's voice lets a word finish instead unless the student has pressed a key or a button
// since it began: its voices are often slower, and a word cut by the next question is lost.
void voicesay(const char *utf8);
// Silence now (in the browser: when the student has moved on since the word began).
void voicecut();
// none also while the browser has no German voice, or after a word failed there.
voicedevice voicestatus();
// Lets go of the device and the synthesiser (the display is closing).
void voiceclose();
