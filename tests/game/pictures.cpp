/*
 * Reads rectangles of the headless screen into pixel lists and compares them, saving both pictures
 * when they differ. Reference pictures are drawn on that same screen, over whatever it showed, so
 * a test grabs the program's picture first or restarts the program afterwards.
 */
#include "pictures.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "graphics.h"
#include "headless.h"

namespace {

// A binary PPM, which any image viewer opens.
std::string write_picture(std::string name, const area& a, const pixels& p) {
    // Spaces and slashes in a name become dashes, so it stays one file name; dots survive.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.') c = '-';
    const std::string path = std::string(ZV_PICTURE_FOLDER) + "/" + name + ".ppm";
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << a.width() << " " << a.height() << "\n255\n";
    for (std::uint32_t rgb : p) {
        const char bytes[3] = {static_cast<char>(rgb >> 16), static_cast<char>(rgb >> 8), static_cast<char>(rgb)};
        out.write(bytes, 3);
    }
    return path;
}

}  // namespace

pixels grab(const area& a) {
    pixels p;
    p.reserve(static_cast<std::size_t>(a.width()) * a.height());
    // Row by row with both ends included: {40, 170, 220, 210} gives 181 x 41 = 7421 pixels.
    for (int y = a.y0; y <= a.y1; ++y)
        for (int x = a.x0; x <= a.x1; ++x) p.push_back(headless::rgb(x, y));
    return p;
}

pixels reference(const area& a, const std::function<void()>& draw) {
    setfillstyle(SOLID_FILL, BLACK);
    // The game paints no LIGHTGREEN, so the fill meets no border and blackens the whole screen.
    floodfill(0, 0, LIGHTGREEN);
    draw();
    return grab(a);
}

pixels alone(const area& a, int colour, int size, int x, int y, const char* s) {
    return reference(a, [&] {
        setcolor(colour);
        settextstyle(TRIPLEX_FONT, HORIZ_DIR, size);
        outtextxy(x, y, s);
    });
}

// Grabs the screen as it is now, so expected must be made before the tested screen is drawn.
void expect_pixels(const area& a, const pixels& expected, const std::string& what) {
    const pixels actual = grab(a);
    if (actual == expected) return;
    int differing = 0;
    for (std::size_t i = 0; i < actual.size() && i < expected.size(); ++i) differing += actual[i] != expected[i];
    const std::string name = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "." + what;
    ADD_FAILURE() << what << ": " << differing << " pixels differ; see " << write_picture(name + ".actual", a, actual)
                  << " and " << write_picture(name + ".expected", a, expected);
}
