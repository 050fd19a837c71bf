// The main loop as the platforms run it, resting between passes, against
// the loop that never rests: the same keys at the same moments show the
// same picture at every millisecond, and end the program alike.
//
// The loop that never rests makes pass after pass, many in a millisecond:
// here, at every millisecond of the test's clock, a pass for each entry
// waiting and three more. The resting loop makes the passes its schedule
// says are due, and sleeps (the test moves its clock on) until the next key
// or the moment the schedule names. Both take each key at its millisecond.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "game_fixture.h"
#include "play.h"
#include "key_entries.h"

namespace {

struct key_press {
    std::int32_t at;  // milliseconds from the start of the run
    std::vector<int> entries;
};

// One run: its keys in order of time, the clock's reading at its start,
// the random generator's seed, and its length in milliseconds.
struct script {
    unsigned seed;
    std::int32_t clock_start;
    std::vector<key_press> keys;
    std::int32_t length;
};

// How the scripts' games went in the loop that never rests.
struct tally {
    long games = 0, timed_out = 0, lost = 0, left = 0, exits = 0;
};

// What a loop showed: the picture (as a hash) at every millisecond where
// it changed or a key came, and the moment and status of the program's end.
struct showing {
    std::map<std::int32_t, std::size_t> pictures;
    std::optional<std::pair<std::int32_t, int>> exit;

    std::size_t picture_at(std::int32_t ms) const { return std::prev(pictures.upper_bound(ms))->second; }
};


// The program's keys and the others a player may press: the entries of one
// key press, and how often, in twentieths.
struct key_kind {
    std::vector<int> entries;
    int weight;
};
const key_kind key_kinds[] = {
    {{'a'}, 4}, {{'f'}, 4}, {{' '}, 4}, {{'b'}, 1}, {{'w'}, 2}, {{'s'}, 1}, {{'x'}, 1}, {{'A'}, 1},
    {entries_of(special_keys::key::enter), 1}, {entries_of(special_keys::key::up), 1},
    {entries_of(special_keys::key::f1), 1},
};

class Scripts {
public:
    explicit Scripts(unsigned seed) : random_(seed) {}

    // Keys at moments chosen to fall on the clock's changes: most a whole
    // number of seconds, give or take a millisecond, after the last space
    // (which may have opened a game); some in the millisecond of the key
    // before; the rest at random, now and then long enough for a game to
    // run out its time. Starting clock readings near the 32-bit wrap too.
    script make(unsigned seed, int key_count) {
        script s{seed, pick_start(), {}, 0};
        std::int32_t t = 0, last_space = 0;
        for (int i = 0; i < key_count; ++i) {
            const int kind = pick(0, 19);
            if (kind < 10) {
                const std::int32_t offset = pick(-1, 1);
                std::int32_t seconds = std::max(0, (t - last_space - offset + 999) / 1000);
                if (kind == 0) seconds += pick(0, 31);
                t = std::max(t, last_space + seconds * 1000 + offset);
            } else if (kind < 13) {
                // the same millisecond as the key before
            } else if (kind < 19) {
                t += pick(1, 1500);
            } else {
                t += pick(30000, 34000);
            }
            const key_kind& key = pick_key();
            if (key.entries == std::vector<int>{' '}) last_space = t;
            s.keys.push_back({t, key.entries});
        }
        s.length = t + 33000;  // the last game, if any, runs out its time
        return s;
    }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::int32_t pick_start() {
        switch (pick(0, 2)) {
            case 0: return INT_MAX - pick(0, 60000);  // wraps within the run
            case 1: return pick(INT_MIN, INT_MAX);
            default: return 0;
        }
    }

    const key_kind& pick_key() {
        int left = pick(0, 19);
        for (const key_kind& k : key_kinds) {
            if (left < k.weight) return k;
            left -= k.weight;
        }
        return key_kinds[0];
    }

    std::mt19937 random_;
};

// The clock's reading t milliseconds into a script, wrapping in 32 bits.
std::int32_t reading(const script& s, std::int32_t t) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(s.clock_start) + static_cast<std::uint32_t>(t));
}

class RestingLoop : public GameProgram {
protected:
    // The loop that never rests; until the end of the script, or of the
    // millisecond stop_at.
    showing spin(const script& s, std::int32_t stop_at = INT_MAX) {
        begin(s);
        showing shown;
        std::size_t next_key = 0;
        for (std::int32_t t = 0; t <= std::min(s.length, stop_at); ++t) {
            headless::set_clock({reading(s, t)});
            const int typed = type_keys_at(s, t, next_key);
            const std::uint64_t changes = canvas::change_count();
            const int was_playing = g.start;
            try {
                for (int i = 0; i < typed + 3; ++i) run_pass(g);
            } catch (const headless::program_exit& e) {
                shown.exit = {t, e.status};
                ++games_.exits;
            }
            count_game(was_playing, reading(s, t));
            if (typed > 0 || canvas::change_count() != changes || t == 0) shown.pictures[t] = picture_hash();
            if (shown.exit) break;
        }
        return shown;
    }

