// What a backend's loop needs: when the next pass is due.
#include <gtest/gtest.h>

#include <climits>

#include "graphics.h"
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

}  // namespace
