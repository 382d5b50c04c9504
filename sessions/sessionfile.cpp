// Session files: the byte layout field by field, the stored form, and the safe write.
#include "sessions/sessionfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "sessions/sessions.h"
#include "platform/platform.h"
#include "sessions/verifier.h"

// Turns a student's record into bytes and back, and keeps each record in a numbered file in the
// current folder. sessionbytes lays down four lengths, four strings in stored form and the
// history; writesessionfile puts such bytes in a temporary file and renames it into place.
// readsessionfile loads a file and passes it to parsesession, which checks it before filling the
// caller's row. Stored form is each character's byte lowered by storedoffset, with the terminator
// left as 0.
void outcvtname(char *name, int16_t len)
{
    for (int16_t i = 0; i < len - 1; ++i)
        name[i] = static_cast<char>(static_cast<uint8_t>(name[i]) - storedoffset);
}

// Undoes outcvtname, wrapping within a byte; the last of the `len` bytes is skipped so the
// terminator stays 0.
void incvtname(char *name, int16_t len)
{
    for (int16_t i = 0; i < len - 1; ++i)
        name[i] = static_cast<char>(static_cast<uint8_t>(name[i]) + storedoffset);
}

void sessionname(int16_t n, char *out)
{
    std::snprintf(out, namebytes, "STU%d", static_cast<int>(n));
}

bool sessionexists(int16_t n)
{
    char name[namebytes];
    sessionname(n, name);
    struct stat st;
    // lstat does not follow links, so a dangling link counts as existing, and so does a name that
    // cannot be examined.
    return lstat(name, &st) == 0 || errno != ENOENT;
}

// ---- Writing ------------------------------------------------------------------------------

