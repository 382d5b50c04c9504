/* The yardstick for the trainer's window figures: a bare SDL2 window shown the way the trainer
   shows its screen (software renderer, a 640x480 streaming texture filled and copied on every
   change), which repaints in another colour on each key press and otherwise sleeps in
   SDL_WaitEvent. */
#include <SDL.h>

int main(int argc, char **argv)
{
    (void)argc, (void)argv;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window *w = SDL_CreateWindow("zendrill-bare", SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, 640, 480, 0);
    SDL_Renderer *r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : NULL;
    SDL_Texture *t = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, 640, 480)
                       : NULL;
    if (t == NULL) return 1;
    Uint32 colour = 0xFF0000AA;
    for (int dirty = 1;; ) {
        void *pixels;
        int pitch;
        if (dirty && SDL_LockTexture(t, NULL, &pixels, &pitch) == 0) {
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x) ((Uint32 *)((char *)pixels + y * pitch))[x] = colour;
            SDL_UnlockTexture(t);
            SDL_RenderClear(r);
            SDL_RenderCopy(r, t, NULL, NULL);
            SDL_RenderPresent(r);
        }
        SDL_Event e;
        if (!SDL_WaitEvent(&e) || e.type == SDL_QUIT) break;
        dirty = e.type == SDL_KEYDOWN ||
                (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED);
        if (e.type == SDL_KEYDOWN) colour ^= 0x00AAAA;
    }
    SDL_Quit();
    return 0;
}
