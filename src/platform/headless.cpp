/*
 * Stands in for the window in tests: the clock and the random draws come from two queues that a
 * test fills, typed entries go straight into the key queue, and pixels are read from the canvas.
 * initwindow empties the keys and the random draws and puts the clock back to 0, so a test sets
 * them after it.
 */
#include "headless.h"

#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <string>

#include "canvas.h"
#include "graphics.h"
#include "keys.h"
#include "text.h"

namespace {
std::deque<std::int32_t> clock_readings{0};
std::deque<int> rand_values;
}

int initwindow(int, int, const char*, int, int, bool, bool) {
    const std::string error = text::open_face();
    if (!error.empty()) throw std::runtime_error(error);
    canvas::reset();
    keys::clear();
    clock_readings = {0};
    rand_values.clear();
    return 0;
}

namespace runtime {
std::int32_t clock() {
    const std::int32_t reading = clock_readings.front();
    // The last reading stays, so that front() has one: after 0 and 50 are set, calls give 0, 50,
    // 50.
    if (clock_readings.size() > 1) clock_readings.pop_front();
    return reading;
}

int rand() {
    if (rand_values.empty()) return std::rand();
    const int value = rand_values.front();
    rand_values.pop_front();
    return value;
}

void exit(int status) { throw headless::program_exit{status}; }
}  // namespace runtime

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
    // An empty list changes nothing, since clock() needs a reading.
    if (readings.size() > 0) clock_readings.assign(readings);
}

void script_rand(std::initializer_list<int> values) { rand_values.assign(values); }

std::uint32_t rgb(int x, int y) { return canvas::rgb_at(x, y); }

}  // namespace headless
