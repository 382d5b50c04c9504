// Session locks: an fcntl write lock over the whole of "STUn.lock". The lock belongs to the open
// file, so it ends with the trainer however the trainer ends; on network folders the file
// system's own lock service carries it to the other machines. The lock file is never followed
// through a link, and only a regular file this user made is ever written or removed.
#include "storage/sessions/sessionlock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/folder.h"
#include "storage/files/filestep.h"
#include "storage/sessions/sessionfile.h"

namespace {

// The open lock file whose lock this trainer holds, -1 when none.
int lockfd = -1;
// Its session number, 0 when none.
int16_t lockn = 0;
// The session whose lock on a server's class folder this trainer holds, 0 when none.
int16_t remoten = 0;

void lockname(int16_t n, char *out, size_t size)
{
    std::snprintf(out, size, "STU%d.lock", static_cast<int>(n));
}

// A lock request over the whole file.
struct flock wholefile(short type)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    return fl;
}

// Sets a write lock over the whole file without waiting. Locks of the open file (not of the
// process) are taken where the system has them, so that no other open of the file in this
// process can drop the lock by closing.
int setlock(int fd)
{
    struct flock fl = wholefile(F_WRLCK);
#ifdef F_OFD_SETLK
    if (fcntl(fd, F_OFD_SETLK, &fl) == 0) return 0;
    if (errno != EINVAL) return -1;
#endif
    return fcntl(fd, F_SETLK, &fl);
}

// Whether another trainer holds a lock on the open file `fd`.
bool heldelsewhere(int fd)
{
    struct flock fl = wholefile(F_WRLCK);
#ifdef F_OFD_GETLK
    if (fcntl(fd, F_OFD_GETLK, &fl) == 0) return fl.l_type != F_UNLCK;
    fl = wholefile(F_WRLCK);
#endif
    return fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

// The open file `fd` is still the regular file at `name`: its last holder may have removed it
// between our open and our lock, and a lock on a removed file guards nothing.
bool stillthere(int fd, const char *name)
{
    struct stat a, b;
    return fstat(fd, &a) == 0 && lstat(name, &b) == 0 && S_ISREG(b.st_mode) &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A regular file this user owns: the only kind of lock file we write into or remove.
bool ours(int fd)
{
    struct stat st;
    return fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

// Writes who holds the lock into our own lock file, for a teacher who looks.
void writeholder(int fd)
{
    if (!ours(fd)) return;
    char host[64] = {};
    if (gethostname(host, sizeof host - 1) != 0) std::strcpy(host, "?");
    char text[96];
    const int k = std::snprintf(text, sizeof text, "%s %ld\n", host, static_cast<long>(getpid()));
    if (ftruncate(fd, 0) == 0 && k > 0) {
        const ssize_t w = pwrite(fd, text, static_cast<size_t>(k), 0);
        (void)w;
    }
}

// Opens the lock file `name`, never through a link and never blocking on a FIFO: the
// descriptor, or -1 with errno (ELOOP for a link).
int openlock(const char *name, int access)
{
    const int create = access == O_RDWR ? O_CREAT : 0;
    return open(name, access | create | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
}

// What one attempt at the lock of `name` came to.
enum class attempt : int8_t { taken, busy, unguarded, vanished };

// The lock file is there but this user may not write it (another person's file): it cannot be
// taken, but it still tells whether another trainer holds it.
attempt readonlylock(const char *name)
{
    const int fd = openlock(name, O_RDONLY);
    struct stat st;
    if (fd < 0)
        return lstat(name, &st) == 0 && !S_ISREG(st.st_mode) ? attempt::busy : attempt::unguarded;
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool busy = !regular || heldelsewhere(fd);
    close(fd);
    return busy ? attempt::busy : attempt::unguarded;
}

attempt trylock(int16_t n, const char *name)
{
    filestep();
    const int fd = openlock(name, O_RDWR);
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM) return readonlylock(name);
        // A link, a folder, a FIFO or a device in place of the lock file is someone else's
        // doing: the session counts as open elsewhere.
        struct stat st;
        if (lstat(name, &st) == 0 && !S_ISREG(st.st_mode)) return attempt::busy;
        return attempt::unguarded;  // nothing can be written here, so nothing to guard
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return attempt::busy;
    }
    if (setlock(fd) != 0) {
        const int e = errno;
        close(fd);
        if (e == EAGAIN || e == EACCES) return attempt::busy;
        return attempt::unguarded;  // no locks on this file system (ENOSYS, EINVAL, ENOLCK, ...)
    }
    if (!stillthere(fd, name)) {
        close(fd);
        return attempt::vanished;
    }
    writeholder(fd);
    lockfd = fd;
    lockn = n;
    return attempt::taken;
}

// The local lock file's part of locksession.
bool locklocal(int16_t n)
{
    char name[namebytes + 8];
    lockname(n, name, sizeof name);
    for (int tries = 0; tries < 8; ++tries) {
        switch (trylock(n, name)) {
            case attempt::taken:
            case attempt::unguarded:
                return true;
            case attempt::busy:
                return false;
            case attempt::vanished:
                break;
        }
    }
    return false;
}
}  // namespace

bool locksession(int16_t n)
{
    unlocksession();
    if (n < 1 || n > maxsessions || !locklocal(n)) return false;
    // On a server's class folder the server's lock decides across devices.
    if (remotefolder == nullptr) return true;
    if (remotefolder->lock(n) == 0) {
        unlocksession();
        return false;
    }
    remoten = n;
    return true;
}

void unlocksession()
{
    if (remoten != 0) remotefolder->unlock(remoten);
    remoten = 0;
    if (lockfd < 0) return;
    char name[namebytes + 8];
    lockname(lockn, name, sizeof name);
    // Removed while still locked, so that no other trainer can lock the old file meanwhile;
    // another person's lock file stays (its lock ends with the close all the same).
    if (stillthere(lockfd, name) && ours(lockfd)) unlink(name);
    close(lockfd);
    lockfd = -1;
    lockn = 0;
}

int16_t lockedsession()
{
    return lockn;
}
