// present.h - the canvas into an SDL surface: the window's, or any other.
#pragma once

#include <SDL.h>

#include "canvas.h"

namespace sdl_present {

// Copies what the canvas says (canvas::copy_boxes) from source, the
// canvas's pixels as a surface, into target, as much of each box as the
// target holds: a window manager may have made the window smaller or
// larger. At a scale above 1 each canvas pixel becomes a block of scale x
// scale pixels. Writes the copied areas of the target into areas, which
// has room for 2 * canvas::max_bands; returns how many.
int copy_into(SDL_Surface* source, SDL_Surface* target, canvas::copy what, int scale, SDL_Rect* areas);

}  // namespace sdl_present
