// Session files: the byte layout field by field, the stored form, the safe write, and the
// clean-up of what a crash left behind.
#include "storage/sessions/sessionfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/folder.h"
#include "platform/platform.h"
#include "storage/files/atomicfile.h"
#include "storage/files/filestep.h"
#include "storage/files/readfile.h"
#include "storage/sessions/sessionlock.h"
#include "storage/sessions/verifier.h"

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
    filestep();
    return lstat(name, &st) == 0 || errno != ENOENT;
}

bool removesessionfile(int16_t n)
{
    if (n < 1 || n > maxsessions) return false;
    char name[namebytes];
    sessionname(n, name);
    filestep();
    return unlink(name) == 0;
}

// ---- Writing ------------------------------------------------------------------------------

namespace {
void put16(std::vector<uint8_t> &out, int16_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

// Appends `text` (at most `width` − 1 characters of it) in stored form with its terminator.
void putstored(std::vector<uint8_t> &out, const char *text, size_t width)
{
    size_t n = strnlen(text, width - 1);
    for (size_t i = 0; i < n; ++i)
        out.push_back(static_cast<uint8_t>(static_cast<uint8_t>(text[i]) - storedoffset));
    out.push_back(0);
}

int16_t storedlength(const char *text, size_t width)
{
    return static_cast<int16_t>(strnlen(text, width - 1) + 1);
}
}  // namespace

// ---- The memory block ----

namespace {

const uint8_t memorymark[4] = {'Z', 'D', 'M', 'S'};

// CRC-32 with the polynomial of zlib, PNG and Ethernet (reflected 0xEDB88320).
uint32_t crc32of(const uint8_t *bytes, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void putle(std::vector<uint8_t> &out, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint64_t getle(const uint8_t *b, int bytes)
{
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(b[i]) << (8 * i);
    return v;
}

// The bits of a double and back (IEEE 754 on every machine the trainer runs on).
uint64_t bitsof(double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

double doubleof(uint64_t bits)
{
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

bool scheduled(const memorystate &m)
{
    return m.stability > 0;
}

void putmemory(std::vector<uint8_t> &out, const memorystate *memory)
{
    const size_t from = out.size();
    uint16_t count = 0;
    for (int i = 1; i <= 1800; ++i) count = static_cast<uint16_t>(count + scheduled(memory[i]));
    // A session with nothing scheduled keeps the bare layout.
    if (count == 0) return;
    out.insert(out.end(), memorymark, memorymark + 4);
    putle(out, memoryversion, 2);
    putle(out, count, 2);
    for (int i = 1; i <= 1800; ++i) {
        if (!scheduled(memory[i])) continue;
        putle(out, static_cast<uint64_t>(i), 2);
        putle(out, bitsof(memory[i].difficulty), 8);
        putle(out, bitsof(memory[i].stability), 8);
        putle(out, static_cast<uint32_t>(memory[i].lastday), 4);
    }
    putle(out, crc32of(out.data() + from, out.size() - from), 4);
}

// True when the `size` bytes after the history begin with the block's mark.
bool hasmemoryblock(const uint8_t *bytes, size_t size)
{
    return size >= 4 && std::memcmp(bytes, memorymark, 4) == 0;
}

// Reads a block that begins with the mark into `memory` (all 1801 states); false when it is
// damaged: a length that does not fit its count, another version, a wrong checksum, or an entry
// out of order or with values no review gives.
bool readmemory(const uint8_t *bytes, size_t size, memorystate *memory)
{
    if (size < memoryheadbytes + memorycheckbytes) return false;
    if (getle(bytes + 4, 2) != memoryversion) return false;
    const size_t count = getle(bytes + 6, 2);
    const size_t body = memoryheadbytes + count * memoryentrybytes;
    if (count > 1800 || size != body + memorycheckbytes) return false;
    if (getle(bytes + body, 4) != crc32of(bytes, body)) return false;
    std::vector<memorystate> read(1801);
    int previous = 0;
    for (size_t k = 0; k < count; ++k) {
        const uint8_t *e = bytes + memoryheadbytes + k * memoryentrybytes;
        const int i = static_cast<int>(getle(e, 2));
        memorystate m;
        m.difficulty = doubleof(getle(e + 2, 8));
        m.stability = doubleof(getle(e + 10, 8));
        m.lastday = static_cast<int32_t>(static_cast<uint32_t>(getle(e + 18, 4)));
        if (i <= previous || i > 1800) return false;
        if (!std::isfinite(m.difficulty) || m.difficulty < 1 || m.difficulty > 10) return false;
        if (!std::isfinite(m.stability) || m.stability < 0.001 || m.stability > 36500) return false;
        if (m.lastday < 0) return false;
        read[static_cast<size_t>(i)] = m;
        previous = i;
    }
    std::copy(read.begin(), read.end(), memory);
    return true;
}

}  // namespace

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
    out.insert(out.end(), p.data, p.data + historybytes);
    putmemory(out, p.memory);
    return out;
}

bool writesessionfile(int16_t n, const std::vector<uint8_t> &bytes)
{
    if (n < 1 || n > maxsessions) return false;
    char name[namebytes];
    sessionname(n, name);
    // Where the files live in lasting storage (the browser), a save counts once it is there.
    return writeatomic(name, bytes.data(), bytes.size(), throughlinks) == 1 && persistfiles();
}

int16_t replacesessionfile(int16_t n, const std::vector<uint8_t> &bytes)
{
    if (n < 1 || n > maxsessions) return -1;
    // The server decides first: the local copy only follows a write the server took.
    if (remotefolder != nullptr) {
        const int16_t put = remotefolder->put(n, bytes.data(), bytes.size(), false);
        if (put != 1) return put;
    }
    return writesessionfile(n, bytes) ? 1 : -1;
}

int16_t deletesessionfile(int16_t n)
{
    if (n < 1 || n > maxsessions) return -1;
    if (remotefolder != nullptr) {
        const int16_t removed = remotefolder->remove(n);
        if (removed != 1) return removed;
    }
    // Once the server has removed it, the local copy is only a copy.
    if (!removesessionfile(n) && remotefolder == nullptr) return -1;
    // A removal the lasting storage missed shows again next time; nothing is lost by it.
    persistfiles();
    return 1;
}

void refreshsessions()
{
    if (remotefolder != nullptr) remotefolder->refresh();
}

int16_t createsessionfile(int16_t n, const std::vector<uint8_t> &bytes)
{
    if (n < 1 || n > maxsessions) return -1;
    if (sessionexists(n)) return 0;
    if (remotefolder != nullptr) {
        const int16_t put = remotefolder->put(n, bytes.data(), bytes.size(), true);
        if (put != 1) return put;
    }
    char name[namebytes];
    sessionname(n, name);
    const int16_t placed = writeatomic(name, bytes.data(), bytes.size(), keepexisting);
    if (placed == 1 && !persistfiles()) return -1;
    return placed;
}

// ---- Reading ------------------------------------------------------------------------------

namespace {
int16_t get16(const uint8_t *b)
{
    return static_cast<int16_t>(b[0] | (b[1] << 8));
}

// A stored string of length `len` (terminator counted) is sound for a field of `width` bytes.
bool fieldfits(int16_t len, size_t width)
{
    return len >= 1 && static_cast<size_t>(len) <= width;
}

// Copies a stored string of `len` bytes into `field` and turns it back from stored form.
void takestored(const uint8_t *from, int16_t len, char *field)
{
    std::memcpy(field, from, static_cast<size_t>(len));
    incvtname(field, len);
}
}  // namespace

bool parsesession(const uint8_t *bytes, size_t size, personaldata2 *row, uint8_t *history,
                  memorystate *memory, memoryblock *block)
{
    if (size < headerbytes) return false;
    int16_t l1 = get16(bytes), l2 = get16(bytes + 2), l3 = get16(bytes + 4), l4 = get16(bytes + 6);
    personaldata2 r;
    if (!fieldfits(l1, sizeof r.fname) || !fieldfits(l2, sizeof r.lname) ||
        !fieldfits(l3, sizeof r.clas) || !fieldfits(l4, sizeof r.passw))
        return false;
    size_t strings = static_cast<size_t>(l1) + l2 + l3 + l4;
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
    const uint8_t *after = p + historybytes;
    const size_t aftersize = size - headerbytes - strings - historybytes;
    const bool ours = hasmemoryblock(after, aftersize);
    if (history) {
        size_t have = ours ? historybytes : size - headerbytes - strings;
        if (have > historycapacity) have = historycapacity;
        std::memcpy(history, p, have);
        std::memset(history + have, 0, historycapacity - have);
    }
    memoryblock found = memoryblock::none;
    if (ours) {
        std::vector<memorystate> states(1801);
        found =
            readmemory(after, aftersize, states.data()) ? memoryblock::sound : memoryblock::damaged;
        if (found == memoryblock::damaged) std::fill(states.begin(), states.end(), memorystate{});
        if (memory) std::copy(states.begin(), states.end(), memory);
    } else if (memory) {
        std::fill(memory, memory + 1801, memorystate{});
    }
    if (block) *block = found;
    return true;
}

namespace {
// The identity of the open file `fd`.
fileid idof(const struct stat &st)
{
    fileid id;
    id.present = true;
    id.dev = static_cast<uint64_t>(st.st_dev);
    id.ino = static_cast<uint64_t>(st.st_ino);
    id.size = static_cast<int64_t>(st.st_size);
    id.mtimesec = static_cast<int64_t>(st.st_mtim.tv_sec);
    id.mtimensec = static_cast<int64_t>(st.st_mtim.tv_nsec);
    return id;
}
}  // namespace

fileid sessionid(int16_t n)
{
    char name[namebytes];
    sessionname(n, name);
    struct stat st;
    filestep();
    if (n < 1 || n > maxsessions || stat(name, &st) != 0) return fileid{};
    return idof(st);
}

bool samefile(const fileid &a, const fileid &b)
{
    if (!a.present || !b.present) return a.present == b.present;
    return a.dev == b.dev && a.ino == b.ino && a.size == b.size && a.mtimesec == b.mtimesec &&
           a.mtimensec == b.mtimensec;
}

bool readsessionfile(int16_t n, personaldata2 *row, uint8_t *history, fileid *id,
                     memorystate *memory, memoryblock *block, const std::string &folder)
{
    if (n < 1 || n > maxsessions) return false;
    char name[namebytes];
    sessionname(n, name);
    const int fd = openregular(folder.empty() ? std::string(name) : folder + "/" + name);
    if (fd < 0) return false;
    struct stat st;
    std::string bytes;
    const bool read =
        fstat(fd, &st) == 0 && readopen(fd, maxfilebytes, &bytes) != readfault::cannotread;
    close(fd);
    if (!read) return false;
    if (id) *id = idof(st);
    return parsesession(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(), row, history,
                        memory, block);
}

// ---- Start-up clean-up --------------------------------------------------------------------

namespace {
// The session number of a name "STUn.new.XXXXXX" (six letters or digits) or "STUn.lock", 0 for
// any other name.
int16_t leftoverof(const char *name)
{
    if (std::strncmp(name, "STU", 3) != 0) return 0;
    const char *p = name + 3;
    int n = 0;
    if (*p < '1' || *p > '9') return 0;
    while (*p >= '0' && *p <= '9' && n <= maxsessions) n = n * 10 + (*p++ - '0');
    if (n < 1 || n > maxsessions) return 0;
    if (std::strcmp(p, ".lock") == 0) return static_cast<int16_t>(n);
    if (std::strncmp(p, ".new.", 5) != 0) return 0;
    p += 5;
    for (int i = 0; i < 6; ++i, ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p))) return 0;
    return *p == 0 ? static_cast<int16_t>(n) : 0;
}
}  // namespace

void clearleftovers()
{
    DIR *dir = opendir(".");
    if (dir == nullptr) return;
    std::vector<std::pair<int16_t, std::string>> found;
    while (const struct dirent *e = readdir(dir)) {
        const int16_t n = leftoverof(e->d_name);
        if (n != 0) found.emplace_back(n, e->d_name);
    }
    closedir(dir);
    for (int16_t n = 1; n <= maxsessions; ++n) {
        bool any = false;
        for (const auto &f : found) any = any || f.first == n;
        // A temporary file is written only under its session's lock: when the lock can be
        // taken, no trainer is writing one and what is there was left by a crash.
        if (!any || !locksession(n)) continue;
        for (const auto &f : found) {
            struct stat st;
            // Only a regular file of this user: a link or another person's file is left alone.
            if (f.first == n && f.second.find(".new.") != std::string::npos &&
                lstat(f.second.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
                unlink(f.second.c_str());
        }
        unlocksession();  // removes the stale lock file too, when it is ours
    }
}
