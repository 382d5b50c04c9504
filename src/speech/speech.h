// Spoken German. After each answer the drills say the right German form of the question
// ("der Hund", "den Hunden"; a translation as the German noun with its article, never the
// English) through the backend's voice (platform/voice.h). It is silent when the student has
// switched it off with Ctrl+P (kept in the preferences file), when no sound device opens, and
// from the moment the next question comes. The drills call it in one line each.
#pragma once

#include <cstdint>

// Ctrl+P, the key that switches speech on and off on every screen.
constexpr uint8_t speechkey = 16;

// At start-up: puts the switch on Ctrl+P and, while speech is on, starts trying the sound
// device in the background (the mark shows a missing one from the start).
void speechinit();
// A drill begins: the voice gets ready in the background (nothing when speech is off).
void speechready();
// Says a German text given in code page 437, cutting whatever still sounds; nothing when
// speech is off or the text is empty.
void speak(const char *cp437);
// The next question comes: whatever still sounds is cut.
void speechcut();

// Whether speech is on, as the loudspeaker mark shows it: not switched off, and no failed
// sound device.
bool speechon();
// Ctrl+P: switches speech and keeps the choice; cuts a word that is sounding.
void speechtoggle();
// True once after every switch, and after the voice was found or lost, so the status display
// can show the new state.
bool speechmarkdue();
