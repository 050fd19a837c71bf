// When the main loop's passes are due, for every backend's loop.
#include "passes.h"

#include "backend.h"
#include "canvas.h"
#include "keys.h"

namespace passes {

namespace {

// Milliseconds from one clock reading to a later one: wrapping 32-bit
// arithmetic, as every clock difference is taken.
std::uint32_t ms_between(std::int32_t earlier, std::int32_t later) {
    return static_cast<std::uint32_t>(later) - static_cast<std::uint32_t>(earlier);
}

}  // namespace

bool schedule::due() const { return ms_until_due() == 0; }

std::int64_t schedule::ms_until_due() const {
    if (at_once_ || keys::waiting()) return 0;
    if (!on_clock_) return -1;
    const std::uint32_t passed = ms_between(began_, backend::clock_ms());
    return passed >= wait_ ? 0 : wait_ - passed;
}

void schedule::run(pass_function pass, void* state) {
    run_one(pass, state);
    if (at_once_) run_one(pass, state);
}

// The moment is found from a reading taken before the pass: never later
// than the one the pass itself read.
void schedule::run_one(pass_function pass, void* state) {
    const std::uint64_t changes_before = canvas::change_count();
    const std::int32_t began = backend::clock_ms();
    const next_pass next = pass(state);
    at_once_ = canvas::change_count() != changes_before;
    on_clock_ = next.on_clock && next.every > 0;
    if (!on_clock_) return;
    const auto every = static_cast<std::uint32_t>(next.every);
    began_ = began;
    // The first moment after the reading: since plus a whole number of
    // 'every', at least one, also where since is after the reading.
    const auto passed = static_cast<std::int32_t>(ms_between(next.since, began));
    wait_ = passed < 0 ? static_cast<std::uint32_t>(-static_cast<std::int64_t>(passed)) + every
                       : every - static_cast<std::uint32_t>(passed) % every;
}

}  // namespace passes

void run_passes(pass_function pass, void* state) { backend::run_passes(pass, state); }
