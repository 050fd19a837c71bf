// The main loop, as every backend runs it.
#include "passes.h"

#include "backend.h"

namespace passes {

std::int64_t ms_until_due(const next_pass& next, std::int32_t now) {
    if (!next.on_clock || next.every <= 0) return -1;
    // Wrapping 32-bit differences, as every clock difference is taken.
    const std::uint32_t elapsed = static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(next.since);
    const std::uint32_t every = static_cast<std::uint32_t>(next.every);
    return every - elapsed % every;
}

}  // namespace passes

void run_passes(pass_function pass, void* state) { backend::run_passes(pass, state); }
