// The canvas into an SDL surface.
#include "present.h"

namespace sdl_present {
namespace {

// At the canvas's own size SDL copies each box as it is, clipped to what
// the target holds: a window manager may have made the window smaller.
int copy_boxes(SDL_Surface* source, SDL_Surface* target, canvas::copy what, SDL_Rect* areas) {
    const SDL_Rect held{0, 0, target->w, target->h};
    int count = 0;
    canvas::copy_boxes(what, [&](const canvas::rect& r) {
        const SDL_Rect box{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_Rect& to = areas[count];
        if (!SDL_IntersectRect(&box, &held, &to)) return;
        SDL_Rect from = to, destination = to;
        SDL_BlitSurface(source, &from, target, &destination);
        ++count;
    });
    return count;
}

// Each box's device pixels made straight in the target where it takes
// them as they are (32 bits, 0x00RRGGBB, as a 24-bit X11 window's do),
// else in the staging surface and copied into the target, which converts
// them to its format.
int copy_scaled(SDL_Surface* target, canvas::copy what, const shown_picture& shown, SDL_Rect* areas) {
    const SDL_Rect held{0, 0, target->w, target->h};
    const bool direct = target->format->format == SDL_PIXELFORMAT_RGB888 && !SDL_MUSTLOCK(target);
    SDL_Surface* made_in = direct ? target : shown.staging;
    int count = 0;
    canvas::copy_boxes(what, [&](const canvas::rect& r) {
        const canvas::rect d = shown.picture.device_box(r);
        const SDL_Rect box{d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0};
        SDL_Rect& to = areas[count];
        if (!SDL_IntersectRect(&box, &held, &to)) return;
        const int pitch = made_in->pitch / 4;
        auto* first = static_cast<std::uint32_t*>(made_in->pixels) + to.y * pitch + to.x;
        shown.picture.render(canvas::pixels(), {to.x, to.y, to.x + to.w, to.y + to.h}, first, pitch);
        SDL_Rect destination = to;  // the blit clips it
        if (!direct) SDL_BlitSurface(made_in, &to, target, &destination);
        ++count;
    });
    return count;
}

}  // namespace

int copy_into(SDL_Surface* source, SDL_Surface* target, canvas::copy what, const shown_picture& shown,
              SDL_Rect* areas) {
    if (shown.picture.width() == canvas::width && shown.picture.height() == canvas::height)
        return copy_boxes(source, target, what, areas);
    return copy_scaled(target, what, shown, areas);
}

}  // namespace sdl_present
