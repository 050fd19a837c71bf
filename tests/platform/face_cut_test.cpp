// The face the page carries, cut to the game's glyphs (cut_face in
// src/platform/CMakeLists.txt), against the whole face, through the game's
// own text code: every character a text can hold, at every size, gives
// the same cell, the same pixels and the same advances.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "test_face_piece.h"
#include "text.h"

namespace {

struct drawn {
    int width;
    std::vector<std::uint8_t> coverage;
    bool operator==(const drawn& other) const { return width == other.width && coverage == other.coverage; }
};

// A text drawn in the face at the size.
drawn draw(int size, const std::string& s) {
    drawn d;
    d.width = text::render(size, s.c_str(), d.coverage);
    return d;
}

// Every character a text can hold (the bytes 1 to 255; 0 ends it).
std::string every_character() {
    std::string all;
    for (int byte = 1; byte <= 255; ++byte) all += static_cast<char>(byte);
    return all;
}

// What the face draws at the size: each character alone (its pixels and
// its advance, rounded), each a hundred times in a row (its advance to a
// hundredth of a pixel) and all of them in a row (every advance added up,
// each glyph placed on its pixel).
std::vector<drawn> texts_of(int size) {
    std::vector<drawn> texts;
    const std::string all = every_character();
    for (char ch : all) {
        texts.push_back(draw(size, std::string(1, ch)));
        texts.push_back(draw(size, std::string(100, ch)));
    }
    texts.push_back(draw(size, all));
    return texts;
}

std::string named(unsigned char ch) {
    char name[8];
    std::snprintf(name, sizeof name, "0x%02X", ch);
    return name;
}

class FaceCut : public ::testing::TestWithParam<int> {
protected:
    static void open(const char* path) {
        text::close_face();
        test_face::path = path;
        ASSERT_EQ(text::open_face(), "") << path;
    }
    void TearDown() override { text::close_face(); }
};

TEST_P(FaceCut, DrawsEveryCharacterAsTheWholeFace) {
    const int size = GetParam();
    open(ZV_WHOLE_FACE);
    const text::cell whole_cell = text::cell_of(size);
    const std::vector<drawn> whole = texts_of(size);
    open(ZV_CUT_FACE);
    EXPECT_EQ(text::cell_of(size).height, whole_cell.height);
    EXPECT_EQ(text::cell_of(size).ascent, whole_cell.ascent);
    const std::vector<drawn> cut = texts_of(size);
    ASSERT_EQ(cut.size(), whole.size());
    const std::string all = every_character();
    for (std::size_t i = 0; i + 1 < cut.size(); ++i)
        EXPECT_TRUE(cut[i] == whole[i]) << "character " << named(static_cast<unsigned char>(all[i / 2]))
                                        << (i % 2 ? " a hundred times" : " alone") << " at size " << size;
    EXPECT_TRUE(cut.back() == whole.back()) << "every character in a row, at size " << size;
    // The whole face draws something of the table: the comparison is of
    // pixels, not of two empty texts.
    EXPECT_GT(whole.back().width, 255 * 4);
}

INSTANTIATE_TEST_SUITE_P(AtEverySize, FaceCut, ::testing::Values(3, 4, 5));

}  // namespace
