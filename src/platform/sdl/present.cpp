// The canvas into an SDL surface.
#include "present.h"

namespace sdl_present {

// A box is clipped in canvas pixels, to the blocks the target holds in
// whole, so that every copied block is the full scale x scale; a window
// made smaller keeps a strip of less than a block unpainted at its edge.
int copy_into(SDL_Surface* source, SDL_Surface* target, canvas::copy what, int scale, SDL_Rect* areas) {
    const SDL_Rect blocks_held{0, 0, target->w / scale, target->h / scale};
    int count = 0;
    canvas::copy_boxes(what, [&](const canvas::rect& r) {
        const SDL_Rect box{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_Rect from;
        if (!SDL_IntersectRect(&box, &blocks_held, &from)) return;
        SDL_Rect& to = areas[count++];
        to = {from.x * scale, from.y * scale, from.w * scale, from.h * scale};
        SDL_Rect destination = to;
        if (scale == 1)
            SDL_BlitSurface(source, &from, target, &destination);
        else
            SDL_BlitScaled(source, &from, target, &destination);
    });
    return count;
}

}  // namespace sdl_present
