// The SDL backend's main loop and clock: the passes run on the game's
// thread, which rests between them until a key is queued or the time the
// last pass named comes.
#include <chrono>

#include "backend.h"
#include "keys.h"
#include "passes.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The clock reading of a moment: its whole milliseconds, wrapped to 32 bits.
std::int32_t reading_at(steady_clock::time_point moment) {
    const auto ms = std::chrono::floor<milliseconds>(moment.time_since_epoch()).count();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

}  // namespace

namespace backend {

std::int32_t clock_ms() { return reading_at(steady_clock::now()); }

// The moment due is a whole millisecond of the same clock the passes read,
// so the pass after the rest reads that millisecond or a later one.
void run_passes(pass_function pass, void* state) {
    for (;;) {
        const steady_clock::time_point began = steady_clock::now();
        const next_pass next = pass(state);
        const std::int64_t due_in = passes::ms_until_due(next, reading_at(began));
        if (due_in < 0)
            keys::wait_for_entry();
        else
            keys::wait_for_entry_until(std::chrono::floor<milliseconds>(began) + milliseconds(due_in));
    }
}

}  // namespace backend
