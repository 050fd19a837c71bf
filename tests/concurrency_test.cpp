// The canvas and the key queue shared between the drawing thread and
// other threads: a presenter, and typists.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "canvas.h"
#include "frame.h"
#include "graphics.h"
#include "keys.h"

namespace {

// A backend may present from a thread of its own while the passes draw.
TEST(Concurrency, PresentingTheChangedRectanglesKeepsAFrameEqualToTheCanvas) {
    initwindow(800, 600, "test", 0, 0, false, true);
    frame window;
    std::atomic<bool> drawing_done{false};
    std::atomic<long> presentations{0};
    auto present = [&] {
        if (window.present(canvas::copy::changes) > 0) ++presentations;
    };
    std::thread presenter([&] {
        while (!drawing_done) {
            present();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    for (int i = 0; i < 3000; ++i) {
        setcolor(i % 16);
        rectangle(i % 700, i % 500, i % 700 + 90, i % 500 + 90);
        outtextxy(400, 100 + i % 400, i % 2 ? "1.Start" : "Ai pierdut.");
        setfillstyle(SOLID_FILL, (i * 7) % 16);
        fillellipse(345, 245 + i % 150, 47, 46);
        if (i % 500 == 0) floodfill(5, 5, LIGHTGREEN);
    }
    drawing_done = true;
    presenter.join();
    present();
    EXPECT_GT(presentations.load(), 1);
    EXPECT_TRUE(window.equals_canvas());
}

// Two typists at once (SDL's event filter runs on whichever thread pushes
// an event): every entry arrives, each typist's in its order.
TEST(Concurrency, KeysPushedFromOtherThreadsArriveAllInOrder) {
    initwindow(800, 600, "test", 0, 0, false, true);
    constexpr int per_typist = 100000;
    std::atomic<int> typing{2};
    auto type = [&typing](int first) {
        for (int i = 0; i < per_typist; ++i) {
            const int entry = first + i % 128;
            keys::push(&entry, 1);
        }
        --typing;
    };
    std::thread low(type, 0), high(type, 128);
    int read[2] = {0, 0};
    bool in_order = true;
    // Until both have typed everything and the queue is empty: a lost
    // entry shows in the counts below rather than as a wait without end.
    while (typing > 0 || kbhit()) {
        if (!kbhit()) continue;
        const int entry = getch();
        const int typist = entry / 128;
        in_order = in_order && entry % 128 == read[typist] % 128;
        ++read[typist];
    }
    low.join();
    high.join();
    EXPECT_TRUE(in_order);
    EXPECT_EQ(read[0], per_typist);
    EXPECT_EQ(read[1], per_typist);
    EXPECT_FALSE(kbhit());
}

}  // namespace
