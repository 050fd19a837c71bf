// The headless backend: no window and no thread. The test types the keys,
// sets the clock and the random draws, reads the canvas, and gets the main
// loop back whenever it would rest.
// Does: every function of backend.h on Linux, for the tests and the
// fuzzers. Does not: show anything, keep real time (its clock is the
// test's), rest, take a close, or end the process (program_exit is thrown
// to the test instead).
#include "headless.h"

#include <cstdlib>
#include <deque>

#include "backend.h"
#include "canvas.h"
#include "keys.h"
#include "passes.h"

namespace {
std::deque<std::int32_t> clock_readings{0};
std::deque<int> rand_values;
// The window's loop, which a test resumes each time it runs the loop again.
passes::schedule schedule;
}  // namespace

namespace backend {

std::string open_display() { return {}; }

// A new window: the clock back at 0, no random draws set, a new loop.
std::string open_window(const char*, int, int) {
    clock_readings = {0};
    rand_values.clear();
    schedule = passes::schedule{};
    return {};
}

void close_window() {}

// The passes due at the test's clock; where a window's loop would rest,
// the test takes over.
void run_passes(pass_function pass, void* state) {
    while (schedule.due()) schedule.run(pass, state);
    throw headless::loop_rest{schedule.ms_until_due()};
}

std::int32_t clock_ms() {
    const std::int32_t reading = clock_readings.front();
    if (clock_readings.size() > 1) clock_readings.pop_front();
    return reading;
}

int random() {
    if (rand_values.empty()) return std::rand();
    const int value = rand_values.front();
    rand_values.pop_front();
    return value;
}

// The tests read standard error.
void show_failure(const char*) {}

void end_program(int status) { throw headless::program_exit{status}; }

}  // namespace backend

namespace headless {

void type_keys(std::initializer_list<int> entries) {
    keys::push(entries.begin(), static_cast<int>(entries.size()));
}

void type_text(const char* typed) {
    for (const char* p = typed; *p; ++p) {
        const int entry = static_cast<unsigned char>(*p);
        keys::push(&entry, 1);
    }
}

void set_clock(std::initializer_list<std::int32_t> readings) {
    if (readings.size() > 0) clock_readings.assign(readings);
}

void script_rand(std::initializer_list<int> values) { rand_values.assign(values); }

std::uint32_t rgb(int x, int y) { return canvas::rgb_at(x, y); }

}  // namespace headless
