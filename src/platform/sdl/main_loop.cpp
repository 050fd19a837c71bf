// The SDL backend's main loop and clock. On the game's thread, each turn
// runs the passes that are due, copies what they drew, takes the window's
// events, and rests when there is nothing to do until an event comes or
// the moment the last pass named.
#include <chrono>
#include <optional>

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

// The clock reading of a moment: its whole milliseconds, wrapped to 32 bits.
std::int32_t reading_at(steady_clock::time_point moment) {
    const auto ms = std::chrono::floor<milliseconds>(moment.time_since_epoch()).count();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

// The moment the next pass is due: a whole millisecond of the clock the
// passes read, so the pass then reads that millisecond or a later one.
std::optional<steady_clock::time_point> due_after(const next_pass& next, steady_clock::time_point began) {
    const std::int64_t due_in = passes::ms_until_due(next, reading_at(began));
    if (due_in < 0) return std::nullopt;
    return std::chrono::floor<milliseconds>(began) + milliseconds(due_in);
}

// Whole milliseconds from now to the moment, rounded up; -1 without one.
int rest_length(const std::optional<steady_clock::time_point>& due) {
    if (!due) return -1;
    const auto left = std::chrono::ceil<milliseconds>(*due - steady_clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

namespace backend {

std::int32_t clock_ms() { return reading_at(steady_clock::now()); }

// The first turn's pass and copy come before the window's first events,
// so the first screen shows in one copy. A turn rests only when it ran no
// pass, copied nothing and then found no event: a copy waits for the
// display server's reply, and the events that come meanwhile wait in
// SDL's queue, not at the connection.
void run_passes(pass_function pass, void* state) {
    std::optional<steady_clock::time_point> due = steady_clock::now();  // the first pass at once
    for (;;) {
        const steady_clock::time_point turn_end = steady_clock::now() + turn_length;
        bool ran = false;
        while (kbhit() || (due && steady_clock::now() >= *due)) {
            const steady_clock::time_point began = steady_clock::now();
            due = due_after(pass(state), began);
            ran = true;
            if (steady_clock::now() >= turn_end) break;
        }
        const bool copied = sdl_window::present_changes();
        const bool had_events = sdl_window::take_events();
        if (!ran && !copied && !had_events) sdl_window::rest(rest_length(due));
    }
}

}  // namespace backend
