/* The floor for any SDL2 program here: one 800 x 600 window, filled once with the main color and
 * presented. It then stays until it is killed: the measuring probe reads its pixels back from the
 * server, and its teardown is no part of the figure. Uses the same display settings as the
 * program's former SDL2 backend. */
#include <SDL.h>
#include <unistd.h>

int main(void) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Vandrell window with dynamic color changing", 112, 84, 800, 600,
                                          SDL_WINDOW_BORDERLESS | SDL_WINDOW_SHOWN);
    if (!window) return 1;
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return 1;
    SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 236, 233, 216));
    SDL_UpdateWindowSurface(window);
    for (;;)
        pause();
}
