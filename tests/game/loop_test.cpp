// The main loop as the platform runs it: passes while keys wait or the
// last pass drew, then a rest until a key or the game clock's next second,
// which never skips a moment at which the screen would change.
#include <string>

#include "game_fixture.h"
#include "play.h"

namespace {

class MainLoop : public GameProgram {
protected:
    // Runs the loop until it would rest; returns the milliseconds it would
    // rest for (-1: until a key).
    std::int64_t run_until_rest() {
        try {
            run_main_loop(g);
        } catch (const headless::loop_rest& rest) {
            return rest.ms_until_due;
        }
    }
};

TEST_F(MainLoop, OnTheMenuAndThePageOnlyAKeyEndsTheRest) {
    EXPECT_EQ(run_until_rest(), -1);
    EXPECT_TRUE(square_is(310, 190, rgb_cyan)) << "the first pass drew the cursor";
    headless::type_text("s");
    EXPECT_EQ(run_until_rest(), -1);
    EXPECT_TRUE(square_is(240, 290, rgb_cyan));
    headless::type_text(" ");
    EXPECT_EQ(run_until_rest(), -1);
    expect_screen(0, 0);
}

TEST_F(MainLoop, EveryWaitingKeyIsTakenBeforeTheRest) {
    headless::type_text("ssw");
    run_until_rest();
    EXPECT_EQ(g.item_menu, 2);
    EXPECT_FALSE(kbhit());
}

// The pass after the opening draws the clock's 0 before the loop rests:
// the screen is never without it.
TEST_F(MainLoop, AGameShowsItsClockThenRestsUntilTheNextSecond) {
    headless::set_clock({7000});
    headless::type_text(" ");
    EXPECT_EQ(run_until_rest(), 1000);
    expect_screen(1, 0);
    const area clock{40, 170, 220, 210};
    const pixels shown = grab(clock);
    const pixels expected = reference(clock, [] {
        setcolor(WHITE);
        outtextxy(100, 200, "Timp: ");
        outtextxy(200, 200, "0");
    });
    EXPECT_EQ(shown, expected) << "no clock's 0 on the board";
    headless::set_clock({7000 + game_length_ms});
    EXPECT_EQ(run_until_rest(), -1) << "the time-out ends the clock";
    expect_screen(0, 1);
}

TEST_F(MainLoop, ExitEndsTheLoopWithStatusFour) {
    headless::type_text("ss ");
    try {
        run_main_loop(g);
        ADD_FAILURE() << "the loop came back";
    } catch (const headless::program_exit& e) {
        EXPECT_EQ(e.status, 4);
    } catch (const headless::loop_rest&) {
        ADD_FAILURE() << "the loop rested instead of ending the program";
    }
}

// From any reading in a game, the moment the loop rests until: a pass just
// before it (as the loop that never rests makes) shows what the pass at the
// reading showed, the pass due at it the next second or the time-out screen.
TEST_F(MainLoop, TheRestEndsExactlyWhenTheClockChangesTheScreen) {
    constexpr std::int32_t opened = -2000;  // the clock wraps through zero meanwhile
    for (std::int32_t elapsed : {0, 1, 998, 999, 1000, 1001, 15500, 29999, 30000, 30001, 30998, 30999}) {
        restart();
        headless::set_clock({opened});
        headless::type_text(" ");
        run_until_rest();
        const std::int32_t now = opened + elapsed;
        headless::set_clock({now});
        const std::int32_t due = now + static_cast<std::int32_t>(run_until_rest());
        const std::string shown = g.time;
        SCOPED_TRACE("elapsed " + std::to_string(elapsed) + ", due at " + std::to_string(due - opened));
        if (due - 1 != now) {
            headless::set_clock({due - 1});
            pass();
            EXPECT_EQ(g.time, shown);
            expect_screen(1, 0);
        }
        headless::set_clock({due});
        run_until_rest();
        if (due - opened == game_length_ms) {
            expect_screen(0, 1);
        } else {
            expect_screen(1, 0);
            EXPECT_EQ(std::string(g.time), std::to_string((due - opened) / 1000));
        }
    }
}

}  // namespace
