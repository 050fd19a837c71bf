// display_size.h - the window's size on the display it is on, by the
// scale the desktop states: the same rule on X11 and on Windows.
#pragma once

#include <SDL.h>

#include "scaled.h"

namespace display_size {

// The canvas's size at the stated scale where the bounds of the display
// the window is on hold it, else at the largest whole scale below it that
// they hold (scaled::shown_scale); 800 x 600 where SDL knows no display
// for the window. Each display has its own: a window moved to a smaller
// one may take a smaller size there.
scaled::size on_window_display(SDL_Window* window, double stated_scale);

}  // namespace display_size
