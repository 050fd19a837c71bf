// x11.h - what the window does differently when it is on X11.
#pragma once

#include <SDL.h>

namespace x11 {

// Gives the window a black background, so that it comes up black, as the
// canvas starts, and its exposed parts come back black. Returns false, and
// does nothing, when the window is not on X11.
bool use_black_background(SDL_Window* window);

}  // namespace x11
