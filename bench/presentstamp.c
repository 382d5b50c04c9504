/* Preloaded into a program under measurement: every presented frame, once it has gone to the
   display server (SDL_RenderPresent, SDL_UpdateWindowSurface or SDL_UpdateWindowSurfaceRects
   has returned), appends one line with the CLOCK_MONOTONIC time in nanoseconds to the file
   named by PRESENT_STAMPS. The program itself is not changed. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Rect;

static void stamp(void)
{
    static int fd = -2;
    if (fd == -2) {
        const char *path = getenv("PRESENT_STAMPS");
        fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (fd < 0) return;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    const int n =
        snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    const ssize_t written = write(fd, line, (size_t)n);
    (void)written;
}

void SDL_RenderPresent(struct SDL_Renderer *renderer)
{
    static void (*real)(struct SDL_Renderer *);
    if (real == NULL) *(void **)&real = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real != NULL) real(renderer);
    stamp();
}

int SDL_UpdateWindowSurface(struct SDL_Window *window)
{
    static int (*real)(struct SDL_Window *);
    if (real == NULL) *(void **)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    const int r = real != NULL ? real(window) : -1;
    stamp();
    return r;
}

int SDL_UpdateWindowSurfaceRects(struct SDL_Window *window, const struct SDL_Rect *rects, int n)
{
    static int (*real)(struct SDL_Window *, const struct SDL_Rect *, int);
    if (real == NULL) *(void **)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    const int r = real != NULL ? real(window, rects, n) : -1;
    stamp();
    return r;
}
