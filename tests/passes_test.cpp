// What a backend's loop needs: when the next pass is due, and a rest that
// a key ends at once and a deadline ends no sooner than due.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <thread>

#include "graphics.h"
#include "keys.h"
#include "passes.h"

namespace {

TEST(Passes, TheNextPassIsDueOnTheNextWholePeriodSinceTheOrigin) {
    struct row {
        std::int32_t since, every, now;
        std::int64_t due_in;
    };
    const row rows[] = {
        {5000, 1000, 5000, 1000},   {5000, 1000, 5001, 999},   {5000, 1000, 5999, 1},
        {5000, 1000, 6000, 1000},   {5000, 1000, 35999, 1},    {-300, 1000, 200, 500},
        {INT_MAX - 100, 1000, INT_MIN + 100, 799},  // the clock wrapped between the two
        {0, 7, 20, 1},
    };
    for (const row& r : rows)
        EXPECT_EQ(passes::ms_until_due({true, r.since, r.every}, r.now), r.due_in) << r.since << " " << r.now;
    EXPECT_EQ(passes::ms_until_due({false, 5000, 1000}, 5500), -1);
}

TEST(Passes, ARestEndsAtOnceForAKeyAndNotBeforeItsDeadlineWithout) {
    initwindow(800, 600, "test", 0, 0, false, true);
    using std::chrono::steady_clock;
    const steady_clock::time_point deadline = steady_clock::now() + std::chrono::milliseconds(30);
    keys::wait_for_entry_until(deadline);
    EXPECT_GE(steady_clock::now(), deadline);
    EXPECT_FALSE(kbhit());

    std::thread typist([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const int entry = 'a';
        keys::push(&entry, 1);
    });
    keys::wait_for_entry_until(steady_clock::now() + std::chrono::hours(1));
    EXPECT_TRUE(kbhit());
    keys::wait_for_entry();  // a key is waiting: no wait at all
    EXPECT_EQ(getch(), 'a');
    typist.join();
}

}  // namespace
