// canvas.h - the pixels behind the window, and what a backend copies from
// them to present.
//
// All drawing goes through the functions of graphics.h, on the one thread
// that also presents (backend.h). A write that leaves a pixel as it was is
// not a change, and is not copied again.
#pragma once

#include <cstdint>
#include <string>

namespace canvas {

constexpr int width = 800;
constexpr int height = 600;

// Back to the state of a window just opened: all black, the start-up
// drawing state, everything marked for presentation. The first time it
// takes the storage, which starts black as a new window does, and marks
// nothing. Returns an empty string, or the cause when there is no storage.
std::string open();

// A box of pixels: x0..x1-1 by y0..y1-1; empty when x0 >= x1.
struct rect {
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Runs of rows, each as wide as all of them together, so that the rows
// between them are left alone.
constexpr int max_bands = 8;
struct bands {
    int count = 0;
    rect box[max_bands];
};

const std::uint32_t* pixels();

// What a presentation needs copied: the changes since the last one; those
// and every row that is not black, for a window whose exposed parts came
// back black; or the whole window. Takes the changes.
enum class copy { changes, changes_and_not_black, everything };
struct boxes {
    int count = 0;
    rect box[2 * max_bands];
};
boxes boxes_to_copy(copy what);

// Presenting: asks boxes_to_copy what to copy and hands each box to
// copy_box(const rect&), which copies it from pixels(). Returns how many
// boxes it handed over.
template <class CopyBox>
int copy_boxes(copy what, CopyBox&& copy_box) {
    const boxes to_copy = boxes_to_copy(what);
    for (int i = 0; i < to_copy.count; ++i) copy_box(to_copy.box[i]);
    return to_copy.count;
}

// The two halves of boxes_to_copy: the rows changed since
// the last call (taken), and every row holding a pixel other than black.
bands take_changes();
bands rows_not_black();

// One pixel as 0x00RRGGBB.
std::uint32_t rgb_at(int x, int y);

// Counts the pixel changes so far: two equal counts mean no pixel changed
// between them.
std::uint64_t change_count();

// Counts the pixels the drawing calls have looked at so far, on the canvas
// or beyond its edges: their work, which the canvas bounds whatever the
// arguments (a call's loops run over the canvas's part of its shape only).
std::uint64_t pixel_visits();

}  // namespace canvas
