// The canvas into an SDL surface.
#include "present.h"

namespace sdl_present {

int copy_into(SDL_Surface* source, SDL_Surface* target, canvas::copy what, SDL_Rect* areas) {
    const SDL_Rect target_area{0, 0, target->w, target->h};
    int count = 0;
    canvas::copy_boxes(what, [&](const canvas::rect& r) {
        const SDL_Rect box{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_Rect& area = areas[count];
        if (!SDL_IntersectRect(&box, &target_area, &area)) return;
        SDL_Rect destination = area;
        SDL_BlitSurface(source, &area, target, &destination);
        ++count;
    });
    return count;
}

}  // namespace sdl_present
