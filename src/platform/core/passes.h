// passes.h - when the main loop's passes are due: the one rule that every
// backend's loop follows, whatever way it waits.
//
// The game's own loop never rests: pass follows pass, and the screen is
// always what the last of them left. A backend makes only the passes that
// can change that screen, and rests between them:
// - at once while a key waits;
// - at once after a pass that changed a pixel, since the next one may draw
//   over it (the clock's first second, drawn by the pass after the one that
//   opened the game): run() runs that next pass itself, so that no copy to
//   the screen comes between the two, however slow the first;
// - once the clock reaches the moment the last pass named (next_pass).
// A pass that changes no pixel and takes no key leaves the game where the
// next one would, until that moment: resting then skips nothing.
#pragma once

#include <cstdint>

#include "graphics.h"

namespace passes {

class schedule {
public:
    // Whether a pass is due now (the first one is).
    bool due() const;

    // Milliseconds from now until a pass is due: 0 when one is, -1 while
    // only a key can make one due.
    std::int64_t ms_until_due() const;

    // Runs a pass, and the next at once where it changed a pixel; notes
    // what they leave due.
    void run(pass_function pass, void* state);

private:
    void run_one(pass_function pass, void* state);

    bool at_once_ = true;
    bool on_clock_ = false;
    std::int32_t began_ = 0;   // the clock reading the last pass began at
    std::uint32_t wait_ = 0;   // milliseconds from then to the moment it named
};

}  // namespace passes
