// Opening files for reading without blocking: O_NONBLOCK until fstat has shown a regular file.
#include "storage/files/readfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "storage/files/filestep.h"

// Checks the type on the open descriptor rather than on the path, so the file examined is the very
// one that will be read.
int openregular(const std::string &path, readfault *fault)
{
    readfault f = readfault::none;
    filestep();
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here; O_NOCTTY keeps a
    // terminal device from becoming the controlling one.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        f = readfault::cannotopen;
    } else {
        struct stat st;
        if (fstat(fd, &st) != 0) {
            // close may overwrite errno, which faulttext needs for its message.
            const int e = errno;
            close(fd);
            errno = e;
            fd = -1;
            f = readfault::cannotopen;
        } else if (!S_ISREG(st.st_mode)) {
            close(fd);
            fd = -1;
            f = readfault::notafile;
        } else {
            const int flags = fcntl(fd, F_GETFL);
            if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        }
    }
    if (fault) *fault = f;
    return fd;
}

FILE *fopenregular(const std::string &path, readfault *fault)
{
    const int fd = openregular(path, fault);
    if (fd < 0) return nullptr;
    // On success the stream owns the descriptor and fclose closes it; on failure it is still ours
    // to close.
    FILE *f = fdopen(fd, "rb");
    if (f == nullptr) {
        const int e = errno;
        close(fd);
        errno = e;
        if (fault) *fault = readfault::cannotopen;
    }
    return f;
}

readfault readopen(int fd, size_t most, std::string *out)
{
    readfault fault = readfault::none;
    out->clear();
    char block[65536];
    while (true) {
        filestep();
        const ssize_t k = read(fd, block, sizeof block);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) {
            fault = readfault::cannotread;
            break;
        }
        if (k == 0) break;
        // `out` never grows past `most`, so this cannot wrap. With `most` 100, a 103-byte file
        // read in one block keeps 100 bytes and gives toolarge, while a 100-byte file fits and the
        // next read returns 0.
        const size_t room = most - out->size();
        if (static_cast<size_t>(k) > room) {
            out->append(block, room);
            fault = readfault::toolarge;
            break;
        }
        out->append(block, static_cast<size_t>(k));
    }
    return fault;
}

// When the open fails, `out` keeps its old content, because only readopen clears it.
readfault readregular(const std::string &path, size_t most, std::string *out)
{
    readfault fault = readfault::none;
    const int fd = openregular(path, &fault);
    if (fd < 0) return fault;
    fault = readopen(fd, most, out);
    const int e = errno;
    close(fd);
    errno = e;
    return fault;
}

std::string faulttext(readfault fault)
{
    // Tested first because this refusal comes after a successful fstat, so errno does not describe
    // it.
    if (fault == readfault::notafile) return "not a file";
    return std::strerror(errno);
}
