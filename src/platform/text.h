// text.h - the serif face, its character cells and its glyphs.
//
// Character sizes 3, 4 and 5 have cells 23, 31 and 41 px high; the em is
// the cell height scaled by 2048 / 2268 (the face's ascent plus descent),
// and glyphs are stretched horizontally so that the face's average
// character (lower-case letters and space, weighted by English use) is
// 16, 22 and 29 px wide.
#pragma once

#include <cstdint>
#include <string>

namespace text {

struct cell {
    int height;
    int ascent;   // rows above the baseline
    int descent;  // rows below it
};

// Finds the face through fontconfig and loads it; returns an empty string
// on success, otherwise one line naming the cause.
std::string open_face();

int clamp_size(int size);
cell cell_of(int size);

// The glyph coverage of a text: width x cell height bytes, row by row, the
// pen starting at x 0 on the cell's baseline; width is the sum of the
// advances, rounded to whole pixels.
struct rendering {
    const std::uint8_t* coverage;
    int width;
};

// The last few texts rendered are kept, so that a text drawn again on
// every pass (the game clock) is not rendered again.
// The coverage stays valid until four other texts have been rendered.
rendering render(int size, const char* s);

}  // namespace text
