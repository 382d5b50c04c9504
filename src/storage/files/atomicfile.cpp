// The atomic file writer: temporary beside the target, fsync, rename (or link for a new name),
// then a sync of the folder so that the rename itself lasts.
#include "storage/files/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "storage/files/filestep.h"

#if __has_include(<sys/random.h>)
#include <sys/random.h>
#endif

namespace {

// Whether a write may go through an unnamed temporary file where the system offers one.
bool unnamedtemps = true;

// Six letters or digits no other writer can guess.
std::string randomsuffix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char raw[6] = {};
    if (getentropy(raw, sizeof raw) != 0) {
        // No entropy source at all: the exclusive create still refuses any planted name.
        for (unsigned char &c : raw) c = static_cast<unsigned char>(std::rand());
    }
    std::string s;
    for (unsigned char c : raw) s.push_back(letters[c % (sizeof letters - 1)]);
    return s;
}

// A fresh temporary name for `target`: "<target>.new.XXXXXX" in the same folder.
std::string tempname(const std::string &target)
{
    return target + ".new." + randomsuffix();
}

// Errno kept across the clean-up that follows a failure.
struct keeperrno {
    int saved = errno;
    ~keeperrno() { errno = saved; }
};

// Writes all of `bytes` to `fd`, going on after partial writes.
bool writeall(int fd, const void *bytes, size_t size)
{
    const char *p = static_cast<const char *>(bytes);
    size_t done = 0;
    while (done < size) {
        filestep();
        const ssize_t k = write(fd, p + done, size - done);
        if (k < 0 && errno == EINTR) continue;
        if (k == 0) errno = EIO;
        if (k <= 0) return false;
        done += static_cast<size_t>(k);
    }
    return true;
}

