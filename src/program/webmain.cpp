// The trainer's entry point on a web page, and the few calls the page makes into the program:
// whether work is unsaved, the sessions the export list shows, importing a session file, and
// the cost of a password hash here.
// Session files live in /sessions, the browser's lasting storage mounted by the page.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "charset/charset.h"
#include "model/state/state.h"
#include "program/mainloop.h"
#include "storage/sessions/sessionfile.h"
#include "storage/sessions/verifier.h"

EM_JS(void, webfinished, (int status), { Module.zd.finished(status); });

int main()
{
    // emscripten's runtime starts with a mask of 0777, which would make every new file
    // unreadable; a desktop's usual mask keeps them the owner's to read and write.
    umask(022);
    if (chdir("/sessions") != 0) std::printf("The browser's storage is not available\n");
    const int status = zendrill();
    std::fflush(stdout);
    webfinished(status);
    return status;
}

extern "C" {

// 1 while a session is open: its drills since the last save would be lost with the page.
EMSCRIPTEN_KEEPALIVE int webunsaved()
{
    return persondata.loaded != 0 ? 1 : 0;
}

// "First Last, class" of session file `n` into `out` (cap bytes, UTF-8); 0 when it is missing
// or damaged.
EMSCRIPTEN_KEEPALIVE int websessionlabel(int n, char *out, int cap)
{
    personaldata2 row;
    if (n < 1 || n > maxsessions || !readsessionfile(int16_t(n), &row, nullptr)) return 0;
    const std::string label = std::string(row.fname) + ' ' + row.lname + ", " + row.clas;
    if (cap > 0) cp437toutf8(label.c_str(), out, size_t(cap));
    return 1;
}

// Checks an uploaded session file with the session reader and picks the number it goes to:
// `wanted` when that number is free, else the lowest free one; an existing file is never
// overwritten. Returns that number, 0 for a damaged file, -1 when all numbers are taken. The
// page writes the file itself: a write here would sync the storage (fsync does, in this
// runtime), which cannot wait while the program itself is waiting for input.
EMSCRIPTEN_KEEPALIVE int webimportslot(const uint8_t *bytes, int size, int wanted)
{
    personaldata2 row;
    static uint8_t history[historycapacity];
    if (size <= 0 || size_t(size) > maxfilebytes ||
        !parsesession(bytes, size_t(size), &row, history))
        return 0;
    if (wanted >= 1 && wanted <= maxsessions && !sessionexists(int16_t(wanted))) return wanted;
    for (int n = 1; n <= maxsessions; ++n)
        if (!sessionexists(int16_t(n))) return n;
    return -1;
}

// Milliseconds one new password verifier takes at the trainer's cost on this browser and
// machine (the benchmark reads it; a teacher can call it from the browser's console).
EMSCRIPTEN_KEEPALIVE double webhashms()
{
    char verifier[passwbytes];
    const double start = emscripten_get_now();
    const bool ok = makeverifier("a password of usual length", verifier);
    const double ms = emscripten_get_now() - start;
    return ok ? ms : -1;
}

}  // extern "C"
