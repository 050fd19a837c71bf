// The canvas at another scale: exact blocks at whole scales, else each
// device pixel the canvas's mean over its square.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "scaled.h"

namespace {

// A canvas of random colours, with runs of one colour as the game draws.
std::vector<std::uint32_t> random_canvas(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint32_t> pixels(canvas::width * canvas::height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i % 7 == 0 || i == 0 ? random() & 0xFFFFFF : pixels[i - 1];
    return pixels;
}

std::vector<std::uint32_t> render(const scaled::picture& p, const std::vector<std::uint32_t>& pixels,
                                  const canvas::rect& box) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>((box.x1 - box.x0) * (box.y1 - box.y0)));
    p.render(pixels.data(), box, out.data(), box.x1 - box.x0);
    return out;
}

canvas::rect everything(const scaled::picture& p) { return {0, 0, p.width(), p.height()}; }

TEST(Scaled, WholeScalesAreExactBlocks) {
    const auto pixels = random_canvas(1);
    for (int s : {1, 2, 3}) {
        const scaled::picture p(800 * s, 600 * s);
        ASSERT_TRUE(p.whole());
        const auto shown = render(p, pixels, everything(p));
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x)
                ASSERT_EQ(shown[y * p.width() + x], pixels[y / s * 800 + x / s]) << s << ": " << x << ", " << y;
    }
}

// Against the mean worked out in floating point, pixel by pixel: over the
// device pixel's square, each canvas pixel by the area it covers.
TEST(Scaled, EachDevicePixelIsTheCanvasMeanOverItsSquare) {
    const auto pixels = random_canvas(2);
    for (auto [width, height] : {std::pair{1000, 750}, {1200, 900}, {1400, 1050}, {1122, 842}, {536, 402}}) {
        const scaled::picture p(width, height);
        EXPECT_FALSE(p.whole());
        const auto shown = render(p, pixels, everything(p));
        const double sx = 800.0 / width, sy = 600.0 / height;
        for (int y = 0; y < height; y += 7)
            for (int x = 0; x < width; x += 5) {
                double mean[3] = {0, 0, 0};
                for (int cy = static_cast<int>(y * sy); cy < std::min(600.0, (y + 1) * sy); ++cy)
                    for (int cx = static_cast<int>(x * sx); cx < std::min(800.0, (x + 1) * sx); ++cx) {
                        const double area = (std::min(cx + 1.0, (x + 1) * sx) - std::max<double>(cx, x * sx)) *
                                            (std::min(cy + 1.0, (y + 1) * sy) - std::max<double>(cy, y * sy));
                        for (int c = 0; c < 3; ++c) mean[c] += area * ((pixels[cy * 800 + cx] >> (16 - 8 * c)) & 0xFF);
                    }
                for (int c = 0; c < 3; ++c) {
                    const double expected = mean[c] / (sx * sy);
                    const int got = (shown[y * width + x] >> (16 - 8 * c)) & 0xFF;
                    ASSERT_LE(std::abs(got - expected), 0.5 + 1e-6) << width << ": " << x << ", " << y << " channel " << c;
                }
            }
    }
}

// What a backend copies after a change: any box rendered alone is that
// part of the whole, and a change of the canvas reaches no device pixel
// outside the device box of the canvas box it was in.
TEST(Scaled, PartsRenderAsTheWholeAndChangesStayInTheirDeviceBox) {
    std::mt19937 random(3);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto pixels = random_canvas(4);
    for (auto [width, height] : {std::pair{1000, 750}, {1200, 900}, {1600, 1200}, {600, 450}}) {
        const scaled::picture p(width, height);
        const auto before = render(p, pixels, everything(p));
        for (int trial = 0; trial < 20; ++trial) {
            const int x0 = pick(0, 790), y0 = pick(0, 590);
            const canvas::rect changed{x0, y0, pick(x0 + 1, 800), pick(y0 + 1, 600)};
            for (int y = changed.y0; y < changed.y1; ++y)
                for (int x = changed.x0; x < changed.x1; ++x) pixels[y * 800 + x] ^= 0x808080;
            const auto after = render(p, pixels, everything(p));
            const canvas::rect box = p.device_box(changed);
            const auto part = render(p, pixels, box);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const bool inside = x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
                    if (inside)
                        ASSERT_EQ(part[(y - box.y0) * (box.x1 - box.x0) + x - box.x0], after[y * width + x]);
                    else
                        ASSERT_EQ(after[y * width + x], before[y * width + x]) << "changed outside the box";
                }
            for (int y = changed.y0; y < changed.y1; ++y)
                for (int x = changed.x0; x < changed.x1; ++x) pixels[y * 800 + x] ^= 0x808080;
        }
    }
}

scaled::size window_size(int dpi, int screen_width, int screen_height) {
    return scaled::shown_size(
        scaled::shown_scale(dpi / scaled::plain_dpi, screen_width, screen_height, scaled::fit::whole_scales));
}

