// Program state: the global records every screen reads and writes directly.
// Field order, widths and start-up values follow the program's design; see state.cpp.
#pragma once

#include <cstdint>

// Current settings, help context, redraw request and graph choices.
struct systemdata {
    int16_t activity = 1;   // chosen activity, 1..8
    int16_t start = 1;      // first lesson of the range, 1..30
    int16_t end = 1;        // last lesson of the range, 1..30
    int16_t diff = 1;       // question format: 0 fill in the blank, 1 multiple choice, 2 true/false
    int16_t area = 1;       // help context
    int16_t screenfix = 0;  // 1 after help was drawn over a drill or the graph browser
    int16_t graphles = 0;   // graph browser: lesson 701..730, 700 none
    int16_t graphtype = 0;  // graph browser: 731..734, 730 none
    int16_t graphlen = 0;   // graph browser: 735..737, 730 none
    int16_t graphlan = 0;   // graph browser: 738..739, 730 none
    int16_t input = 0;      // input mode of the open dialog (10..13, 20, 50), 0 while none is
};

// Width of a stored password verifier text (libsodium's crypto_pwhash_STRBYTES),
// terminator included. sessions/ checks the two agree at compile time.
constexpr int passwbytes = 128;

// The memory of one word in one area, as the scheduler models it (model/schedule): how hard the
// word is (1..10), how many days its recall takes to fall to 90 % (0 = never reviewed, not
// scheduled), and the day of its last review (days since 1 January 1970, local calendar days
// that start at 4 a.m.).
struct memorystate {
    double difficulty = 0;
    double stability = 0;
    int32_t lastday = 0;
};

// The open student session.
struct personaldata {
    int16_t loaded = 0;             // 0 none, else the session file number 1..22
    char fname[11] = {};            // first name, at most 10 characters
    char lname[16] = {};            // last name, at most 15 characters
    char clas[11] = {};             // class, at most 10 characters
    char passw[passwbytes] = {};    // password verifier
    uint8_t data[4801] = {};        // learning history; data[1]..data[1800] in use
    memorystate memory[1801] = {};  // memory[i] belongs to history byte data[i]
};

// One row of the session chooser.
struct personaldata2 {
    int16_t loaded = 0;
    int16_t exists = 0;
    char fname[11] = {};
    char lname[16] = {};
    char clas[11] = {};
    char passw[passwbytes] = {};
};

// One noun of the noun table.
struct nounelement {
    uint8_t art = 0;          // 1 der, 2 die, 3 das
    char *noun = nullptr;     // singular, code page 437
    int16_t number = 0;       // carried by the file, read by nothing else
    char *english = nullptr;  // English translation
    char *special = nullptr;  // accusative ending, usually empty
    char *plural = nullptr;   // plural form
};

extern systemdata maindata;
extern personaldata persondata;
extern nounelement datatree[601];
extern int16_t level[32];
extern const char word[24];  // "der" "die" "das" "den" "dem" "des", 4-byte slots
// The names of the activities 1..8 (entry 0 empty), as the status display shows them.
extern const char *const activitynames[9];
extern char *cheesewhiz;  // 81-byte scratch text, allocated at start-up
extern int16_t ifctrl;    // 1 while a settings menu is open

// The mode the line editor and the button panel follow: the open dialog's input mode, or the
// question format while no dialog is open.
inline int16_t inputmode()
{
    return maindata.input != 0 ? maindata.input : maindata.diff;
}

// The article text of slot i (0..5) of `word`.
inline const char *wordat(int i)
{
    return word + 4 * i;
}

// Puts every record back to its start-up value (the noun table and level included).
// Start-up and the tests call it; the scratch buffer is kept.
void resetstate();
