// The SDL backend's main loop and clock. On the game's thread, each turn
// runs the passes that are due, copies what they drew, takes the window's
// events, and rests when there is nothing to do until an event comes or
// the next pass is due.
#include <chrono>

#include "backend.h"
#include "passes.h"
#include "window.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Passes follow one another for at most this long before the window's
// events are taken and the picture copied: a stream of keys is shown as
// it goes, and a close request is seen at once.
constexpr auto turn_length = milliseconds(5);

}  // namespace

namespace backend {

// Whole milliseconds of the monotonic clock, wrapped to 32 bits: a rest of
// the milliseconds left from a reading never ends before the due reading.
std::int32_t clock_ms() {
    const auto ms = std::chrono::floor<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

// The first turn's passes and copy come before the window's first events,
// so the first screen shows in one copy. A turn rests only when it ran no
// pass, copied nothing and then found no event: a copy waits for the
// display server's reply, and the events that come meanwhile wait in
// SDL's queue, not at the connection.
void run_passes(pass_function pass, void* state) {
    passes::schedule schedule;
    for (;;) {
        const steady_clock::time_point turn_end = steady_clock::now() + turn_length;
        bool ran = false;
        while (schedule.due()) {
            schedule.run(pass, state);
            ran = true;
            if (steady_clock::now() >= turn_end) break;
        }
        const bool copied = sdl_window::present_changes();
        const bool had_events = sdl_window::take_events();
        if (!ran && !copied && !had_events) sdl_window::rest(static_cast<int>(schedule.ms_until_due()));
    }
}

}  // namespace backend
