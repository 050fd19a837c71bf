// present.h - the canvas into an SDL surface: the window's, or any other.
#pragma once

#include <SDL.h>

#include "canvas.h"

namespace sdl_present {

// Copies what the canvas says (canvas::copy_boxes) from source, the
// canvas's pixels as a surface, into target, as much of each box as the
// target holds: a window manager may have made the window smaller or
// larger. Writes the copied areas into areas, which has room for
// 2 * canvas::max_bands; returns how many.
int copy_into(SDL_Surface* source, SDL_Surface* target, canvas::copy what, SDL_Rect* areas);

}  // namespace sdl_present