    // The loop as the platforms run it, resting between passes.
    showing rest(const script& s, std::int32_t stop_at = INT_MAX) {
        begin(s);
        showing shown;
        std::size_t next_key = 0;
        for (std::int32_t t = 0; t <= std::min(s.length, stop_at);) {
            headless::set_clock({reading(s, t)});
            const int typed = type_keys_at(s, t, next_key);
            const std::uint64_t changes = canvas::change_count();
            std::int64_t due_in = -1;
            try {
                run_main_loop(g);
            } catch (const headless::loop_rest& r) {
                due_in = r.ms_until_due;
            } catch (const headless::program_exit& e) {
                shown.exit = {t, e.status};
            }
            if (typed > 0 || canvas::change_count() != changes || t == 0) shown.pictures[t] = picture_hash();
            if (shown.exit) break;
            EXPECT_NE(due_in, 0) << "a loop that rests with a pass due";
            std::int64_t next = next_key < s.keys.size() ? s.keys[next_key].at : std::int64_t{INT_MAX};
            if (due_in > 0) next = std::min(next, t + due_in);
            if (next == INT_MAX || due_in == 0) break;
            t = static_cast<std::int32_t>(next);
        }
        return shown;
    }

    // Compares the two loops at every millisecond where either noted a
    // picture; at the first difference, leaves both pictures.
    void expect_same(const script& s) {
        const showing spinning = spin(s), resting = rest(s);
        std::map<std::int32_t, std::size_t> moments = spinning.pictures;
        moments.insert(resting.pictures.begin(), resting.pictures.end());
        for (const auto& [ms, unused] : moments) {
            if (spinning.exit && ms > spinning.exit->first) break;
            if (spinning.picture_at(ms) == resting.picture_at(ms)) continue;
            spin(s, ms);
            const pixels expected = grab();
            rest(s, ms);
            expect_pixels(whole_screen, expected, "script " + std::to_string(s.seed) + " at " + std::to_string(ms));
            ADD_FAILURE() << "script " << s.seed << ": the resting loop shows another picture at " << ms
                          << " ms; " << what_came_before(s, ms);
            return;
        }
        EXPECT_EQ(spinning.exit, resting.exit) << "script " << s.seed << ": the program ended otherwise";
    }

    // The keys before a moment, for a report: the last few and when.
    static std::string what_came_before(const script& s, std::int32_t ms) {
        std::string keys;
        for (const key_press& k : s.keys) {
            if (k.at > ms) break;
            keys += " " + std::to_string(k.at) + ":";
            for (int e : k.entries) keys += std::to_string(e) + ",";
            if (keys.size() > 200) keys.erase(0, keys.find(' ', 1));
        }
        return "keys (ms:entries) before it:" + keys;
    }

    tally games_;

private:
    // A game opened or ended in this millisecond, and how it ended.
    void count_game(int was_playing, std::int32_t now) {
        if (was_playing == g.start) return;
        if (g.start == 1) {
            ++games_.games;
        } else if (static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(g.time_start) >= game_length_ms) {
            ++games_.timed_out;
        } else {
            ++(g.scor < 0 ? games_.lost : games_.left);
        }
    }

    void begin(const script& s) {
        restart();
        std::srand(s.seed);
    }

    static int type_keys_at(const script& s, std::int32_t t, std::size_t& next_key) {
        int typed = 0;
        for (; next_key < s.keys.size() && s.keys[next_key].at == t; ++next_key) {
            for (int entry : s.keys[next_key].entries) headless::type_keys({entry});
            typed += static_cast<int>(s.keys[next_key].entries.size());
        }
        return typed;
    }

    static std::size_t picture_hash() {
        const auto* bytes = reinterpret_cast<const char*>(canvas::pixels());
        return std::hash<std::string_view>{}(
            std::string_view(bytes, sizeof(std::uint32_t) * canvas::width * canvas::height));
    }
};

TEST_F(RestingLoop, ShowsWhatTheLoopThatNeverRestsShowsAtEveryMillisecond) {
    Scripts scripts(20261216);
    long keys = 0, ms = 0;
    const auto began = std::chrono::steady_clock::now();
    for (unsigned seed = 1; seed <= 12 && !HasFailure(); ++seed) {
        const script s = scripts.make(seed, 120);
        expect_same(s);
        keys += static_cast<long>(s.keys.size());
        ms += s.length;
    }
    const auto took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("12 scripts, %ld keys over %ld ms of play, in %.1f s: %ld games (%ld timed out, %ld lost, %ld left"
                " with b), %ld program exits\n",
                keys, ms, took, games_.games, games_.timed_out, games_.lost, games_.left, games_.exits);
    if (HasFailure()) return;
    EXPECT_GT(games_.timed_out, 0);
    EXPECT_GT(games_.lost, 0);
    EXPECT_GT(games_.left, 0);
    EXPECT_GT(games_.exits, 0);
}

}  // namespace
