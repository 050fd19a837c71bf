// The canvas as a backend sees it: a fake presenter keeps a window's frame
// and copies what the canvas says to copy. Whatever was drawn, the frame
// must end up equal to the canvas, and a drawing that changes no pixel
// leaves nothing to copy, so that the main loop may rest.
#include <gtest/gtest.h>

#include <functional>

#include "canvas.h"
#include "frame.h"
#include "graphics.h"
#include "headless.h"

namespace {

class Presenter : public ::testing::Test {
protected:
    frame window;

    void SetUp() override {
        initwindow(800, 600, "test", 0, 0, false, true);
        present(canvas::copy::everything);
    }

    int present(canvas::copy what) { return window.present(what); }
    void expose() { window.expose(); }

    // The number of pixels where the frame differs from the canvas.
    int differing() const {
        int n = 0;
        for (int y = 0; y < canvas::height; ++y)
            for (int x = 0; x < canvas::width; ++x)
                n += window.pixels[static_cast<std::size_t>(y) * canvas::width + x] != headless::rgb(x, y);
        return n;
    }
};

struct drawing {
    const char* name;
    std::function<void()> draw;
};

// Each changes pixels on a black window, from the first to the last column
// and row where it can.
const drawing drawings[] = {
    {"rectangle", [] { setcolor(YELLOW); rectangle(0, 0, 799, 599); }},
    {"fillellipse", [] { setcolor(WHITE); setfillstyle(SOLID_FILL, RED); fillellipse(760, 560, 60, 50); }},
    {"floodfill", [] { setfillstyle(SOLID_FILL, CYAN); floodfill(5, 5, LIGHTGREEN); }},
    {"outtextxy", [] { settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4); setcolor(GREEN); outtextxy(430, 560, "space - acceseaza"); }},
};

TEST_F(Presenter, EveryChangeIsCopiedAndADrawingThatChangesNothingLeavesNothingToCopy) {
    for (const drawing& d : drawings) {
        SetUp();
        d.draw();
        EXPECT_GT(present(canvas::copy::changes), 0) << d.name;
        EXPECT_EQ(differing(), 0) << d.name;
        d.draw();
        EXPECT_EQ(present(canvas::copy::changes), 0) << d.name << ": drawn again, nothing changes";
        setcolor(MAGENTA);
        rectangle(100, 100, 110, 110);
        rectangle(200, 100, 210, 110);
        EXPECT_GT(present(canvas::copy::changes), 0) << d.name;
        EXPECT_EQ(differing(), 0) << d.name;
    }
}

TEST_F(Presenter, AfterAnExposureTheCopyRestoresEveryPixel) {
    for (const drawing& d : drawings) {
        SetUp();
        d.draw();
        present(canvas::copy::changes);
        expose();
        present(canvas::copy::changes_and_not_black);
        EXPECT_EQ(differing(), 0) << d.name;
    }
    // Pixels in the first and last column only, on rows far apart.
    SetUp();
    setcolor(WHITE);
    rectangle(0, 10, 0, 10);
    rectangle(799, 590, 799, 590);
    present(canvas::copy::changes);
    expose();
    present(canvas::copy::changes_and_not_black);
    EXPECT_EQ(differing(), 0);
}

TEST_F(Presenter, ChangesAndExposuresInTurnKeepTheFrameEqualToTheCanvas) {
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    for (int i = 0; i < 200; ++i) {
        setcolor(i % 16);
        settextstyle(TRIPLEX_FONT, HORIZ_DIR, 3 + i % 3);
        outtextxy((i * 37) % 800, (i * 53) % 600, i % 2 ? "1.Start" : "Ai pierdut.");
        setfillstyle(SOLID_FILL, (i * 7) % 16);
        fillellipse((i * 91) % 800, (i * 13) % 600, 47, 46);
        rectangle(i % 700, i % 500, i % 700 + 90, i % 500 + 90);
        if (i % 50 == 0) floodfill(5, 5, LIGHTGREEN);
        if (i % 7 == 0) expose();
        present(i % 7 == 0 ? canvas::copy::changes_and_not_black : canvas::copy::changes);
        ASSERT_EQ(differing(), 0) << "after drawing " << i;
    }
}

}  // namespace
