/* Preloaded into the trainer by the first-frame window test: the first picture the program
   sends to its window (through the window surface or, where it falls back, a renderer) is
   written as a binary PPM to the file named by FIRSTFRAME, and the program ends at once. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static void writeppm(const Uint8 *rgb, int w, int h)
{
    const char *path = getenv("FIRSTFRAME");
    FILE *f = path ? fopen(path, "wb") : NULL;
    if (f == NULL) _exit(3);
    fprintf(f, "P6\n%d %d\n255\n", w, h);
    fwrite(rgb, 3, (size_t)w * (size_t)h, f);
    fclose(f);
    _exit(0);
}

static void dumpsurface(SDL_Window *window)
{
    SDL_Surface *s = SDL_GetWindowSurface(window);
    if (s == NULL) _exit(4);
    Uint8 *rgb = malloc((size_t)s->w * (size_t)s->h * 3);
    if (rgb == NULL) _exit(5);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Uint8 *p = (const Uint8 *)s->pixels + y * s->pitch + x * s->format->BytesPerPixel;
            Uint32 v = 0;
            SDL_memcpy(&v, p, s->format->BytesPerPixel);
            Uint8 *o = rgb + ((size_t)y * s->w + x) * 3;
            SDL_GetRGB(v, s->format, &o[0], &o[1], &o[2]);
        }
    writeppm(rgb, s->w, s->h);
}

int SDL_UpdateWindowSurface(SDL_Window *window)
{
    int (*real)(SDL_Window *);
    *(void **)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface");
    const int r = real ? real(window) : -1;
    dumpsurface(window);
    return r;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window *window, const SDL_Rect *rects, int n)
{
    int (*real)(SDL_Window *, const SDL_Rect *, int);
    *(void **)&real = dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    const int r = real ? real(window, rects, n) : -1;
    dumpsurface(window);
    return r;
}

void SDL_RenderPresent(SDL_Renderer *renderer)
{
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    Uint8 *rgb = malloc((size_t)w * (size_t)h * 3);
    if (rgb == NULL || SDL_RenderReadPixels(renderer, NULL, SDL_PIXELFORMAT_RGB24, rgb, w * 3) != 0)
        _exit(6);
    writeppm(rgb, w, h);
}
