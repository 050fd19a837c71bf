// headless.h - the drawing layer without a window, for tests.
//
// Link zv_backend_headless instead of zv_backend_sdl: the same canvas, text
// and key queue, no window and no thread. The test types the keys, sets the
// clock, supplies the random draws, and reads the pixels back; the
// program's own exit, and a failed start-up, are thrown as
// headless::program_exit instead of ending the process, and the main loop
// hands control back as headless::loop_rest where it would rest.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "graphics.h"

namespace headless {

struct program_exit {
    int status;
};

// run_passes runs the passes that are due at the test's clock, as a
// window's loop does, never sleeping; where a window's loop would rest, it
// throws this, with the milliseconds until the next pass is due (-1: until
// a key). Running the loop again resumes it, until the next window.
struct loop_rest {
    std::int64_t ms_until_due;
};

// Queues entries as a window would queue typed keys.
void type_keys(std::initializer_list<int> entries);
void type_text(const char* keys);

// The next readings of runtime::clock(), one per call; the last one stays.
void set_clock(std::initializer_list<std::int32_t> readings);

// The next values of runtime::rand(); once they are used up it is the C
// runtime's rand again.
void script_rand(std::initializer_list<int> values);

// One pixel of the canvas as 0x00RRGGBB.
std::uint32_t rgb(int x, int y);

}  // namespace headless
