// The template backend: every function of backend.h, each with its duty in
// one line. A new backend starts as a copy of this folder (backend.h says
// the rest); as it stands, the program says it has no display and ends.
// Does: build on any system with a C++17 compiler, CMake and FreeType (the
// pieces it links are portable: the pixels on the heap, no face's file);
// keep the key queue, the passes' schedule and the real-time clock.
// Does not: open a display or a window (its program ends at the start,
// status 1), draw texts (it has no face), or show a failure beyond
// standard error.
#include <chrono>
#include <cstdlib>

#include "backend.h"
#include "keys.h"
#include "passes.h"

namespace backend {

// Connect to what shows the window; say why not in one line.
std::string open_display() { return "the template backend has no display"; }

// Open the 800 x 600 window; from now on present the canvas's changes,
// queue every key, and end with status 0 when the user closes the window.
std::string open_window(const char*, int, int) { return "the template backend has no window"; }

// Stop presenting and close the window, if one is open.
void close_window() {}

// Run the passes the schedule says are due, present the canvas's changes,
// and rest until a key or the next due moment (-1: a key only), for ever.
// Here the key queue is all there is to wait on; a backend with a window
// waits on its system's events, with the same bound, and wakes for a key.
void run_passes(pass_function pass, void* state) {
    passes::schedule schedule;
    for (;;) {
        if (schedule.due())
            schedule.run(pass, state);
        else
            keys::wait_until_queued(schedule.ms_until_due());
    }
}

// Real time in milliseconds, wrapping in 32 bits.
std::int32_t clock_ms() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// The C runtime's random generator, seeded by the game with srand.
int random() { return std::rand(); }

// Show the failure's line where a user without a console sees it.
void show_failure(const char*) {}

// End the process with the status.
void end_program(int status) { std::exit(status); }

}  // namespace backend
