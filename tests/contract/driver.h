// driver.h - what the backend contract test needs of a backend beyond
// backend.h: one driver for each backend that can run here
// (driver_<backend>.cpp), as a test platform of SDL's kind would give.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics.h"

namespace driver {

// Runs a case of the test: returns its exit status, also where the case
// ends the program through the backend (a backend that hands that back).
int run_case(int (*test_case)());

// Makes the next start fail as one without a display does; empty, or why
// the backend cannot be made to.
std::string make_start_fail();

// Why the backend opens no window here; empty where it does.
std::string no_window();

// Why the backend's clock and rests are not real time (the test's clock);
// empty where they are.
std::string not_real_time();

// Types text as the backend's system hands it typed characters; from any
// thread.
void type(const char* text);

// The picture the backend presented last (800 x 600, 0x00RRGGBB), into
// out; false where it presents none.
bool shown(std::vector<std::uint32_t>& out);

// Sets the clock's next reading, where the backend's clock can be set;
// false where it cannot.
bool set_clock(std::int32_t reading);

// Runs the main loop with the pass, as the program does.
void run(pass_function pass, void* state);

}  // namespace driver
