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

// The dots an inch of a desktop at a scale of 1.
constexpr double plain_dpi = 96;

// The scale a desktop states by its dots an inch, in whole dots (96 is 1):
// 1 for a value that is no number, not above 0, or beyond any screen's.
double scale_of_dpi(double dpi);

// How the system sizes what shows the canvas: a desktop's window, which
// keeps its size and a whole scale where it must give way; a page's view,
// which takes any size the room leaves.
enum class fit { whole_scales, any_scale };

// The scale the canvas is shown at (device pixels to a canvas pixel),
// from the scale the system states (a DPI over 96, a Wayland output's
// scale, a device pixel ratio) and the room it has (device pixels): the
// stated scale where the room holds the canvas at it. Elsewhere, with
// whole_scales the largest whole scale below it that the room holds, and
// never below 1 (a window as small as the canvas may overflow a small
// screen, but every window at one scale has one size); with any_scale the
// largest the room holds, also below 1. A stated scale that is no number,
// not above 0 or beyond any screen's counts as 1.
double shown_scale(double stated, double room_width, double room_height, fit how);

// The canvas's size at a scale, rounded half up.
size shown_size(double scale);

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
    void render_blocks(const std::uint32_t* canvas_pixels, const canvas::rect& device_box, std::uint32_t* out,
                       int pitch) const;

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
