// The four session commands: the new-session dialog, save, load and delete.
#include "screens/sessions/sessions.h"

#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "model/state/state.h"
#include "platform/platform.h"
#include "storage/files/readfile.h"
#include "storage/sessions/sessionfile.h"
#include "storage/sessions/sessionlock.h"
#include "storage/sessions/verifier.h"
#include "ui/draw/letter.h"
#include "ui/draw/windows.h"
#include "ui/draw/working.h"
#include "ui/input/lineedit.h"

// The dialog's line: the longest entry (16 characters), its terminator and one spare.
constexpr size_t linebytes = 18;

namespace {
// The message box of the dialog area in colour 5 with one or two lines, shown for 4 seconds.
// Wide enough for the longest line.
void showmessage(const char *text, const char *more = nullptr)
{
    mousehide();
    showredwin(285, 200, 515, 270, 5);
    bigstr(text, 298, 210, 15);
    if (more) bigstr(more, 298, 232, 15);
    mouseshow();
    sys::sleep(4);
}

void showsavefailure()
{
    showmessage("Could not save the session");
}
}  // namespace

void showprefsunkept()
{
    showmessage("Your settings will", "not be kept");
}

void showwrongpassword()
{
    showmessage("Wrong password");
}

void showopenelsewhere()
{
    showmessage("This session is open", "on another computer");
}

namespace {
// The file is no longer the one this trainer read: another trainer saved, deleted or
// replaced it meanwhile.
void showchanged()
{
    showmessage("Another computer has", "changed this session");
}

// The file of the open session as it was loaded or last written, to see at save time whether
// another trainer has changed it since.
fileid openfile;
}  // namespace

void keepopenfile(int16_t n)
{
    openfile = sessionid(n);
}

void forgetopenfile()
{
    unlocksession();
    openfile = fileid{};
}

namespace {
// Redraws the empty prompt box with `prompt` in it.
void showprompt(const char *prompt)
{
    showredwin(285, 200, 500, 270, 0);
    bigstr(prompt, 298, 210, 15);
}

// Takes one line of at most `limit` characters (one more ends it by itself) into `line`.
// False when the entry was left with Esc or another control code.
bool takeentry(char *line, int16_t limit)
{
    int16_t kbdone = 0, endprog = 0;
    line[0] = 0;
    while (kbdone == 0 && endprog == 0) parsekb(line, &kbdone, &endprog, limit);
    return endprog == 0;
}

// Copies an entry into a name field of `width` bytes; an entry that ended itself one character
// past its limit is cut to what the field holds.
void keepentry(char *field, size_t width, const char *line)
{
    size_t n = strnlen(line, width - 1);
    std::memcpy(field, line, n);
    field[n] = 0;
}

// The first free session number, or 0 when STU1..STU22 all exist.
int16_t freesession()
{
    beginwork("Reading the sessions ...");
    int16_t n = 1;
    while (n <= maxsessions && sessionexists(n)) ++n;
    endwork();
    return n <= maxsessions ? n : 0;
}

// Takes the three names, showing each under its heading. False when cancelled.
bool takenames(char *line)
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
bool takepassword(char *line)
{
    // The typed password, kept only until the confirmation has been compared.
    char password[linebytes] = {};
    maindata.input = 12;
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

// Writes the new session under the first number free at this moment, which another trainer
// may have taken since the dialog opened: each candidate is locked, then created only where no
// file is. The session is left open and locked; false, with a message, when nothing was written.
bool claimsession(const std::vector<uint8_t> &bytes)
{
    beginwork("Saving the session ...");
    for (int16_t n = 1; n <= maxsessions; ++n) {
        if (sessionexists(n) || !locksession(n)) continue;
        const int16_t made = createsessionfile(n, bytes);
        if (made == 1) {
            persondata.loaded = n;
            keepopenfile(n);
            endwork();
            return true;
        }
        unlocksession();
        if (made < 0) {
            endwork();
            showsavefailure();
            return false;
        }
    }
    endwork();
    showmessage("File Directory Full");
    return false;
}
}  // namespace

void newdata()
{
    maindata.input = 13;
    char line[linebytes] = {};
    mousehide();
    refreshsessions();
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
            std::fill(std::begin(persondata.memory), std::end(persondata.memory), memorystate{});
            ok = claimsession(sessionbytes(persondata));
        }
        if (!ok) persondata.loaded = 0;
    }
    mouseshow();
    maindata.input = 0;
}

