// Keeps a session open in one trainer at a time, also across machines that share the folder: an
// fcntl lock on "STUn.lock" beside the session file, held for as long as the session is open.
#pragma once

#include <cstdint>

// Takes the lock of STUn (giving up any other lock this trainer holds). False when another
// trainer holds it. A lock file left by a trainer that died carries no lock any more (the
// system drops a process's locks when it ends) and is taken over. Where no lock can be set at
// all (a read-only folder, a file system without locks) this gives true: the checks of the file
// itself at save and delete still stand.
bool locksession(int16_t n);

// Gives up the held lock and removes its lock file; nothing when none is held.
void unlocksession();

// The session number whose lock is held, 0 when none.
int16_t lockedsession();
