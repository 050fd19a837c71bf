// The canvas and the key queue shared between the drawing thread and a
// thread that does what the window thread does.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "canvas.h"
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
    // A new window shows black.
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(canvas::width) * canvas::height, 0x000000);
    std::atomic<bool> drawing_done{false};
    std::atomic<long> presentations{0};
    auto present = [&] {
        std::lock_guard<std::mutex> guard(canvas::lock());
        const canvas::bands changed = canvas::take_changes();
        if (changed.count == 0) return;
        ++presentations;
        for (int i = 0; i < changed.count; ++i) {
            const canvas::rect& r = changed.box[i];
            for (int y = r.y0; y < r.y1; ++y)
                std::memcpy(&frame[static_cast<std::size_t>(y) * canvas::width + r.x0],
                            canvas::pixels() + y * canvas::width + r.x0, sizeof(std::uint32_t) * (r.x1 - r.x0));
        }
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
    EXPECT_TRUE(std::memcmp(frame.data(), canvas::pixels(), frame.size() * sizeof(std::uint32_t)) == 0);
}

TEST(Concurrency, KeysPushedFromAnotherThreadArriveAllInOrder) {
    initwindow(800, 600, "test", 0, 0, false, true);
    constexpr int total = 200000;
    std::thread typist([] {
        for (int i = 0; i < total; ++i) {
            const int entry = i % 256;
            keys::push(&entry, 1);
        }
    });
    int read = 0;
    bool in_order = true;
    while (read < total) {
        if (!kbhit()) continue;
        in_order = in_order && getch() == read % 256;
        ++read;
    }
    typist.join();
    EXPECT_TRUE(in_order);
    EXPECT_FALSE(kbhit());
}

}  // namespace
