// Every drawing call at the edges of an int and their mixes, text at every
// size and justification: nothing computes beyond an int (the sanitizer
// build reports any that does), no call works beyond a few passes over the
// canvas, and a text shows exactly its part on the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "canvas.h"
#include "graphics.h"
#include "headless.h"

namespace {

constexpr int least = std::numeric_limits<int>::min(), most = std::numeric_limits<int>::max();
constexpr int edges[] = {least, least + 1, -1, 0, 599, 600, 799, 800, most - 1, most};
constexpr int sizes[] = {3, 4, 5};
constexpr int horizontals[] = {LEFT_TEXT, CENTER_TEXT, RIGHT_TEXT};
constexpr int verticals[] = {BOTTOM_TEXT, CENTER_TEXT, TOP_TEXT};

// The most pixels one call may look at: a few passes over the canvas (a
// flood fill looks for its border, then paints), whatever its arguments.
constexpr std::uint64_t most_visits = 4ull * canvas::width * canvas::height;

std::string point(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

class Edges : public ::testing::Test {
protected:
    void SetUp() override { initwindow(800, 600, "test", 0, 0, false, true); }

    // Runs one drawing call, which must stay within its bound of work.
    template <class Call>
    static ::testing::AssertionResult bounded(const std::string& what, Call call) {
        const std::uint64_t before = canvas::pixel_visits();
        call();
        const std::uint64_t visits = canvas::pixel_visits() - before;
        if (visits <= most_visits) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << " looked at " << visits << " pixels";
    }
};

TEST_F(Edges, Rectangles) {
    setcolor(WHITE);
    for (int left : edges)
        for (int top : edges)
            for (int right : edges)
                for (int bottom : edges)
                    ASSERT_TRUE(bounded("rectangle" + point(left, top) + point(right, bottom),
                            [&] { rectangle(left, top, right, bottom); }));
}

TEST_F(Edges, FilledEllipses) {
    int colour = 0;
    for (int x : edges)
        for (int y : edges)
            for (int rx : edges)
                for (int ry : edges) {
                    // Another fill colour each time, so that each fill paints.
                    setcolor(colour % 15);
                    setfillstyle(SOLID_FILL, ++colour % 15);
                    ASSERT_TRUE(bounded("fillellipse" + point(x, y) + point(rx, ry),
                                        [&] { fillellipse(x, y, rx, ry); }));
                }
}

TEST_F(Edges, FloodFills) {
    for (int border : {int{LIGHTGREEN}, least, -1, most})
        for (int x : edges)
            for (int y : edges) {
                setfillstyle(SOLID_FILL, (x ^ y) & 15);
                ASSERT_TRUE(bounded("floodfill" + point(x, y) + " up to " + std::to_string(border),
                                    [&] { floodfill(x, y, border); }));
            }
}

// The drawing state set to the edges of an int, then a text drawn there.
TEST_F(Edges, DrawingStateAtTheEdges) {
    for (int a : edges)
        for (int b : edges) {
            setcolor(a);
            setfillstyle(a, b);
            settextstyle(a, b, a);
            settextjustify(a, b);
            ASSERT_TRUE(bounded("outtextxy" + point(a, b) + " in the state of " + point(a, b),
                                [&] { outtextxy(a, b, "Scor: 12"); }));
            ASSERT_TRUE(bounded("floodfill" + point(b, a), [&] { floodfill(b, a, a); }));
        }
}

// A text shows on the canvas as the same text drawn in the middle shows,
// moved to its point: pixel for pixel its part on the canvas, nothing else.
class TextAtTheEdges : public Edges {
protected:
    static constexpr const char* text = "Scor: 12";
    static constexpr int middle_x = 400, middle_y = 300;
    static constexpr std::uint32_t white = 0xFFFFFF;

    // On white, so that the text's black box shows.
    static void paint_white() {
        setfillstyle(SOLID_FILL, WHITE);
        floodfill(0, 0, LIGHTGREEN);
    }

    struct picture {
        std::vector<std::uint32_t> pixels;
        long long left = 800, top = 600, right = -1, bottom = -1;  // what is not white
    };

    static picture drawn_in_the_middle() {
        paint_white();
        outtextxy(middle_x, middle_y, text);
        picture p;
        p.pixels.assign(canvas::pixels(), canvas::pixels() + canvas::width * canvas::height);
        for (int y = 0; y < canvas::height; ++y)
            for (int x = 0; x < canvas::width; ++x)
                if (p.pixels[y * canvas::width + x] != white) {
                    p.left = std::min<long long>(p.left, x);
                    p.right = std::max<long long>(p.right, x);
                    p.top = std::min<long long>(p.top, y);
                    p.bottom = std::max<long long>(p.bottom, y);
                }
        return p;
    }

    // The pixels of the canvas that differ from the middle's picture moved
    // by (dx, dy); white where it does not reach.
    static int differences(const picture& middle, long long dx, long long dy) {
        int wrong = 0;
        for (int y = 0; y < canvas::height; ++y)
            for (int x = 0; x < canvas::width; ++x) {
                const long long from_x = x - dx, from_y = y - dy;
                const bool inside = from_x >= 0 && from_x < canvas::width && from_y >= 0 && from_y < canvas::height;
                const std::uint32_t expected = inside ? middle.pixels[from_y * canvas::width + from_x] : white;
                wrong += canvas::rgb_at(x, y) != expected;
            }
        return wrong;
    }
};

TEST_F(TextAtTheEdges, ShowsItsPartOnTheCanvas) {
    setcolor(YELLOW);
    for (int size : sizes)
        for (int horizontal : horizontals)
            for (int vertical : verticals) {
                settextstyle(TRIPLEX_FONT, HORIZ_DIR, size);
                settextjustify(horizontal, vertical);
                const picture middle = drawn_in_the_middle();
                ASSERT_LT(middle.left, middle.right);
                const std::string style = " size " + std::to_string(size) + ", justified " +
                                          std::to_string(horizontal) + ", " + std::to_string(vertical);
                for (int x : edges)
                    for (int y : edges) {
                        paint_white();
                        const std::uint64_t unchanged = canvas::change_count();
                        ASSERT_TRUE(bounded("outtextxy" + point(x, y) + style, [&] { outtextxy(x, y, text); }));
                        const long long dx = static_cast<long long>(x) - middle_x;
                        const long long dy = static_cast<long long>(y) - middle_y;
                        const bool reaches = middle.right + dx >= 0 && middle.left + dx < canvas::width &&
                                             middle.bottom + dy >= 0 && middle.top + dy < canvas::height;
                        if (reaches)
                            ASSERT_EQ(differences(middle, dx, dy), 0) << "outtextxy" << point(x, y) << style;
                        else
                            ASSERT_EQ(canvas::change_count(), unchanged) << "outtextxy" << point(x, y) << style;
                    }
            }
}

}  // namespace
