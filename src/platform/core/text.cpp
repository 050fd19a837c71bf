// The face through FreeType: sizes, cells and glyphs.
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_SIZES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "face_file.h"

namespace text {
namespace {

constexpr int min_size = 3;
constexpr int max_size = 5;
constexpr int cell_heights[] = {23, 31, 41};
constexpr int cell_widths[] = {16, 22, 29};

struct glyph {
    bool loaded = false;
    long advance = 0;  // 16.16 pixels
    int left = 0, top = 0, width = 0, rows = 0;
    std::vector<std::uint8_t> bits;
};

struct sized_face {
    FT_Size size = nullptr;
    cell metrics{};
    glyph glyphs[256];
};

FT_Library library = nullptr;
FT_Face face = nullptr;
sized_face sizes[max_size - min_size + 1];

// The characters the game can show: the printable ASCII ones.
constexpr char first_shown = ' ', last_shown = '~';

// Their advances in font units, as the face check reads them.
using advances = std::array<FT_Pos, last_shown - first_shown + 1>;

// Average advance in font units of the lower-case letters and the space,
// weighted by how often they occur in English text (per thousand).
double average_char_units(const advances& units) {
    static const int weights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20,
                                    56, 56, 17, 4, 49, 56, 71, 31, 10, 18, 3, 18, 2};
    constexpr int space_weight = 166;
    auto units_of = [&units](char ch) { return static_cast<double>(units[ch - first_shown]); };
    double sum = space_weight * units_of(' ');
    for (int i = 0; i < 26; ++i) sum += weights[i] * units_of(static_cast<char>('a' + i));
    return sum / 1000.0;
}

// FreeType's error code, as the one line gives it, in hexadecimal by hand:
// a formatter would add some 3 KB to the gzipped page.
std::string freetype_error(FT_Error error) {
    std::string digits;
    for (auto code = static_cast<unsigned>(error); code != 0 || digits.size() < 2; code /= 16)
        digits.insert(digits.begin(), "0123456789ABCDEF"[code % 16]);
    return "FreeType error 0x" + digits;
}

// Every size's face and cell; empty, or why the face cannot be sized (a
// damaged face may give no cell, no letter widths or no em: nothing to
// size by, and its sizes would be no number).
std::string set_up_sizes(const advances& units) {
    const TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const double ascent_units = os2->usWinAscent;
    const double cell_units = ascent_units + os2->usWinDescent;
    const double average = average_char_units(units);
    if (!(cell_units > 0 && average > 0 && face->units_per_EM > 0)) return "its metrics give no cell to size it by";
    for (int i = 0; i <= max_size - min_size; ++i) {
        sized_face& s = sizes[i];
        const int height = cell_heights[i];
        const double em = height * face->units_per_EM / cell_units;
        const double char_width = cell_widths[i] * face->units_per_EM / average;
        if (!(em * 64 < 1e9 && char_width * 64 < 1e9)) return "its metrics give a size beyond any font's";
        FT_Error error = FT_New_Size(face, &s.size);
        if (error == 0) error = FT_Activate_Size(s.size);
        if (error == 0) error = FT_Set_Char_Size(face, std::lround(char_width * 64), std::lround(em * 64), 72, 72);
        if (error != 0) return "it cannot be sized: " + freetype_error(error);
        const int ascent = static_cast<int>(std::lround(height * ascent_units / cell_units));
        s.metrics = {height, ascent};
    }
    return {};
}

sized_face& sized(int size) { return sizes[clamp_size(size) - min_size]; }

// The slot's bitmap into the glyph, a byte a pixel from 0 to 255, whatever
// FreeType's pixel mode (a strike of the face's own may hold 1, 2 or 4 bits
// a pixel), from FreeType's levels 0 to num_grays - 1; the new bitmap's
// rows run down, a positive pitch apart. False where FreeType cannot
// convert it.
bool copy_bitmap(const FT_Bitmap& bitmap, glyph& g) {
    FT_Bitmap grey;
    FT_Bitmap_Init(&grey);
    const bool converted = FT_Bitmap_Convert(library, &bitmap, &grey, 1) == 0 && grey.num_grays > 1;
    if (converted) {
        g.width = static_cast<int>(grey.width);
        g.rows = static_cast<int>(grey.rows);
        g.bits.resize(static_cast<std::size_t>(g.width) * g.rows);
        const unsigned char* row = grey.buffer;
        const int top_level = grey.num_grays - 1;
        for (int r = 0; r < g.rows; ++r, row += grey.pitch)
            for (int col = 0; col < g.width; ++col)
                g.bits[static_cast<std::size_t>(r) * g.width + col] =
                    static_cast<std::uint8_t>(row[col] * 255 / top_level);
    }
    FT_Bitmap_Done(library, &grey);
    return converted;
}

// The character's glyph at the size, rendered once and kept; where FreeType
// cannot give it, an empty glyph that draws nothing and does not advance.
const glyph& glyph_of(sized_face& s, unsigned char ch) {
    glyph& g = s.glyphs[ch];
    if (g.loaded) return g;
    g.loaded = true;
    if (FT_Activate_Size(s.size) != 0 || FT_Load_Char(face, ch, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) != 0 ||
        !copy_bitmap(face->glyph->bitmap, g))
        return g;
    const FT_GlyphSlot slot = face->glyph;
    g.advance = slot->linearHoriAdvance;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    return g;
}

int round_16_16(long value) { return static_cast<int>((value + 0x8000) >> 16); }

// Every character the game can show must be the face's own, advance the
// pen and, but for the space, have an outline that covers an area: a face
// cut short or overwritten may still open, and then draw nothing, or only
// some of the letters. The outlines are read unscaled, not drawn: what
// loads draws at every size. Keeps each one's advance in units; returns
// the first character that fails, or 0.
char undrawn_character(advances& units) {
    for (char ch = first_shown; ch <= last_shown; ++ch) {
        const auto code = static_cast<FT_ULong>(ch);
        if (FT_Get_Char_Index(face, code) == 0 || FT_Load_Char(face, code, FT_LOAD_NO_SCALE) != 0) return ch;
        const FT_GlyphSlot slot = face->glyph;
        if (slot->advance.x <= 0) return ch;
        units[ch - first_shown] = slot->advance.x;
        if (ch == ' ') continue;
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        if (slot->outline.n_contours <= 0 || box.xMax <= box.xMin || box.yMax <= box.yMin) return ch;
    }
    return 0;
}

std::string damaged(const std::string& path, const std::string& how) {
    return "no usable font: the font file " + path + " is damaged (" + how + "): " + face_damaged_remedy();
}

}  // namespace

