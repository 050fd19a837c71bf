/*
 * Fits the canvas to the full bounds of the window's display, taskbars and panels included, and
 * falls back to the canvas's own size when SDL's lookups fail.
 */
#include "display_size.h"

#include "canvas.h"

namespace display_size {

scaled::size on_window_display(SDL_Window* window, double stated_scale) {
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect bounds{};
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0) return {canvas::width, canvas::height};
    return scaled::shown_size(scaled::shown_scale(stated_scale, bounds.w, bounds.h, scaled::fit::whole_scales));
}

}  // namespace display_size