// The desktop's dpi and screen, and the size the canvas is shown at.
TEST(Scaled, DesktopSizeIsTheScaledCanvasThatFitsTheScreen) {
    struct row {
        int dpi, screen_width, screen_height;
        scaled::size size;
    };
    const row rows[] = {
        {96, 1920, 1080, {800, 600}},    {72, 1920, 1080, {800, 600}},    {120, 1920, 1080, {1000, 750}},
        {144, 1920, 1080, {1200, 900}},  {168, 1920, 1080, {1400, 1050}}, {192, 1920, 1080, {800, 600}},
        {192, 1600, 1200, {1600, 1200}}, {192, 1599, 1200, {800, 600}},   {144, 1200, 900, {1200, 900}},
        {144, 1024, 768, {800, 600}},    {288, 2600, 1900, {2400, 1800}}, {336, 2600, 1900, {2400, 1800}},
        {100, 1920, 1080, {833, 625}},   {96, 640, 480, {800, 600}},
    };
    for (const row& r : rows) {
        const scaled::size got = window_size(r.dpi, r.screen_width, r.screen_height);
        EXPECT_EQ(got.width, r.size.width) << r.dpi << " on " << r.screen_width << " x " << r.screen_height;
        EXPECT_EQ(got.height, r.size.height) << r.dpi << " on " << r.screen_width << " x " << r.screen_height;
    }
}

// The window's size, worked out in scales, is the one whole numbers give
// (800 x 600 times dpi / 96, rounded half up; else the largest whole scale
// that fits; never below 1) for every dpi and screen a desktop states.
TEST(Scaled, DesktopSizeInScalesIsTheOneInWholeNumbers) {
    auto in_whole_numbers = [](int dpi, int screen_width, int screen_height) {
        if (dpi <= 96) return scaled::size{800, 600};
        const scaled::size stated{(800 * dpi + 48) / 96, (600 * dpi + 48) / 96};
        if (stated.width <= screen_width && stated.height <= screen_height) return stated;
        int whole = dpi / 96;
        while (whole > 1 && (800 * whole > screen_width || 600 * whole > screen_height)) --whole;
        return scaled::size{800 * whole, 600 * whole};
    };
    for (int dpi = 1; dpi <= 960; ++dpi)
        for (int screen_width = 600; screen_width <= 8000; screen_width += 37) {
            const int screen_height = screen_width * 9 / 16 + dpi % 300;
            const scaled::size got = window_size(dpi, screen_width, screen_height);
            const scaled::size want = in_whole_numbers(dpi, screen_width, screen_height);
            ASSERT_TRUE(got.width == want.width && got.height == want.height)
                << dpi << " on " << screen_width << " x " << screen_height;
        }
}

// What a desktop states, as read (Xft.dpi's text, Windows' DPI): whole
// dots, 96 a scale of 1; no number, none above 0, or one beyond any screen
// is 1; and whatever a scale or a room is, the size made fits an int.
TEST(Scaled, AnyStatedDpiOrScaleGivesASizeThatFits) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const std::pair<double, double> dpis[] = {
        {96, 1},    {144, 1.5},  {143.6, 1.5}, {120.4, 1.25}, {0, 1},   {-144, 1},
        {nan, 1},   {inf, 1},    {-inf, 1},    {1e300, 1},    {96000, 1000}, {96001, 1},
    };
    for (const auto& [dpi, scale] : dpis) EXPECT_EQ(scaled::scale_of_dpi(dpi), scale) << dpi;
    for (double stated : {nan, inf, -1.0, 0.0, 1e9, 1000.0, 999.5, 2.0})
        for (double room : {nan, -1.0, 0.0, 600.0, 1e6, inf})
            for (auto how : {scaled::fit::whole_scales, scaled::fit::any_scale}) {
                const double scale = scaled::shown_scale(stated, room, room, how);
                ASSERT_TRUE(scale >= 0 && scale <= 1000) << stated << " in " << room;
                const scaled::size size = scaled::shown_size(scale);
                EXPECT_TRUE(size.width >= 0 && size.width <= 800000) << stated << " in " << room;
            }
}

// A page's view: the device pixel ratio, where the room holds it; else the
// largest scale the room holds, however small.
TEST(Scaled, PageScaleIsTheDevicePixelRatioThatFitsTheRoom) {
    struct row {
        double ratio, room_width, room_height, scale;
    };
    const row rows[] = {
        {1, 1920, 1080, 1},   {2, 3840, 2160, 2},   {1.5, 1000, 1000, 1.25}, {2, 1000, 3000, 1.25},
        {1, 400, 300, 0.5},   {0.5, 1920, 1080, 0.5}, {3, 1080, 2000, 1.35}, {1, 0, 600, 0},
    };
    for (const row& r : rows)
        EXPECT_DOUBLE_EQ(scaled::shown_scale(r.ratio, r.room_width, r.room_height, scaled::fit::any_scale), r.scale)
            << r.ratio << " in " << r.room_width << " x " << r.room_height;
}

}  // namespace
