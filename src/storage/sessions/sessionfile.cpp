// Session files: the byte layout field by field, the stored form, the safe write, and the
// clean-up of what a crash left behind.
#include "storage/sessions/sessionfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sodium.h>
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

#include "platform/platform.h"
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
    return lstat(name, &st) == 0 || errno != ENOENT;
}

// ---- Writing ------------------------------------------------------------------------------

static void put16(std::vector<uint8_t> &out, int16_t v)
{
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

static int16_t storedlength(const char *text, size_t width)
{
    return static_cast<int16_t>(strnlen(text, width - 1) + 1);
}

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

// Makes a rename in `folder` itself durable; a folder that cannot be synced still holds the new
// file.
static void syncfolder(const std::string &folder)
{
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Whether a save may write through an unnamed temporary file where the system offers one.
static bool unnamedtemps = true;

void setunnamedtemporaries(bool on)
{
    unnamedtemps = on;
}

// A fresh temporary name for session n in `folder`: "STUn.new." and six letters or digits, the
// pattern the start-up clean-up looks for.
static std::string tempname(const std::string &folder, int16_t n)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    char suffix[7];
    for (int i = 0; i < 6; ++i) suffix[i] = letters[randombytes_uniform(sizeof letters - 1)];
    suffix[6] = 0;
    char name[namebytes];
    sessionname(n, name);
    return folder + "/" + name + ".new." + suffix;
}

// Where a save of `name` goes: the file itself, or the file at the end of the chain when `name`
// is a symbolic link, so that the link stays and its target gets the new contents.
static bool savetarget(const char *name, std::string *target)
{
    struct stat st;
    if (lstat(name, &st) != 0 || !S_ISLNK(st.st_mode)) {
        *target = name;
        return true;
    }
    char *real = realpath(name, nullptr);
    if (real == nullptr) return false;
    *target = real;
    std::free(real);
    return true;
}

static std::string folderof(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The owner, group and mode the new file gets: those of the file it replaces, or for a new
// file the permissions any new file of the folder would have.
struct keepmode {
    bool replaces = false;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
};

static keepmode modefor(const std::string &target)
{
    keepmode k;
    struct stat st;
    if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        k.replaces = true;
        k.uid = st.st_uid;
        k.gid = st.st_gid;
        k.mode = st.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        k.mode = 0666 & ~mask;
    }
    return k;
}

// Gives the open temporary file the owner, group and mode it is to have. Owner and group are
// kept where the system lets us (a student's own file keeps its group; only root can give a
// file to someone else); the mode is always set.
static bool applymode(int fd, const keepmode &k)
{
    if (k.replaces && fchown(fd, k.uid, k.gid) != 0) {
        int r = fchown(fd, static_cast<uid_t>(-1), k.gid);
        (void)r;
    }
    return fchmod(fd, k.mode) == 0;
}

// A temporary file being written: an unnamed one (path empty until it is linked in), which a
// crash cannot leave behind, or a named one where the system has no unnamed files.
struct tempfile {
    int fd = -1;
    std::string path;
};

static bool opentemp(const std::string &folder, int16_t n, bool unnamed, tempfile *t)
{
#ifdef O_TMPFILE
    if (unnamed) {
        t->fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (t->fd >= 0) return true;
    }
#endif
    for (int tries = 0; tries < 16; ++tries) {
        t->path = tempname(folder, n);
        t->fd = open(t->path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (t->fd >= 0) return true;
        if (errno != EEXIST) break;
    }
    t->path.clear();
    return false;
}

// Gives the unnamed file `fd` the name `to`; false (errno set) when it cannot, EEXIST among
// the reasons.
static bool linkunnamed(int fd, const std::string &to)
{
#ifdef AT_EMPTY_PATH
    if (linkat(fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno == EEXIST) return false;
#endif
    char proc[40];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    return linkat(AT_FDCWD, proc, AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Writes, flushes and closes the temporary file; a named one is removed when that fails.
static bool filltemp(tempfile *t, const keepmode &k, const std::vector<uint8_t> &bytes)
{
    bool ok = applymode(t->fd, k) && writeall(t->fd, bytes) && fsync(t->fd) == 0;
    if (!ok && !t->path.empty()) unlink(t->path.c_str());
    return ok;
}

// Puts the filled temporary file `t` of session n at `target`: replacing it (`replace`) or only
// when no file is there. 1 done, 0 `target` exists (not replacing), -1 failed. The temporary file
// is gone afterwards in every case.
static int16_t placetemp(tempfile *t, int16_t n, const std::string &target, bool replace)
{
    int16_t result = -1;
    if (t->path.empty()) {
        // Unnamed: linked straight to a new file's name; a replacement needs a name to rename.
        if (!replace) {
            if (linkunnamed(t->fd, target))
                result = 1;
            else if (errno == EEXIST)
                result = 0;
        } else {
            for (int tries = 0; tries < 16 && t->path.empty(); ++tries) {
                const std::string name = tempname(folderof(target), n);
                if (linkunnamed(t->fd, name))
                    t->path = name;
                else if (errno != EEXIST)
                    break;
            }
        }
        if (t->path.empty()) {
            close(t->fd);
            return result;
        }
    }
    if (close(t->fd) != 0) {
        unlink(t->path.c_str());
        return -1;
    }
    if (replace) {
        result = std::rename(t->path.c_str(), target.c_str()) == 0 ? 1 : -1;
    } else if (link(t->path.c_str(), target.c_str()) == 0) {
        result = 1;
    } else if (errno == EEXIST) {
        result = 0;
    } else {
        // No hard links on this file system: claim the name with an exclusive create, then
        // rename the whole file over the empty claim.
        int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            result = std::rename(t->path.c_str(), target.c_str()) == 0 ? 1 : -1;
            if (result != 1) unlink(target.c_str());
        } else {
            result = errno == EEXIST ? 0 : -1;
        }
    }
    unlink(t->path.c_str());
    return result;
}

// Writes `bytes` to a temporary file in `folder` and puts it at `target` (see placetemp).
static int16_t writevia(int16_t n, const std::string &folder, const std::string &target,
                        const std::vector<uint8_t> &bytes, bool replace, bool unnamed)
{
    tempfile t;
    if (!opentemp(folder, n, unnamed, &t)) return -1;
    if (!filltemp(&t, modefor(target), bytes)) {
        close(t.fd);
        return -1;
    }
    return placetemp(&t, n, target, replace);
}

// writevia through an unnamed temporary file, and through a named one where that failed: a
// system may make unnamed files it cannot give a name (no /proc, no right to link them).
static int16_t writeplaced(int16_t n, const std::string &folder, const std::string &target,
                           const std::vector<uint8_t> &bytes, bool replace)
{
    int16_t result = writevia(n, folder, target, bytes, replace, unnamedtemps);
    if (result < 0 && unnamedtemps) result = writevia(n, folder, target, bytes, replace, false);
    if (result == 1) syncfolder(folder);
    return result;
}

bool writesessionfile(int16_t n, const std::vector<uint8_t> &bytes)
{
    if (n < 1 || n > maxsessions) return false;
    char name[namebytes];
    sessionname(n, name);
    std::string target;
    if (!savetarget(name, &target)) return false;
    // Where the files live in lasting storage (the browser), a save counts once it is there.
    return writeplaced(n, folderof(target), target, bytes, true) == 1 && persistfiles();
}

int16_t createsessionfile(int16_t n, const std::vector<uint8_t> &bytes)
{
    if (n < 1 || n > maxsessions) return -1;
    if (sessionexists(n)) return 0;
    char name[namebytes];
    sessionname(n, name);
    const int16_t placed = writeplaced(n, ".", name, bytes, false);
    if (placed == 1 && !persistfiles()) return -1;
    return placed;
}

// ---- Reading ------------------------------------------------------------------------------

static int16_t get16(const uint8_t *b)
{
    return static_cast<int16_t>(b[0] | (b[1] << 8));
}

// A stored string of length `len` (terminator counted) is sound for a field of `width` bytes.
static bool fieldfits(int16_t len, size_t width)
{
    return len >= 1 && static_cast<size_t>(len) <= width;
}

// Copies a stored string of `len` bytes into `field` and turns it back from stored form.
static void takestored(const uint8_t *from, int16_t len, char *field)
{
    std::memcpy(field, from, static_cast<size_t>(len));
    incvtname(field, len);
}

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

// The identity of the open file `fd`.
static fileid idof(const struct stat &st)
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

fileid sessionid(int16_t n)
{
    char name[namebytes];
    sessionname(n, name);
    struct stat st;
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
                     memorystate *memory, memoryblock *block)
{
    if (n < 1 || n > maxsessions) return false;
    char name[namebytes];
    sessionname(n, name);
    int fd = open(name, O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return false;
    }
    if (id) *id = idof(st);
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
    return parsesession(bytes.data(), have, row, history, memory, block);
}

// ---- Start-up clean-up --------------------------------------------------------------------

// The session number of a name "STUn.new.XXXXXX" (six letters or digits) or "STUn.lock", 0 for
// any other name.
static int16_t leftoverof(const char *name)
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
            if (f.first == n && f.second.find(".new.") != std::string::npos &&
                lstat(f.second.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                unlink(f.second.c_str());
        }
        unlocksession();  // removes the stale lock file too
    }
}
