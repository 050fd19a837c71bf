// Pictures of the headless canvas: read back, drawn for reference, and
// compared exactly; a difference leaves both pictures in the build folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using pixels = std::vector<std::uint32_t>;

// A box of the screen, its corners included.
struct area {
    int x0, y0, x1, y1;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};
constexpr area whole_screen{0, 0, 799, 599};

pixels grab(const area& a = whole_screen);

// What draw paints on a black window, read back in the area. Draws over
// whatever the program under test shows; the drawing state is as draw
// leaves it.
pixels reference(const area& a, const std::function<void()>& draw);

// One text alone on a black window, centred or placed as the current
// justification says.
pixels alone(const area& a, int colour, int size, int x, int y, const char* s);

// Fails the running test when the screen differs from expected in the area,
// and then writes <test>.<what>.actual.ppm and .expected.ppm into the
// build folder.
void expect_pixels(const area& a, const pixels& expected, const std::string& what);
