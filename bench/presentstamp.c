/* Preloaded into a program under measurement: every SDL_RenderPresent, once it has returned
   (the frame has gone to the display server), appends one line with the CLOCK_MONOTONIC time
   in nanoseconds to the file named by PRESENT_STAMPS. The program itself is not changed. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

struct SDL_Renderer;

void SDL_RenderPresent(struct SDL_Renderer *renderer)
{
    static void (*real)(struct SDL_Renderer *);
    static int fd = -2;
    if (real == NULL) *(void **)&real = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real != NULL) real(renderer);
    if (fd == -2) {
        const char *path = getenv("PRESENT_STAMPS");
        fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (fd < 0) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    const int n = snprintf(line, sizeof line, "%lld\n",
                           (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    const ssize_t written = write(fd, line, (size_t)n);
    (void)written;
}
