// The canvas copied into an SDL surface as the window's is, without a
// window: surfaces of the window's size, smaller and larger (a window
// manager's choice), in 32 and 16 bits, at scales 1, 2 and 3 and at
// scales that are not whole, each pixel checked against the picture of the
// rule for scales (scaled.h).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "canvas.h"
#include "graphics.h"
#include "headless.h"
#include "present.h"

namespace {

using surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

constexpr Uint8 marker[3] = {0x12, 0x34, 0x56};  // never a canvas colour

surface canvas_surface() {
    return surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(canvas::pixels()), canvas::width,
                                                      canvas::height, 32, canvas::width * 4, SDL_PIXELFORMAT_RGB888),
                   SDL_FreeSurface);
}

surface window_surface(int w, int h, Uint32 format) {
    surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 0, format), SDL_FreeSurface);
    SDL_FillRect(s.get(), nullptr, SDL_MapRGB(s->format, marker[0], marker[1], marker[2]));
    return s;
}

Uint32 pixel_at(SDL_Surface* s, int x, int y) {
    const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    return s->format->BytesPerPixel == 4 ? reinterpret_cast<const Uint32*>(row)[x]
                                         : reinterpret_cast<const Uint16*>(row)[x];
}

// The part of the surface that the picture covers: as much of it as the
// surface holds.
SDL_Rect covered(SDL_Surface* s, const scaled::picture& picture) {
    return {0, 0, std::min(s->w, picture.width()), std::min(s->h, picture.height())};
}

// Pixels where the surface does not show the picture of the canvas (in the
// surface's own format), or, beyond what the picture covers, was written
// at all.
int wrong_pixels(SDL_Surface* s, const scaled::picture& picture) {
    std::vector<std::uint32_t> rule(static_cast<std::size_t>(picture.width()) * picture.height());
    picture.render(canvas::pixels(), {0, 0, picture.width(), picture.height()}, rule.data(), picture.width());
    const SDL_Rect area = covered(s, picture);
    const Uint32 untouched = SDL_MapRGB(s->format, marker[0], marker[1], marker[2]);
    int wrong = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const std::uint32_t rgb = x < area.w && y < area.h ? rule[y * picture.width() + x] : 0;
            const Uint32 expected = x < area.w && y < area.h
                                        ? SDL_MapRGB(s->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF)
                                        : untouched;
            wrong += pixel_at(s, x, y) != expected;
        }
    return wrong;
}

// Every area handed on for the screen lies inside the surface.
void expect_areas_inside(const SDL_Rect* areas, int count, SDL_Surface* s) {
    for (int i = 0; i < count; ++i) {
        EXPECT_TRUE(areas[i].x >= 0 && areas[i].y >= 0 && areas[i].w > 0 && areas[i].h > 0);
        EXPECT_LE(areas[i].x + areas[i].w, s->w);
        EXPECT_LE(areas[i].y + areas[i].h, s->h);
    }
}

struct target {
    int w, h;
    Uint32 format;
    int picture_w, picture_h;  // the picture's size: 800 x 600 times the scale
};

TEST(SurfaceCopy, EveryCopyLeavesTheSurfaceShowingTheCanvas) {
    const target targets[] = {
        {800, 600, SDL_PIXELFORMAT_RGB888, 800, 600},      {800, 600, SDL_PIXELFORMAT_ARGB8888, 800, 600},
        {800, 600, SDL_PIXELFORMAT_RGB565, 800, 600},      {640, 480, SDL_PIXELFORMAT_RGB888, 800, 600},
        {1024, 700, SDL_PIXELFORMAT_RGB888, 800, 600},     {799, 599, SDL_PIXELFORMAT_RGB888, 800, 600},
        {1600, 1200, SDL_PIXELFORMAT_RGB888, 1600, 1200},  {1600, 1200, SDL_PIXELFORMAT_ARGB8888, 1600, 1200},
        {1600, 1200, SDL_PIXELFORMAT_RGB565, 1600, 1200},  {1599, 1001, SDL_PIXELFORMAT_RGB888, 1600, 1200},
        {1700, 1300, SDL_PIXELFORMAT_RGB888, 1600, 1200},  {2400, 1800, SDL_PIXELFORMAT_RGB888, 2400, 1800},
        {1000, 750, SDL_PIXELFORMAT_RGB888, 1000, 750},    {1200, 900, SDL_PIXELFORMAT_RGB565, 1200, 900},
        {1400, 1050, SDL_PIXELFORMAT_ARGB8888, 1400, 1050}, {1100, 800, SDL_PIXELFORMAT_RGB888, 1200, 900},
    };
    for (const target& t : targets) {
        SCOPED_TRACE(std::to_string(t.w) + " x " + std::to_string(t.h) + " " + SDL_GetPixelFormatName(t.format) +
                     " for a picture of " + std::to_string(t.picture_w) + " x " + std::to_string(t.picture_h));
        initwindow(800, 600, "test", 0, 0, false, true);
        const surface source = canvas_surface();
        const surface window = window_surface(t.w, t.h, t.format);
        const surface staging(SDL_CreateRGBSurfaceWithFormat(0, t.picture_w, t.picture_h, 32, SDL_PIXELFORMAT_RGB888),
                              SDL_FreeSurface);
        const sdl_present::shown_picture shown{scaled::picture(t.picture_w, t.picture_h), staging.get()};
        SDL_Rect areas[2 * canvas::max_bands];

        // The first showing, then changes far apart, reaching the last
        // column and the last row.
        setcolor(YELLOW);
        rectangle(0, 0, 799, 599);
        int count = sdl_present::copy_into(source.get(), window.get(), canvas::copy::everything, shown, areas);
        expect_areas_inside(areas, count, window.get());
        EXPECT_EQ(wrong_pixels(window.get(), shown.picture), 0) << "the first showing";
        setcolor(CYAN);
        rectangle(790, 5, 799, 15);
        settextjustify(CENTER_TEXT, CENTER_TEXT);
        settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
        outtextxy(615, 590, "b - back");
        count = sdl_present::copy_into(source.get(), window.get(), canvas::copy::changes, shown, areas);
        EXPECT_GT(count, 0);
        expect_areas_inside(areas, count, window.get());
        EXPECT_EQ(wrong_pixels(window.get(), shown.picture), 0) << "after the changes";

        // An exposure painted the picture black.
        SDL_Rect canvas_area = covered(window.get(), shown.picture);
        SDL_FillRect(window.get(), &canvas_area, SDL_MapRGB(window->format, 0, 0, 0));
        count = sdl_present::copy_into(source.get(), window.get(), canvas::copy::changes_and_not_black, shown, areas);
        expect_areas_inside(areas, count, window.get());
        EXPECT_EQ(wrong_pixels(window.get(), shown.picture), 0) << "after an exposure";
    }
}

}  // namespace
