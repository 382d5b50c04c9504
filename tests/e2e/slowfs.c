/* Preloaded into the trainer by the slow-folder test: every file-system call on a relative path
   (the working folder, where the session files live) and every fsync first waits
   ZENDRILL_SLOWFS_MS milliseconds, as on a slow network share. Without the variable it does
   nothing. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

/* A path starting with '/' returns without waiting; a relative path, or NULL for a call that has
   no path, waits. */
static void slow(const char *path)
{
    /* -1 means the variable has not been read yet; the value is then kept, so changing it later in
       the run has no effect. */
    static long ms = -1;
    if (ms < 0) {
        const char *v = getenv("ZENDRILL_SLOWFS_MS");
        ms = v ? atol(v) : 0;
    }
    if (ms <= 0 || (path != NULL && path[0] == '/')) return;
    /* tv_nsec must stay below one second, hence the split: 1500 ms becomes 1 s and 500000000 ns. */
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    /* A signal ends nanosleep early and leaves the remaining time in t, so looping sleeps only the
       rest. */
    while (nanosleep(&t, &t) != 0) {
    }
}

/* RTLD_NEXT finds the definition after this library, which the wrapper must call, since calling
   its own name would recurse for ever. Each wrapper keeps its own pointer after the first lookup. */
#define NEXT(name)                 \
    static __typeof__(name) *next; \
    if (!next) *(void **)(&next) = dlsym(RTLD_NEXT, #name)

int open(const char *path, int flags, ...)
{
    NEXT(open);
    va_list ap;
    va_start(ap, flags);
    mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0;
    va_end(ap);
    slow(path);
    return next(path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    NEXT(open64);
    va_list ap;
    va_start(ap, flags);
    mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0;
    va_end(ap);
    slow(path);
    return next(path, flags, mode);
}

int openat(int dir, const char *path, int flags, ...)
{
    NEXT(openat);
    va_list ap;
    va_start(ap, flags);
    mode_t mode = (flags & (O_CREAT | O_TMPFILE)) ? va_arg(ap, mode_t) : 0;
    va_end(ap);
    slow(path);
    return next(dir, path, flags, mode);
}

int stat(const char *path, struct stat *st)
{
    NEXT(stat);
    slow(path);
    return next(path, st);
}

int lstat(const char *path, struct stat *st)
{
    NEXT(lstat);
    slow(path);
    return next(path, st);
}

int rename(const char *from, const char *to)
{
    NEXT(rename);
    /* The new name decides the wait; `from` is not looked at. */
    slow(to);
    return next(from, to);
}

int link(const char *from, const char *to)
{
    NEXT(link);
    slow(to);
    return next(from, to);
}

int linkat(int fromdir, const char *from, int todir, const char *to, int flags)
{
    NEXT(linkat);
    slow(to);
    return next(fromdir, from, todir, to, flags);
}

int unlink(const char *path)
{
    NEXT(unlink);
    slow(path);
    return next(path);
}

int fsync(int fd)
{
    NEXT(fsync);
    /* With NULL every fsync waits, whichever file fd refers to. */
    slow(NULL);
    return next(fd);
}
