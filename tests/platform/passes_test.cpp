// When a backend's loop runs the next pass: the schedule that every
// backend keeps.
#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "graphics.h"
#include "headless.h"
#include "keys.h"
#include "passes.h"

namespace {

// A pass that names a moment, and changes a pixel or not.
struct fake_pass {
    next_pass next;
    bool draws;
};

next_pass run_fake(void* state) {
    const auto& pass = *static_cast<fake_pass*>(state);
    static int colour = 0;
    if (pass.draws) {
        colour = colour % 15 + 1;
        setcolor(colour);
        rectangle(0, 0, 0, 0);
    }
    return pass.next;
}

class Passes : public ::testing::Test {
protected:
    void SetUp() override { initwindow(800, 600, "test", 0, 0, false, true); }

    // A schedule after one pass at the clock reading began.
    static passes::schedule after(fake_pass pass, std::int32_t began) {
        passes::schedule schedule;
        headless::set_clock({began});
        schedule.run(run_fake, &pass);
        return schedule;
    }
};

TEST_F(Passes, TheFirstPassIsDueAtOnce) {
    const passes::schedule schedule;
    EXPECT_TRUE(schedule.due());
    EXPECT_EQ(schedule.ms_until_due(), 0);
}

TEST_F(Passes, AfterAPassThatDrewOrWithAKeyWaitingTheNextIsDueAtOnce) {
    EXPECT_EQ(after({{false, 0, 0}, true}, 500).ms_until_due(), 0);
    EXPECT_EQ(after({{true, 0, 1000}, true}, 500).ms_until_due(), 0);
    const passes::schedule still = after({{false, 0, 0}, false}, 500);
    EXPECT_EQ(still.ms_until_due(), -1) << "nothing but a key can make a pass due";
    EXPECT_FALSE(still.due());
    headless::type_keys({'x'});
    EXPECT_TRUE(still.due());
    keys::clear();
}

// The pass after one that changed a pixel may draw over it (the clock's
// first second, after the pass that opened the game): run() runs it
// itself, before the loop can present anything; one that changed nothing
// is run alone.
TEST_F(Passes, ARunOfAPassThatChangedAPixelRunsTheNextBeforeItReturns) {
    struct counted {
        int runs = 0;
        int drawing_runs;
    };
    const auto pass = [](void* state) {
        auto& c = *static_cast<counted*>(state);
        fake_pass still{{false, 0, 0}, c.runs++ < c.drawing_runs};
        return run_fake(&still);
    };
    for (const auto& [drawing_runs, runs] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{5, 2}}) {
        counted c{0, drawing_runs};
        passes::schedule schedule;
        schedule.run(pass, &c);
        EXPECT_EQ(c.runs, runs) << drawing_runs << " of the passes drawing";
    }
}

TEST_F(Passes, TheNextPassIsDueOnTheNextWholePeriodSinceTheOrigin) {
    struct row {
        std::int32_t since, every, began, now;
        std::int64_t due_in;
    };
    const row rows[] = {
        {5000, 1000, 5000, 5000, 1000}, {5000, 1000, 5001, 5001, 999}, {5000, 1000, 5999, 5999, 1},
        {5000, 1000, 6000, 6000, 1000}, {5000, 1000, 35999, 35999, 1},  {-300, 1000, 200, 200, 500},
        {5000, 1000, 5000, 5999, 1},    {5000, 1000, 5000, 6000, 0},    {5000, 1000, 5000, 6700, 0},
        {0, 7, 20, 20, 1},
        {INT_MAX - 100, 1000, INT_MIN + 100, INT_MIN + 100, 799},  // the clock wrapped since the origin
        {INT_MAX - 10, 1000, INT_MAX - 10, INT_MIN + 100, 889},    // and between the pass and now
        // The origin read during the pass, after the reading it began at
        // (a game opened by the pass): a whole period after the origin.
        {5001, 1000, 5000, 5000, 1001}, {5300, 1000, 5000, 5000, 1300}, {INT_MIN + 1, 1000, INT_MAX, INT_MAX, 1002},
    };
    for (const row& r : rows) {
        const passes::schedule schedule = after({{true, r.since, r.every}, false}, r.began);
        headless::set_clock({r.now});
        EXPECT_EQ(schedule.ms_until_due(), r.due_in) << r.since << " " << r.began << " " << r.now;
        EXPECT_EQ(schedule.due(), r.due_in == 0);
    }
}

}  // namespace
