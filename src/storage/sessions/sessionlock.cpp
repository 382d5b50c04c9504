// Session locks: an fcntl write lock over the whole of "STUn.lock". The lock belongs to the open
// file, so it ends with the trainer however the trainer ends; on network folders the file
// system's own lock service carries it to the other machines.
#include "storage/sessions/sessionlock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "storage/sessions/sessionfile.h"

// The open lock file whose lock this trainer holds, -1 when none.
static int lockfd = -1;
// Its session number, 0 when none.
static int16_t lockn = 0;

static void lockname(int16_t n, char *out, size_t size)
{
    std::snprintf(out, size, "STU%d.lock", static_cast<int>(n));
}

// Sets a write lock over the whole file without waiting. Locks of the open file (not of the
// process) are taken where the system has them, so that no other open of the file in this
// process can drop the lock by closing.
static int setlock(int fd)
{
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
#ifdef F_OFD_SETLK
    if (fcntl(fd, F_OFD_SETLK, &fl) == 0) return 0;
    if (errno != EINVAL) return -1;
#endif
    return fcntl(fd, F_SETLK, &fl);
}

// The open file `fd` is still the one at `name`: its last holder may have removed it between our
// open and our lock, and a lock on a removed file guards nothing.
static bool stillthere(int fd, const char *name)
{
    struct stat a, b;
    return fstat(fd, &a) == 0 && stat(name, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// Writes who holds the lock into the file, for a teacher who looks.
static void writeholder(int fd)
{
    char host[64] = {};
    if (gethostname(host, sizeof host - 1) != 0) std::strcpy(host, "?");
    char text[96];
    int k = std::snprintf(text, sizeof text, "%s %ld\n", host, static_cast<long>(getpid()));
    if (ftruncate(fd, 0) == 0 && k > 0) {
        ssize_t w = pwrite(fd, text, static_cast<size_t>(k), 0);
        (void)w;
    }
}

bool locksession(int16_t n)
{
    unlocksession();
    if (n < 1 || n > maxsessions) return false;
    char name[namebytes + 8];
    lockname(n, name, sizeof name);
    for (int tries = 0; tries < 8; ++tries) {
        int fd = open(name, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) return true;  // nothing can be written here, so nothing to guard
        // Every trainer of the folder must be able to lock the file, whoever made it.
        fchmod(fd, 0666);
        if (setlock(fd) != 0) {
            const int e = errno;
            close(fd);
            if (e == EAGAIN || e == EACCES) return false;
            return true;  // no locks on this file system (ENOSYS, EINVAL, ENOLCK, ...)
        }
        if (stillthere(fd, name)) {
            writeholder(fd);
            lockfd = fd;
            lockn = n;
            return true;
        }
        close(fd);
    }
    return false;
}

void unlocksession()
{
    if (lockfd < 0) return;
    char name[namebytes + 8];
    lockname(lockn, name, sizeof name);
    // Removed while still locked, so that no other trainer can lock the old file meanwhile.
    if (stillthere(lockfd, name)) unlink(name);
    close(lockfd);
    lockfd = -1;
    lockn = 0;
}

int16_t lockedsession()
{
    return lockn;
}
