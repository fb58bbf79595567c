/* The floor for any SDL2 program here: one 800 x 600 window, filled once with the main color,
 * presented, and the process ends. Uses the same display settings as the platform's backend. */
#include <SDL.h>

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
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
