// text.h - the serif face, its character cells and its glyphs.
//
// Character sizes 3, 4 and 5 have cells 23, 31 and 41 px high; the em is
// the cell height scaled by 2048 / 2268 (the face's ascent plus descent),
// and glyphs are stretched horizontally so that the face's average
// character (lower-case letters and space, weighted by English use) is
// 16, 22 and 29 px wide. Glyphs are rendered once and kept, a byte of
// coverage a pixel whatever pixel mode FreeType gives them in (an embedded
// bitmap strike's, where the face has one of the size); the texts made of
// them are kept by their user (the canvas).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace text {

struct cell {
    int height;
    int ascent;  // rows above the baseline
};

// Finds the face (face_file.h) and loads it; returns an empty string on
// success, otherwise one line naming the cause.
std::string open_face();

// Closes the face, so that the next open_face finds and checks it again
// (a program opens it once; the tests open many).
void close_face();

int clamp_size(int size);
cell cell_of(int size);

// The glyph coverage of a text into coverage: width x cell height bytes,
// row by row, the pen starting at x 0 on the cell's baseline; returns the
// width, the sum of the advances rounded to whole pixels.
int render(int size, const char* s, std::vector<std::uint8_t>& coverage);

}  // namespace text
