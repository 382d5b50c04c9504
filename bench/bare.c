/* The yardstick for the trainer's window figures: a bare SDL2 window showing a 640x480 picture
   of palette indices the fastest way found, straight into the window's own surface (framebuffer
   acceleration off, as in the trainer): at scale 1 two pixels per look-up in a table of colour
   pairs, at scale s each row of s x s blocks written once and copied to the s - 1 rows below.
   Every key press shows the picture in the next colours, one whole conversion and present;
   otherwise it sleeps in SDL_WaitEvent.

     zendrill_bare [SCALE]      the whole factor 1..4 (default 1) */
#include <SDL.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

static uint8_t picture[480][640];

static void convert(SDL_Surface *s, int scale, const Uint32 colours[16])
{
    if (scale == 1) {
        static uint64_t pairs[256];
        for (int i = 0; i < 256; ++i)
            pairs[i] = (uint64_t)colours[i & 15] | (uint64_t)colours[i >> 4] << 32;
        for (int y = 0; y < 480; ++y) {
            uint64_t *d = (uint64_t *)((uint8_t *)s->pixels + (size_t)y * s->pitch);
            const uint8_t *r = picture[y];
            for (int x = 0; x < 640; x += 2) d[x / 2] = pairs[r[x] | r[x + 1] << 4];
        }
        return;
    }
    for (int y = 0; y < 480; ++y) {
        uint8_t *row = (uint8_t *)s->pixels + (size_t)y * scale * s->pitch;
        Uint32 *d = (Uint32 *)row;
        for (int x = 0; x < 640; ++x) {
            const Uint32 v = colours[picture[y][x]];
            for (int k = 0; k < scale; ++k) *d++ = v;
        }
        for (int k = 1; k < scale; ++k)
            memcpy(row + (size_t)k * s->pitch, row, (size_t)640 * scale * 4);
    }
}

int main(int argc, char **argv)
{
    const int scale = argc > 1 ? atoi(argv[1]) : 1;
    if (scale < 1 || scale > 4) return 2;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) picture[y][x] = (uint8_t)((x / 40 + y / 30) & 15);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window *w = SDL_CreateWindow("zendrill-bare", SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, 640 * scale, 480 * scale, 0);
    SDL_Surface *s = w ? SDL_GetWindowSurface(w) : NULL;
    if (s == NULL || s->format->BytesPerPixel != 4) return 1;
    static const Uint32 rgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    int shift = 0;
    for (int dirty = 1;;) {
        if (dirty) {
            s = SDL_GetWindowSurface(w);
            if (s == NULL) return 1;
            Uint32 colours[16];
            for (int i = 0; i < 16; ++i) {
                const Uint32 c = rgb[(i + shift) & 15];
                colours[i] = SDL_MapRGB(s->format, (Uint8)(c >> 16), (Uint8)(c >> 8), (Uint8)c);
            }
            convert(s, scale, colours);
            SDL_UpdateWindowSurface(w);
        }
        SDL_Event e;
        if (!SDL_WaitEvent(&e) || e.type == SDL_QUIT) break;
        dirty = e.type == SDL_KEYDOWN ||
                (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED);
        if (e.type == SDL_KEYDOWN) ++shift;
    }
    SDL_Quit();
    return 0;
}
