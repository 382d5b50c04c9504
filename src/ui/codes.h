// The codes the screens pass each other: control codes of the panel icons and the keys, the
// codes of the button panel's keys, the graph browser's choices, input modes and help contexts.
#pragma once

#include <cstdint>

#include "model/graphs/graphcodes.h"

// ---- What ended an entry or a screen (endprog, exitprog) ----
constexpr int16_t endnone = 0;  // nothing yet
constexpr int16_t endesc = 1;   // Esc, or a press that closes the screen

// ---- Control codes: 1000 + the position of a panel icon, F1..F10 the same ----
constexpr int16_t ctrlsystem = 1001;
constexpr int16_t ctrltopic = 1002;
constexpr int16_t ctrllesson = 1003;
constexpr int16_t ctrllevel = 1004;
constexpr int16_t ctrlgraphs = 1008;
constexpr int16_t ctrlhelp = 1009;
constexpr int16_t ctrlstart = 1010;  // START, and STOP while a drill runs
constexpr int16_t ctrlstop = ctrlstart;
constexpr int16_t ctrlfirst = 1001;  // F1 and the first icon
constexpr int16_t ctrllast = 1010;   // F10 and the last icon
// Shift+F1..F10 and Ctrl+F1..F10.
constexpr int16_t ctrlshifted = 1011;
constexpr int16_t ctrlkeylast = 1030;
// The cursor keys.
constexpr int16_t keyup = 1100;
constexpr int16_t keydown = 1101;
constexpr int16_t keypgup = 1102;
constexpr int16_t keypgdn = 1103;

constexpr bool iscontrol(int16_t code)
{
    return code >= ctrlfirst && code <= ctrllast;
}

// ---- Keys of the button panel ----
// The on-screen keyboard: 1..29 capitals, 31..59 small letters.
constexpr int16_t panelback = 30;   // backspace
constexpr int16_t panelenter = 60;  // Enter
// The answer buttons.
constexpr int16_t answera = 100;
constexpr int16_t answerb = 101;
constexpr int16_t answerc = 102;
constexpr int16_t answertrue = 103;
constexpr int16_t answerfalse = 104;
// The session chooser's buttons.
constexpr int16_t chooserup = 500;
constexpr int16_t chooserdown = 501;
constexpr int16_t chooserpgup = 502;
constexpr int16_t chooserpgdn = 503;
constexpr int16_t chooserload = 504;  // reads LOAD, DEL or EXIT by the mode
constexpr int16_t chooserexit = 505;
// The graph browser: lesson n is 700 + n; 700 and 730 mean "none chosen yet" in the lesson
// group and in the other three groups.
constexpr int16_t graphlesson1 = 701;
constexpr int16_t graphlesson30 = 730;
constexpr int16_t graphnolesson = 700;
constexpr int16_t graphnochoice = 730;

// ---- Input modes (inputmode()): the question format in maindata.diff, a dialog's mode in
// maindata.input ----
constexpr int16_t modefill = 0;       // Fill in the blank: the on-screen keyboard
constexpr int16_t modemultiple = 1;   // Multiple choice: A, B, C
constexpr int16_t modetruefalse = 2;  // True / False
constexpr int16_t modeload = 10;      // the chooser for load; its password
constexpr int16_t modedelete = 11;    // the chooser for delete; its password
constexpr int16_t modepassword = 12;  // a new session's password
constexpr int16_t modename = 13;      // a new session's names
constexpr int16_t modegraphs = 20;    // the graph browser's selectors
constexpr int16_t modebrowse = 50;    // the chooser, looking only

// ---- Help contexts (maindata.area) ----
constexpr int16_t helpquit = -1;      // the save prompt on quitting
constexpr int16_t helpnosession = 1;  // the start screen without a session
constexpr int16_t helpsession = 2;    // the start screen with a session
constexpr int16_t helpnewopen = 3;    // new session while one is open
constexpr int16_t helploadopen = 4;   // load while one is open
constexpr int16_t helpsavenone = 5;   // save with no session
constexpr int16_t helpgraphs = 6;     // the graph browser
constexpr int16_t helprepeat = 100;   // the offer to drill the missed words again
constexpr int16_t helpnothing = 101;  // there is nothing to review
constexpr int16_t helplessons = 102;  // the lesson menu's lists
// A drill's help: 10 × activity + question format.
constexpr int16_t helpdrill(int16_t activity, int16_t format)
{
    return int16_t(10 * activity + format);
}
