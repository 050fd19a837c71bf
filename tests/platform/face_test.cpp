// The face check and its glyphs on faces made for them from the system's
// face (make_faces.py): embedded bitmap strikes in each pixel depth
// FreeType gives, drawn as their pixels; a face FreeType opens and cannot
// size, refused with FreeType's error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "test_face_piece.h"
#include "text.h"

namespace {

std::string made_face(const std::string& name) { return ZV_MADE_FACES "/" + name; }

}  // namespace

namespace {

struct picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bytes;
};

// A binary PGM file, as make_faces.py writes the coverage it expects.
picture read_pgm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int top = 0;
    picture p;
    in >> magic >> p.width >> p.height >> top;
    in.get();
    p.bytes.resize(static_cast<std::size_t>(p.width) * p.height);
    in.read(reinterpret_cast<char*>(p.bytes.data()), static_cast<std::streamsize>(p.bytes.size()));
    EXPECT_TRUE(magic == "P5" && top == 255 && in) << path;
    return p;
}

class Face : public ::testing::Test {
protected:
    void TearDown() override { text::close_face(); }

    static std::string open(const std::string& path) {
        text::close_face();
        test_face::path = path;
        return text::open_face();
    }
};

// The strike holds "A" at the first size's em (16 x 23 px) in 1, 2, 4 or 8
// bits a pixel: FreeType's mono, GRAY2, GRAY4 and GRAY modes.
TEST_F(Face, DrawsAnEmbeddedStrikeInEachDepthAsItsPixels) {
    for (const int bits : {1, 2, 4, 8}) {
        SCOPED_TRACE("a strike of " + std::to_string(bits) + " bits a pixel");
        const std::string name = "strike-" + std::to_string(bits);
        ASSERT_EQ(open(made_face(name + ".ttf")), "");
        const picture expected = read_pgm(made_face(name + ".pgm"));
        std::vector<std::uint8_t> coverage;
        EXPECT_EQ(text::render(3, "A", coverage), expected.width);
        EXPECT_EQ(text::cell_of(3).height, expected.height);
        EXPECT_EQ(coverage, expected.bytes);
    }
}

// Where the strike has no glyph of the size, the outline: a capital letter,
// inked over more than half the cell's rows.
TEST_F(Face, DrawsTheOutlinesWhereTheStrikeHasNoGlyph) {
    ASSERT_EQ(open(made_face("strike-1.ttf")), "");
    const struct {
        int size;
        const char* text;
    } cases[] = {{3, "B"}, {4, "A"}, {5, "A"}};
    for (const auto& c : cases) {
        std::vector<std::uint8_t> coverage;
        const int width = text::render(c.size, c.text, coverage);
        const int height = text::cell_of(c.size).height;
        int inked_rows = 0;
        for (int y = 0; y < height; ++y)
            inked_rows += std::any_of(coverage.begin() + y * width, coverage.begin() + (y + 1) * width,
                                      [](std::uint8_t level) { return level == 255; });
        EXPECT_GT(inked_rows, height / 2) << c.text << " at size " << c.size;
    }
}

// Its cell one font unit high: at the largest size an em of 41 x 2048 px,
// which FreeType refuses to size with Invalid_Pixel_Size, 0x17 as
// FreeType's own headers write its codes.
TEST_F(Face, RefusesAFaceFreeTypeCannotSizeWithFreeTypesCode) {
    const std::string path = made_face("unsizable.ttf");
    EXPECT_EQ(open(path), "no usable font: the font file " + path +
                              " is damaged (it cannot be sized: FreeType error 0x17): make the test's faces again");
}

}  // namespace
