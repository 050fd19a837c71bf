// passes.h - when the main loop's next pass is due, for the backends that
// run the loop.
#pragma once

#include <cstdint>

#include "graphics.h"

namespace passes {

// Milliseconds from the clock reading 'now' to the next moment the pass
// named, since + k * every (1 to every), or -1 where only a key can give
// the next pass something to do. Read 'now' before the pass: a moment
// found from an earlier reading is never later than the true one.
std::int64_t ms_until_due(const next_pass& next, std::int32_t now);

}  // namespace passes
