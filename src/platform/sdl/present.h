// present.h - the canvas into an SDL surface: the window's, or any other.
#pragma once

#include <SDL.h>

#include "canvas.h"
#include "scaled.h"

namespace sdl_present {

// The canvas as a window shows it: at its own size, copied by SDL; at any
// other, the picture of scaled.h, made in staging (32 bits, the picture's
// size) and copied from there where the target's pixels are not 32-bit
// 0x00RRGGBB.
struct shown_picture {
    scaled::picture picture;
    SDL_Surface* staging = nullptr;  // none at the canvas's own size
};

// Copies what the canvas says (canvas::copy_boxes) from source, the
// canvas's pixels as a surface, into target as the picture shows it, as
// much of each box as the target holds: a window manager may have made the
// window smaller or larger. Writes the copied areas of the target into
// areas, which has room for 2 * canvas::max_bands; returns how many.
int copy_into(SDL_Surface* source, SDL_Surface* target, canvas::copy what, const shown_picture& shown,
              SDL_Rect* areas);

}  // namespace sdl_present