namespace {
// Whether STUn holds exactly `bytes` now.
bool holdsbytes(int16_t n, const std::vector<uint8_t> &bytes)
{
    char name[namebytes];
    sessionname(n, name);
    std::string disk;
    return readregular(name, bytes.size(), &disk) == readfault::none &&
           disk.size() == bytes.size() && std::memcmp(disk.data(), bytes.data(), disk.size()) == 0;
}
}  // namespace

int16_t savedata()
{
    int16_t n = persondata.loaded;
    if (n < 1 || n > maxsessions) {
        showsavefailure();
        return 0;
    }
    beginwork("Saving the session ...");
    if (!samefile(sessionid(n), openfile)) {
        endwork();
        showchanged();
        return 0;
    }
    const std::vector<uint8_t> bytes = sessionbytes(persondata);
    const int16_t written = replacesessionfile(n, bytes);
    if (written == 0) {
        endwork();
        showchanged();
        return 0;
    }
    if (written < 0) {
        // A save that reached the folder but not the lasting storage behind it (the browser's)
        // left our own file there: it stays the open session's file, so saving again can
        // replace it instead of taking it for another trainer's change.
        if (holdsbytes(n, bytes)) openfile = sessionid(n);
        endwork();
        showsavefailure();
        return 0;
    }
    // Saving closes the session.
    unlocksession();
    endwork();
    openfile = fileid{};
    return 1;
}

void loaddata()
{
    maindata.input = 50;
    // A chosen session comes with its lock (the chooser took it).
    int16_t n = getname();
    personaldata2 row;
    fileid id;
    if (n > 0) {
        // The password was checked against the file as listed: one that another trainer has
        // changed, or that went missing or was damaged since, loads nothing. The history is only
        // taken when the whole file is sound.
        uint8_t history[sizeof persondata.data];
        static memorystate memory[1801];
        memoryblock block = memoryblock::none;
        beginwork("Loading the session ...");
        const bool read = readsessionfile(n, &row, history, &id, memory, &block);
        endwork();
        if (!read || !samefile(id, chosenfile())) {
            unlocksession();
            showchanged();
        } else {
            std::memcpy(persondata.data, history, sizeof persondata.data);
            std::copy(memory, memory + 1801, persondata.memory);
            // The names and history are sound; only the review dates start again.
            if (block == memoryblock::damaged)
                showmessage("Its review dates were", "damaged: they start anew");
            std::memcpy(persondata.fname, row.fname, sizeof persondata.fname);
            std::memcpy(persondata.lname, row.lname, sizeof persondata.lname);
            std::memcpy(persondata.clas, row.clas, sizeof persondata.clas);
            std::memcpy(persondata.passw, row.passw, sizeof persondata.passw);
            persondata.loaded = n;
            openfile = id;
        }
    }
    maindata.input = 0;
}

void deletedata()
{
    if (persondata.loaded != 0) return;
    maindata.input = 11;
    // A chosen session comes with its lock (the chooser took it).
    int16_t n = getname();
    if (n > 0) {
        beginwork("Deleting the session ...");
        const bool same = samefile(sessionid(n), chosenfile());
        const int16_t removed = same ? deletesessionfile(n) : 0;
        unlocksession();
        endwork();
        if (removed == 0)
            showchanged();
        else if (removed < 0)
            showmessage("Could not delete", "the session");
    }
    maindata.input = 0;
}
