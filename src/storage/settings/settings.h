// Preferences kept between runs: a small text file beside the session files, never inside
// them. Missing or damaged means the defaults; saving replaces it atomically.
#pragma once

struct preferences {
    int review = 0;   // 0 "All words", 1 "Words to review"
    int speech = -1;  // -1 not chosen yet (on when an audio device opens), 0 off, 1 on
};

extern preferences prefs;

// Name of the file in the working directory.
constexpr const char *prefsfile = "zendrill.cfg";

// Parses the file's text (zero-terminated) into `out`, skipping lines that are not a known
// setting with a value in its range; false, `out` untouched, when no line was one.
bool parseprefs(const char *text, preferences &out);
// Reads the file into `prefs` (a failed save will be told again); a missing, unreadable or damaged
// file leaves the defaults.
void loadprefs();
// The defaults, with no failed save on record: the state of a program that found no file.
void resetprefs();
// Writes `prefs` through a temporary file renamed over the old one; false when that failed
// (the old file is then untouched).
bool saveprefs();
// True once, after the first save since loading that failed: the student is to be told that the
// settings will not be kept.
bool prefsunkept();
