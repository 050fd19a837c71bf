// The canvas and the key queue shared between the drawing thread and a
// thread that does what the window thread does.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "canvas.h"
#include "frame.h"
#include "graphics.h"
#include "keys.h"

namespace {

std::mutex wake_mutex;
std::condition_variable wake;
bool woken = false;

void wake_presenter() {
    {
        std::lock_guard<std::mutex> guard(wake_mutex);
        woken = true;
    }
    wake.notify_one();
}

TEST(Concurrency, PresentingTheChangedRectanglesKeepsAFrameEqualToTheCanvas) {
    initwindow(800, 600, "test", 0, 0, false, true);
    frame window;
    std::atomic<bool> drawing_done{false};
    std::atomic<long> presentations{0};
    auto present = [&] {
        if (window.present(canvas::copy::changes) > 0) ++presentations;
    };
    canvas::set_change_listener(wake_presenter);
    std::thread presenter([&] {
        while (!drawing_done) {
            std::unique_lock<std::mutex> guard(wake_mutex);
            wake.wait_for(guard, std::chrono::milliseconds(5), [] { return woken; });
            woken = false;
            guard.unlock();
            present();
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
    canvas::set_change_listener(nullptr);
    present();
    EXPECT_GT(presentations.load(), 1);
    EXPECT_TRUE(window.equals_canvas());
}

// Two typists at once, as the window thread and SDL's event filter may
// push: every entry arrives, each typist's in its order.
TEST(Concurrency, KeysPushedFromOtherThreadsArriveAllInOrder) {
    initwindow(800, 600, "test", 0, 0, false, true);
    constexpr int per_typist = 100000;
    auto type = [](int first) {
        for (int i = 0; i < per_typist; ++i) {
            const int entry = first + i % 128;
            keys::push(&entry, 1);
        }
    };
    std::thread low(type, 0), high(type, 128);
    int read[2] = {0, 0};
    bool in_order = true;
    while (read[0] + read[1] < 2 * per_typist) {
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