// Makes a rename in `folder` itself durable; a folder that cannot be synced still holds the new
// file.
void syncfolder(const std::string &folder)
{
    keeperrno keep;
    filestep();
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Where a write of `path` goes: the name itself, or with throughlinks the file at the end of
// a chain of links, so that the link stays and its target gets the new contents.
bool writetarget(const std::string &path, uint8_t how, std::string *target)
{
    struct stat st;
    if ((how & throughlinks) == 0 || lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        *target = path;
        return true;
    }
    char *real = realpath(path.c_str(), nullptr);
    if (real == nullptr) return false;
    *target = real;
    std::free(real);
    return true;
}

// The owner, group and mode the new file gets: those of the regular file it replaces, or for a
// new file the permissions the umask gives any new file.
struct keepmode {
    bool replaces = false;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
};

keepmode modefor(const std::string &target)
{
    keepmode k;
    struct stat st;
    if (lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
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

// Gives the open temporary file its owner, group and mode. Owner and group are kept where the
// system lets us (a student's own file keeps its group; only root can give a file to someone
// else); the mode is always set.
bool applymode(int fd, const keepmode &k)
{
    if (k.replaces && fchown(fd, k.uid, k.gid) != 0) {
        keeperrno keep;
        const int r = fchown(fd, static_cast<uid_t>(-1), k.gid);
        (void)r;
    }
    return fchmod(fd, k.mode) == 0;
}

// A temporary file being written: an unnamed one (path empty until it is linked in), or a
// named one where the system has no unnamed files.
struct tempfile {
    int fd = -1;
    std::string path;
};

bool opentemp(const std::string &target, bool unnamed, tempfile *t)
{
    filestep();
#ifdef O_TMPFILE
    if (unnamed) {
        t->fd = open(folderof(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (t->fd >= 0) return true;
    }
#else
    (void)unnamed;
#endif
    for (int tries = 0; tries < 16; ++tries) {
        t->path = tempname(target);
        t->fd = open(t->path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (t->fd >= 0) return true;
        if (errno != EEXIST) break;
    }
    t->path.clear();
    return false;
}

// Gives the unnamed file `fd` the name `to`; false (errno set) when it cannot, EEXIST among
// the reasons.
bool linkunnamed(int fd, const std::string &to)
{
#ifdef AT_EMPTY_PATH
    if (linkat(fd, "", AT_FDCWD, to.c_str(), AT_EMPTY_PATH) == 0) return true;
    if (errno == EEXIST) return false;
#endif
    char proc[40];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    return linkat(AT_FDCWD, proc, AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Writes, flushes and (for a named one) keeps the temporary file; a named one is removed when
// that fails.
bool filltemp(tempfile *t, const keepmode &k, const void *bytes, size_t size)
{
    filestep();
    bool ok = applymode(t->fd, k) && writeall(t->fd, bytes, size);
    filestep();
    ok = ok && fsync(t->fd) == 0;
    if (!ok && !t->path.empty()) {
        keeperrno keep;
        unlink(t->path.c_str());
    }
    return ok;
}

// Puts the filled temporary file `t` at `target`: replacing it, or with keepexisting only when
// no file is there. 1 done, 0 `target` exists (keepexisting), -1 failed. The temporary file is
// gone afterwards in every case.
int16_t placetemp(tempfile *t, const std::string &target, bool replace)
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
                const std::string name = tempname(target);
                if (linkunnamed(t->fd, name))
                    t->path = name;
                else if (errno != EEXIST)
                    break;
            }
        }
        if (t->path.empty()) {
            keeperrno keep;
            close(t->fd);
            return result;
        }
    }
    filestep();
    if (close(t->fd) != 0) {
        keeperrno keep;
        unlink(t->path.c_str());
        return -1;
    }
    filestep();
    if (replace) {
        result = std::rename(t->path.c_str(), target.c_str()) == 0 ? 1 : -1;
    } else if (link(t->path.c_str(), target.c_str()) == 0) {
        result = 1;
    } else if (errno == EEXIST) {
        result = 0;
    } else {
        // No hard links on this file system: claim the name with an exclusive create, then
        // rename the whole file over the empty claim.
        const int fd =
            open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            close(fd);
            result = std::rename(t->path.c_str(), target.c_str()) == 0 ? 1 : -1;
            if (result != 1) {
                keeperrno keep;
                unlink(target.c_str());
            }
        } else {
            result = errno == EEXIST ? 0 : -1;
        }
    }
    // Gone after a rename; after a link the file lives on under the target's name.
    keeperrno keep;
    unlink(t->path.c_str());
    return result;
}

// Writes the bytes to a temporary file beside `target` and puts it there (see placetemp).
int16_t writevia(const std::string &target, const void *bytes, size_t size, bool replace,
                 bool unnamed)
{
    tempfile t;
    if (!opentemp(target, unnamed, &t)) return -1;
    if (!filltemp(&t, modefor(target), bytes, size)) {
        keeperrno keep;
        close(t.fd);
        return -1;
    }
    return placetemp(&t, target, replace);
}

}  // namespace

std::string folderof(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

void setunnamedtemporaries(bool on)
{
    unnamedtemps = on;
}

int16_t writeatomic(const std::string &path, const void *bytes, size_t size, uint8_t how)
{
    std::string target;
    filestep();
    if (!writetarget(path, how, &target)) return -1;
    const bool replace = (how & keepexisting) == 0;
    // A device, FIFO, socket or folder at the name is never replaced by a file: written as root,
    // `-o /dev/null` would otherwise leave the machine without its /dev/null.
    struct stat st;
    if (replace && lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) &&
        !S_ISLNK(st.st_mode)) {
        errno = EEXIST;
        return -1;
    }
    // A system may make unnamed files it cannot give a name (no /proc, no right to link them):
    // then a named temporary.
    int16_t result = writevia(target, bytes, size, replace, unnamedtemps);
    if (result < 0 && unnamedtemps) result = writevia(target, bytes, size, replace, false);
    if (result == 1) syncfolder(folderof(target));
    return result;
}

bool writefile(const std::string &path, const std::string &text)
{
    return writeatomic(path, text.data(), text.size()) == 1;
}
