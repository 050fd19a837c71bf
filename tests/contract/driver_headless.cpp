// The headless backend's driver: keys typed into the queue, a clock the
// driver keeps (it moves on by what the loop would rest), nothing shown.
#include <cstdio>
#include <cstdlib>

#include "driver.h"
#include "headless.h"
#include "keys.h"

namespace driver {
namespace {
std::int32_t now = 0;
}  // namespace

int run_case(int (*test_case)()) {
    try {
        return test_case();
    } catch (const headless::program_exit& exit) {
        return exit.status;
    }
}

std::string make_start_fail() { return "the headless backend always starts"; }
std::string no_window() { return {}; }
std::string not_real_time() { return "the headless backend's clock is the test's, and its loop never sleeps"; }
// As a window gives typed text: one entry a character.
void type(const char* text) {
    int entries[64];
    keys::push(entries, keys::entries_for_text(text, entries));
}
bool shown(std::vector<std::uint32_t>&) { return false; }

bool set_clock(std::int32_t reading) {
    now = reading;
    headless::set_clock({now});
    return true;
}

// Where a window's loop would rest, the clock moves on to the moment the
// next pass is due (a millisecond where only a key could make one due):
// for at most ten seconds of it from one pass to the next.
namespace {
pass_function the_pass;
std::int32_t last_pass_at;

next_pass noted_pass(void* state) {
    last_pass_at = now;
    return the_pass(state);
}
}  // namespace

void run(pass_function pass, void* state) {
    the_pass = pass;
    last_pass_at = now;
    for (;;) {
        try {
            run_passes(noted_pass, state);
        } catch (const headless::loop_rest& rest) {
            const std::uint32_t step = rest.ms_until_due > 0 ? static_cast<std::uint32_t>(rest.ms_until_due) : 1;
            set_clock(static_cast<std::int32_t>(static_cast<std::uint32_t>(now) + step));
            if (static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(last_pass_at) > 10000) {
                std::fprintf(stderr, "the loop rested 10 s of its clock with no pass\n");
                std::exit(2);
            }
        }
    }
}

}  // namespace driver
