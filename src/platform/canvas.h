// canvas.h - the pixels behind the window, shared by the drawing thread and
// the window thread.
//
// All drawing goes through the functions of graphics.h, which hold the
// canvas lock while they write. A write that leaves a pixel as it was is not
// a change; the first real change after a presentation calls the change
// listener (outside the lock) so that the window thread wakes up.
#pragma once

#include <cstdint>
#include <mutex>

namespace canvas {

constexpr int width = 800;
constexpr int height = 600;

// 0x00RRGGBB for each palette number.
std::uint32_t palette_rgb(int colour);

// A box of pixels: x0..x1-1 by y0..y1-1; empty when x0 >= x1.
struct rect {
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Back to the state of a window just opened: all black, the start-up
// drawing state, everything marked for presentation. The first reset of
// the process marks nothing: the storage starts black, and so does a new
// window.
void reset();

void set_change_listener(void (*listener)());

// Boxes to copy to the window: runs of rows, each as wide as all of them
// together, so that the rows between them are left alone.
constexpr int max_bands = 8;
struct bands {
    int count = 0;
    rect box[max_bands];
};

// Under this lock the window thread reads pixels() and takes the changes;
// the drawing functions take it themselves.
std::mutex& lock();
const std::uint32_t* pixels();
bands take_changes();

// Every row holding a pixel other than black: what a window whose exposed
// parts come back black needs copied again. Under the lock.
bands rows_not_black();

// One pixel as 0x00RRGGBB; takes the lock.
std::uint32_t rgb_at(int x, int y);

}  // namespace canvas
