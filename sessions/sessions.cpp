// The four session commands: the new-session dialog, save, load and delete.
#include "sessions/sessions.h"

#include <sodium.h>

#include <cstdio>
#include <cstring>

#include "draw/letter.h"
#include "draw/windows.h"
#include "help/help.h"
#include "input/lineedit.h"
#include "sessions/sessionfile.h"
#include "sessions/verifier.h"
#include "platform/platform.h"
#include "state/state.h"

// The dialog's line: the longest entry (16 characters), its terminator and one spare.
constexpr size_t linebytes = 18;

// The message box of the dialog area in colour 5, shown for 4 seconds. Wide enough for the
// longest message on one line.
static void showmessage(const char *text)
{
    mousehide();
    showredwin(285, 200, 515, 270, 5);
    bigstr(text, 298, 210, 15);
    mouseshow();
    sys::sleep(4);
}

static void showsavefailure()
{
    showmessage("Could not save the session");
}

// Redraws the empty prompt box with `prompt` in it.
static void showprompt(const char *prompt)
{
    showredwin(285, 200, 500, 270, 0);
    bigstr(prompt, 298, 210, 15);
}

// Takes one line of at most `limit` characters (one more ends it by itself) into `line`.
// False when the entry was left with Esc or another control code.
static bool takeentry(char *line, int16_t limit)
{
    int16_t kbdone = 0, endprog = 0;
    line[0] = 0;
    while (kbdone == 0 && endprog == 0) parsekb(line, &kbdone, &endprog, limit);
    return endprog == 0;
}

// Copies an entry into a name field of `width` bytes; an entry that ended itself one character
// past its limit is cut to what the field holds.
static void keepentry(char *field, size_t width, const char *line)
{
    size_t n = strnlen(line, width - 1);
    std::memcpy(field, line, n);
    field[n] = 0;
}

// The first free session number, or 0 when STU1..STU22 all exist.
static int16_t freesession()
{
    for (int16_t n = 1; n <= maxsessions; ++n)
        if (!sessionexists(n)) return n;
    return 0;
}

// Takes the three names, showing each under its heading. False when cancelled.
static bool takenames(char *line)
{
    struct entry {
        const char *prompt;
        int16_t limit;
        int16_t x;
        char *field;
        size_t width;
    };
    const entry entries[3] = {
        {"Enter your FIRST name", 10, 262, persondata.fname, sizeof persondata.fname},
        {"Enter your LAST name", 15, 362, persondata.lname, sizeof persondata.lname},
        {"Enter your CLASS", 10, 500, persondata.clas, sizeof persondata.clas},
    };
    for (const entry &e : entries) {
        showprompt(e.prompt);
        if (!takeentry(line, e.limit)) return false;
        keepentry(e.field, e.width, line);
        bigstr(e.field, e.x, 95, 15);
    }
    return true;
}

// Takes the password and its confirmation and puts the password's verifier in persondata.
// False when cancelled, when the two differ, or when no verifier could be made.
static bool takepassword(char *line)
{
    // The typed password, kept only until the confirmation has been compared.
    char password[linebytes] = {};
    maindata.diff = 12;
    showprompt("Enter your password");
    bool ok = takeentry(line, 10);
    if (ok) {
        std::memcpy(password, line, sizeof password);
        sodium_memzero(line, linebytes);
        showprompt("Confirm your password");
        ok = takeentry(line, 15) && std::strcmp(password, line) == 0;
        if (ok) showchecking();
        ok = ok && makeverifier(password, persondata.passw);
    }
    sodium_memzero(password, sizeof password);
    return ok;
}

void newdata()
{
    int16_t olddiff = maindata.diff;
    maindata.diff = 13;
    char line[linebytes] = {};
    mousehide();
    int16_t n = freesession();
    if (n == 0) {
        showredwin(285, 200, 500, 270, 5);
        bigstr("File Directory Full", 298, 210, 15);
        sys::sleep(4);
    } else {
        persondata.loaded = n;
        showredwin(210, 70, 600, 150, 5);
        bigstr("First name", 262, 77, 15);
        bigstr("Last name", 362, 77, 15);
        bigstr("Class name", 500, 77, 15);
        bool ok = takenames(line) && takepassword(line);
        sodium_memzero(line, sizeof line);
        if (ok) {
            std::memset(persondata.data, 0, sizeof persondata.data);
            if (!writesessionfile(n, sessionbytes(persondata))) {
                ok = false;
                showsavefailure();
            }
        }
        if (!ok) persondata.loaded = 0;
    }
    mouseshow();
    maindata.diff = olddiff;
}

int16_t savedata()
{
    int16_t n = persondata.loaded;
    if (n >= 1 && n <= maxsessions && writesessionfile(n, sessionbytes(persondata))) return 1;
    showsavefailure();
    return 0;
}

void loaddata()
{
    int16_t olddiff = maindata.diff;
    keepformat(olddiff);
    maindata.diff = 50;
    int16_t n = getname();
    personaldata2 row;
    // A file that went missing or was damaged since the listing loads nothing: the history is
    // only taken when the whole file is sound.
    if (n > 0 && readsessionfile(n, &row, persondata.data)) {
        std::memcpy(persondata.fname, row.fname, sizeof persondata.fname);
        std::memcpy(persondata.lname, row.lname, sizeof persondata.lname);
        std::memcpy(persondata.clas, row.clas, sizeof persondata.clas);
        std::memcpy(persondata.passw, row.passw, sizeof persondata.passw);
        persondata.loaded = n;
    }
    maindata.diff = olddiff;
}

void deletedata()
{
    if (persondata.loaded != 0) return;
    int16_t olddiff = maindata.diff;
    maindata.diff = 11;
    int16_t n = getname();
    if (n > 0) {
        char name[namebytes];
        sessionname(n, name);
        std::remove(name);
    }
    maindata.diff = olddiff;
}
