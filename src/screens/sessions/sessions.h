// Student session files STU1..STU22 and the session chooser.
#pragma once

#include <cstdint>

#include "storage/sessions/sessionfile.h"

void newdata();
// Rewrites STUn for the open session; 1 when the file is safely on disk, 0 when saving failed
// (the old file is then untouched and a message has been shown).
int16_t savedata();
void loaddata();
// Takes STUn as it is on disk now as the file of the open session, the one a save may replace
// (load and new do this themselves).
void keepopenfile(int16_t n);
// Gives up the open session's lock and forgets its file, as at start-up.
void forgetopenfile();
void deletedata();
// The session chooser: the chosen session's number once its password matched (its lock is then
// held), -1 otherwise.
int16_t getname();
void makelvl10();
// The file of the session the chooser returned last, as it was when the chooser listed it.
fileid chosenfile();
// Tells the student, in the usual message window, that the preferences file cannot be written.
void showprefsunkept();
// Tells the student, in the usual message window, that the password did not match.
void showwrongpassword();
// Tells the student, in the usual message window, that the session is open on another computer.
void showopenelsewhere();
// The password window says "Checking the password ..." and is shown at once, before the
// password hash, which keeps the program busy for a moment, runs.
void showchecking();
