// scaled.h - the canvas shown at another size than its own: the one rule
// of every backend for a screen whose scale is not 1.
//
// Each device pixel is the mean of the canvas over the device pixel's
// square: at a whole scale every canvas pixel is an exact block; at any
// other, the picture is the blocks of the next whole scale smoothed down
// to the exact size (a box filter), so no edge is softer than one device
// pixel and every line of the canvas shows, also below a scale of 1. The
// means are taken in whole numbers, rounded half up: anyone can compute
// the same picture.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"

namespace scaled {

struct size {
    int width, height;
};

// The size the canvas is shown at on a desktop of dpi dots an inch (96 is a
// scale of 1) whose screen is screen_width x screen_height pixels: 800 x
// 600 times the scale, rounded, the size every window has at that scale;
// where that does not fit the screen, the largest whole scale below it that
// does; never below 800 x 600.
size desktop_size(int dpi, int screen_width, int screen_height);

class picture {
public:
    // The canvas shown on width x height device pixels.
    picture(int width = canvas::width, int height = canvas::height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Whether each canvas pixel is an exact square block.
    bool whole() const;

    // The device pixels that show a box of the canvas (all those any of
    // its pixels reaches).
    canvas::rect device_box(const canvas::rect& canvas_box) const;

    // The device pixels of a device box, 0x00RRGGBB, from the canvas's
    // pixels: row by row into out, which holds pitch pixels a row. On one
    // thread at a time: it keeps its scratch space.
    void render(const std::uint32_t* canvas_pixels, const canvas::rect& device_box, std::uint32_t* out,
                int pitch) const;

private:
    // For each device column (or row): the first canvas column it covers,
    // and how much of it each covered canvas column covers, in units of
    // 1 / (device pixels) of a canvas pixel (lengths, from offset, count of
    // them); the lengths add up to the canvas's width (or height).
    struct covers {
        std::vector<int> first, offset, count;
        std::vector<std::uint32_t> lengths;
        covers(int canvas_size, int device_size);
    };

    int width_, height_;
    covers columns_, rows_;
    mutable std::vector<std::uint32_t> mixed_, sums_;  // scratch space, reused
};

}  // namespace scaled
