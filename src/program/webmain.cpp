// The trainer's entry point on a web page, and the few calls the page makes into the program:
// whether work is unsaved, the sessions the export list shows, exporting and importing a
// session file, and the cost of a password hash here.
// Session files live in /sessions, the browser's lasting storage mounted by the page.
#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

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

// The number of the open session, 0 when none is open.
EMSCRIPTEN_KEEPALIVE int webopen()
{
    return persondata.loaded;
}

namespace {
// Right answers a history holds: a session that went on from another usually holds more.
int32_t rightanswers(const uint8_t *history)
{
    int32_t rights = 0;
    for (int i = 1; i < historybytes; ++i) rights += std::popcount(history[i]);
    return rights;
}

// A stored name as a piece of a file name that every file system takes: the German letters
// spelt out (ä as ae, ß as ss), letters and digits kept, every run of anything else one '_'.
void appendfilepart(std::string &out, const char *name)
{
    std::string part;
    for (const auto *p = reinterpret_cast<const unsigned char *>(name); *p; ++p) {
        const unsigned char c = *p;
        const char *spelt = c == smallae   ? "ae"
                            : c == capae   ? "Ae"
                            : c == smalloe ? "oe"
                            : c == capoe   ? "Oe"
                            : c == smallue ? "ue"
                            : c == capue   ? "Ue"
                            : c == sharps  ? "ss"
                                           : nullptr;
        if (spelt != nullptr)
            part += spelt;
        else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            part += char(c);
        else if (!part.empty() && part.back() != '_')
            part += '_';
    }
    while (!part.empty() && part.back() == '_') part.pop_back();
    if (!part.empty()) out += '-' + part;
}
}  // namespace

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

// The name session `n` is exported under: STUn and the student's last name, first name and
// class, "STU1-Mueller-Joerg-7b", ASCII only. 0 when the file is missing or damaged.
EMSCRIPTEN_KEEPALIVE int websessionfilename(int n, char *out, int cap)
{
    personaldata2 row;
    if (cap <= 0 || n < 1 || n > maxsessions || !readsessionfile(int16_t(n), &row, nullptr))
        return 0;
    std::string name = "STU" + std::to_string(n);
    appendfilepart(name, row.lname);
    appendfilepart(name, row.fname);
    appendfilepart(name, row.clas);
    std::snprintf(out, size_t(cap), "%s", name.c_str());
    return 1;
}

// The bytes an export of session `n` gets into `out` (cap bytes): the open session as a save
// would write it now, with the drills since the last save, the session staying open; any
// other the file as stored. Returns the size, 0 when there is none or it does not fit.
EMSCRIPTEN_KEEPALIVE int websessionexport(int n, uint8_t *out, int cap)
{
    if (n < 1 || n > maxsessions) return 0;
    std::vector<uint8_t> bytes;
    if (persondata.loaded == n) {
        bytes = sessionbytes(persondata);
    } else {
        personaldata2 row;
        if (!readsessionfile(int16_t(n), &row, nullptr)) return 0;
        char name[namebytes];
        sessionname(int16_t(n), name);
        FILE *f = std::fopen(name, "rb");
        if (f == nullptr) return 0;
        bytes.resize(maxfilebytes + 1);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    if (bytes.empty() || bytes.size() > size_t(cap)) return 0;
    std::memcpy(out, bytes.data(), bytes.size());
    return int(bytes.size());
}

// Checks an uploaded session file with the session reader and picks the number it goes to:
// `wanted` when that number is free, else the lowest free one; an existing file is never
// overwritten. Returns that number, 0 for a damaged file, -1 when all numbers are taken.
// `found` gets the number of a stored session of the same student (the same names, class and
// password verifier: an older or newer copy of this file), else 0; the right answers in the
// history of the file and of that session; and 1 when the two histories are the same. So the
// page can offer to replace that session instead, saying which looks newer. The page writes
// the file itself: a write here would sync the storage (fsync does, in this runtime), which
// cannot wait while the program itself is waiting for input.
EMSCRIPTEN_KEEPALIVE int webimportcheck(const uint8_t *bytes, int size, int wanted,
                                        int32_t found[4])
{
    static personaldata2 row, stored;
    static uint8_t history[historycapacity], storedhistory[historycapacity];
    found[0] = found[1] = found[2] = found[3] = 0;
    if (size <= 0 || size_t(size) > maxfilebytes ||
        !parsesession(bytes, size_t(size), &row, history))
        return 0;
    for (int n = 1; n <= maxsessions; ++n) {
        if (!readsessionfile(int16_t(n), &stored, storedhistory)) continue;
        if (std::strcmp(row.fname, stored.fname) == 0 &&
            std::strcmp(row.lname, stored.lname) == 0 && std::strcmp(row.clas, stored.clas) == 0 &&
            std::strcmp(row.passw, stored.passw) == 0) {
            found[0] = n;
            found[1] = rightanswers(history);
            found[2] = rightanswers(storedhistory);
            found[3] = std::memcmp(history, storedhistory, historybytes) == 0 ? 1 : 0;
            break;
        }
    }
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
