// A million random queue entries through the headless program, with the
// clock moving by random steps. After every step of every pass the state
// must keep its invariants, and every key read during a game must change
// the score and the streak exactly as the rules say.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <random>
#include <vector>

#include "game_state.h"
#include "graphics.h"
#include "headless.h"
#include "loop.h"
#include "special_keys.h"

namespace {

constexpr char run_keys[] = {'a', 'f', 'b', 'w', 's', ' '};

class RandomPlay {
public:
    explicit RandomPlay(unsigned seed) : random_(seed) { restart(); }

    // Types a random burst of entries: a byte of any value, a two-entry
    // key, or a run of one of the program's keys.
    void type_burst() {
        std::vector<int> burst;
        switch (pick(0, 9)) {
            case 0: case 1: case 2: burst.push_back(pick(0, 255)); break;
            case 3: {
                int entries[2];
                const auto k = static_cast<special_keys::key>(pick(0, special_keys::count - 1));
                burst.assign(entries, entries + special_keys::entries(k, entries));
                break;
            }
            default: burst.assign(static_cast<std::size_t>(pick(1, 12)), run_keys[pick(0, std::size(run_keys) - 1)]);
        }
        for (int entry : burst) {
            headless::type_keys({entry});
            typed_.push_back(entry);
            ++entries_;
        }
    }

    // Moves the clock on: mostly a few milliseconds, now and then past a
    // game's end, rarely back before the game's start.
    void move_clock() {
        const int kind = pick(0, 999);
        const std::int32_t step = kind < 990 ? pick(0, 40) : kind < 998 ? pick(1000, 40000) : -pick(1, 5000);
        now_ += step;
        headless::set_clock({now_});
    }

    // One pass, step by step, checking the state between the steps.
    void pass() {
        for (int i = 0; i < 5; ++i) {
            const game_state before = g_;
            const bool key_waiting = kbhit();
            try {
                pass_steps[i](g_);
            } catch (const headless::program_exit& e) {
                check_program_exit(before, e.status);
                restart();
                return;
            }
            if (i == 2 && key_waiting && before.start == 1) check_game_key(before, take_typed());
            if (i == 3 && key_waiting && before.start == 0) take_typed();
            check_invariants();
            if (::testing::Test::HasFailure()) return;
        }
        ++passes_;
    }

    long entries() const { return entries_; }
    long passes() const { return passes_; }
    long exits() const { return exits_; }
    long games_lost() const { return lost_; }
    long answers() const { return answers_; }
    std::size_t waiting() const { return typed_.size(); }
    bool queue_agrees() const { return (kbhit() != 0) == !typed_.empty(); }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    void restart() {
        g_ = game_state{};
        start_up(g_);
        typed_.clear();
        now_ = pick(0, 1 << 30);
        headless::set_clock({now_});
    }

    int take_typed() {
        const int entry = typed_.front();
        typed_.pop_front();
        return entry;
    }

    void check_invariants() const {
        ASSERT_EQ(g_.start, g_.time_show);
        ASSERT_FALSE(g_.start == 1 && g_.meniul_butoane == 1);
        ASSERT_GE(g_.item_menu, 1);
        ASSERT_LE(g_.item_menu, 3);
        if (g_.start == 1) {
            ASSERT_GE(g_.punct, 1);
        }
    }

    void check_game_key(const game_state& before, int entry) {
        const char key = static_cast<char>(entry);
        ASSERT_EQ(g_.c, key);
        if (key == 'b') {
            ASSERT_EQ(g_.start, 0);
            ASSERT_EQ(g_.meniul_butoane, 1);
            return;
        }
        const bool statement_true =
            before.casuta == 1 ? before.numar % 2 == 0 : std::string("AEIOU").find(before.litera) != std::string::npos;
        int expected = before.scor;
        if (key == 'a' || key == 'f') {
            ++answers_;
            expected += (key == 'a') == statement_true ? before.punct : -1;
        }
        ASSERT_EQ(g_.scor_anterior, before.scor);
        ASSERT_EQ(g_.scor, expected) << "key " << entry;
        if (expected < 0) {
            ++lost_;
            ASSERT_EQ(g_.start, 0);
            return;
        }
        ASSERT_EQ(g_.punct, expected > before.scor ? before.punct + 1 : 1);
        ASSERT_EQ(g_.start, 1);
    }

    // The program ends itself only by space on "3.Exit", with status 4.
    void check_program_exit(const game_state& before, int status) {
        ++exits_;
        ASSERT_EQ(status, 4);
        ASSERT_EQ(before.start, 0);
        ASSERT_EQ(before.item_menu, 3);
        ASSERT_EQ(typed_.front(), ' ');
    }

    std::mt19937 random_;
    game_state g_{};
    std::deque<int> typed_;
    std::int32_t now_ = 0;
    long entries_ = 0, passes_ = 0, exits_ = 0, lost_ = 0, answers_ = 0;
};

TEST(RandomPlay, AMillionEntriesKeepTheStateAndTheScoreRight) {
    RandomPlay play(20261215);
    const long target = std::getenv("RANDOM_PLAY_ENTRIES") ? std::atol(std::getenv("RANDOM_PLAY_ENTRIES")) : 1000000;
    while (play.entries() < target && !::testing::Test::HasFailure()) {
        play.type_burst();
        // Read the queue down to a few entries, so that keys also wait
        // across passes and across the end of a game.
        const std::size_t left_waiting = static_cast<std::size_t>(play.entries() % 4);
        while (play.waiting() > left_waiting && !::testing::Test::HasFailure()) {
            play.move_clock();
            play.pass();
        }
        ASSERT_TRUE(play.queue_agrees());
    }
    std::printf("%ld entries, %ld passes, %ld answers, %ld games lost, %ld program exits\n", play.entries(),
                play.passes(), play.answers(), play.games_lost(), play.exits());
    EXPECT_GT(play.exits(), 0);
    EXPECT_GT(play.games_lost(), 0);
}

}  // namespace