void close_face() {
    FT_Done_Face(face);  // its sizes with it
    face = nullptr;
    for (sized_face& s : sizes) s = sized_face{};
}

std::string open_face() {
    if (face) return {};
    static face_file file;  // a face read into memory lives there
    file = find_face_file();
    if (file.path.empty())
        return std::string("no usable font: ") + face_looked_for() + " not found: " + face_missing_remedy();
    if (!library && FT_Init_FreeType(&library) != 0) return "no usable font: FreeType did not start";
    const FT_Error opened =
        file.contents.empty()
            ? FT_New_Face(library, file.path.c_str(), file.index, &face)
            : FT_New_Memory_Face(library, file.contents.data(), static_cast<FT_Long>(file.contents.size()),
                                 file.index, &face);
    if (opened != 0) {
        face = nullptr;
        return damaged(file.path, "it does not open as a font: " + freetype_error(opened));
    }
    if (!FT_IS_SCALABLE(face) || !FT_Get_Sfnt_Table(face, FT_SFNT_OS2)) {
        close_face();
        return damaged(file.path, "it is not a TrueType face with its metrics");
    }
    advances units{};
    if (const char undrawn = undrawn_character(units)) {
        close_face();
        return damaged(file.path, std::string("it cannot draw \"") + undrawn + "\"");
    }
    if (const std::string unsized = set_up_sizes(units); !unsized.empty()) {
        close_face();
        return damaged(file.path, unsized);
    }
    return {};
}

int clamp_size(int size) { return std::clamp(size, min_size, max_size); }

cell cell_of(int size) { return sized(size).metrics; }

namespace {

int width_of(sized_face& sf, const char* s) {
    long pen = 0;
    for (const char* p = s; *p; ++p) pen += glyph_of(sf, static_cast<unsigned char>(*p)).advance;
    return round_16_16(pen);
}

void draw_glyphs(sized_face& sf, const char* s, std::uint8_t* coverage, int box_width) {
    const int height = sf.metrics.height;
    std::memset(coverage, 0, static_cast<std::size_t>(box_width) * height);
    long pen = 0;
    for (const char* p = s; *p; ++p) {
        const glyph& g = glyph_of(sf, static_cast<unsigned char>(*p));
        const int x0 = round_16_16(pen) + g.left;
        const int y0 = sf.metrics.ascent - g.top;
        for (int r = 0; r < g.rows; ++r) {
            const int y = y0 + r;
            if (y < 0 || y >= height) continue;
            for (int col = 0; col < g.width; ++col) {
                const int x = x0 + col;
                if (x < 0 || x >= box_width) continue;
                std::uint8_t& dst = coverage[static_cast<std::size_t>(y) * box_width + x];
                dst = std::max(dst, g.bits[static_cast<std::size_t>(r) * g.width + col]);
            }
        }
        pen += g.advance;
    }
}

}  // namespace

int render(int size, const char* s, std::vector<std::uint8_t>& coverage) {
    sized_face& sf = sized(size);
    const int width = width_of(sf, s);
    coverage.resize(static_cast<std::size_t>(width) * sf.metrics.height);
    draw_glyphs(sf, s, coverage.data(), width);
    return width;
}

}  // namespace text