static void put16(std::vector<uint8_t> &out, int16_t v)
{
    // Low byte first: 300 (0x012C) becomes 0x2C, 0x01.
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

// Appends `text` (at most `width` − 1 characters of it) in stored form with its terminator.
static void putstored(std::vector<uint8_t> &out, const char *text, size_t width)
{
    size_t n = strnlen(text, width - 1);
    for (size_t i = 0; i < n; ++i)
        out.push_back(static_cast<uint8_t>(static_cast<uint8_t>(text[i]) - storedoffset));
    out.push_back(0);
}

// Counts the terminator: "Anna" gives 5, an empty field 1. The limit must match putstored's, or
// the header would misplace the strings.
static int16_t storedlength(const char *text, size_t width)
{
    return static_cast<int16_t>(strnlen(text, width - 1) + 1);
}

std::vector<uint8_t> sessionbytes(const personaldata &p)
{
    std::vector<uint8_t> out;
    put16(out, storedlength(p.fname, sizeof p.fname));
    put16(out, storedlength(p.lname, sizeof p.lname));
    put16(out, storedlength(p.clas, sizeof p.clas));
    put16(out, storedlength(p.passw, sizeof p.passw));
    putstored(out, p.fname, sizeof p.fname);
    putstored(out, p.lname, sizeof p.lname);
    putstored(out, p.clas, sizeof p.clas);
    putstored(out, p.passw, sizeof p.passw);
    // The history has no length of its own; the reader takes whatever follows the strings.
    out.insert(out.end(), p.data, p.data + historybytes);
    return out;
}

// Writes all of `bytes` to `fd`, going on after partial writes.
static bool writeall(int fd, const std::vector<uint8_t> &bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t k = write(fd, bytes.data() + done, bytes.size() - done);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        done += static_cast<size_t>(k);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced still holds the new file.
static void syncfolder()
{
    int fd = open(".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool writesessionfile(int16_t n, const std::vector<uint8_t> &bytes)
{
    if (n < 1 || n > maxsessions) return false;
    char name[namebytes];
    sessionname(n, name);
    char temp[24];
    std::snprintf(temp, sizeof temp, "%s.new.XXXXXX", name);
    // The temporary file lies in the same folder, so the rename replaces the old file in one step.
    int fd = mkstemp(temp);
    if (fd < 0) return false;
    // mkstemp makes the file private to its owner; a session file gets the permissions any new
    // file of the folder would have.
    const mode_t mask = umask(0);
    // The mask can only be read by setting it, so it is put back at once; 022 gives the file mode
    // 0644.
    umask(mask);
    // The data is synced before the rename, so the final name does not come to stand for unwritten
    // contents.
    bool ok = fchmod(fd, 0666 & ~mask) == 0 && writeall(fd, bytes) && fsync(fd) == 0;
    // close comes first in the expression so that it runs even after a failure.
    ok = (close(fd) == 0) && ok;
    if (ok && std::rename(temp, name) != 0) ok = false;
    if (!ok) {
        unlink(temp);
        return false;
    }
    syncfolder();
    // The new file is already in place here, so false does not mean the old one survived.
    return persistfiles();
}

// ---- Reading ------------------------------------------------------------------------------

static int16_t get16(const uint8_t *b)
{
    return static_cast<int16_t>(b[0] | (b[1] << 8));
}

// A stored string of length `len` (terminator counted) is sound for a field of `width` bytes.
static bool fieldfits(int16_t len, size_t width)
{
    // The sign is tested before the cast, which would turn -1 into a huge size.
    return len >= 1 && static_cast<size_t>(len) <= width;
}

// Copies a stored string of `len` bytes into `field` and turns it back from stored form.
static void takestored(const uint8_t *from, int16_t len, char *field)
{
    std::memcpy(field, from, static_cast<size_t>(len));
    incvtname(field, len);
}

bool parsesession(const uint8_t *bytes, size_t size, personaldata2 *row, uint8_t *history)
{
    if (size < headerbytes) return false;
    int16_t l1 = get16(bytes), l2 = get16(bytes + 2), l3 = get16(bytes + 4),
            l4 = get16(bytes + 6);
    // Filled locally, so a rejected file leaves the caller's row untouched.
    personaldata2 r;
    if (!fieldfits(l1, sizeof r.fname) || !fieldfits(l2, sizeof r.lname) ||
        !fieldfits(l3, sizeof r.clas) || !fieldfits(l4, sizeof r.passw))
        return false;
    size_t strings = static_cast<size_t>(l1) + l2 + l3 + l4;
    // Keeps the string loop and the history copy inside the `size` bytes.
    if (size < headerbytes + strings + historybytes) return false;
    const uint8_t *p = bytes + headerbytes;
    const int16_t lens[4] = {l1, l2, l3, l4};
    char *fields[4] = {r.fname, r.lname, r.clas, r.passw};
    for (int k = 0; k < 4; ++k) {
        if (p[lens[k] - 1] != 0) return false;
        takestored(p, lens[k], fields[k]);
        p += lens[k];
    }
    if (!verifieraccepted(r.passw)) return false;
    r.loaded = 0;
    r.exists = 1;
    *row = r;
    if (history) {
        // At least historybytes remain; any surplus is kept up to historycapacity and the rest
        // zeroed, so `history` must hold historycapacity bytes.
        size_t have = size - headerbytes - strings;
        if (have > historycapacity) have = historycapacity;
        std::memcpy(history, p, have);
        std::memset(history + have, 0, historycapacity - have);
    }
    return true;
}

bool readsessionfile(int16_t n, personaldata2 *row, uint8_t *history)
{
    if (n < 1 || n > maxsessions) return false;
    char name[namebytes];
    sessionname(n, name);
    // O_NONBLOCK keeps a named pipe from stalling the open; the check below then refuses anything
    // but a regular file.
    int fd = open(name, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    // Bytes beyond maxfilebytes are not read; a short file is left for parsesession to reject.
    std::vector<uint8_t> bytes(maxfilebytes);
    size_t have = 0;
    while (have < bytes.size()) {
        ssize_t k = read(fd, bytes.data() + have, bytes.size() - have);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) {
            close(fd);
            return false;
        }
        if (k == 0) break;
        have += static_cast<size_t>(k);
    }
    close(fd);
    return parsesession(bytes.data(), have, row, history);
}
