// The key queue shared between the game's thread and the threads SDL may
// call its event filter on.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "graphics.h"
#include "keys.h"

namespace {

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
