// wayland.h - what the window needs to know of a Wayland compositor.
#pragma once

#include <SDL.h>

namespace wayland {

// What the compositor that WAYLAND_DISPLAY names offers, looked at over a
// connection of our own before SDL opens its: whether it took the
// connection, whether it answered within timeout_ms (libwayland's own
// round trips, and SDL's, wait for ever on a frozen compositor), whether it
// has a seat (where keyboards come; SDL 2.26 crashes starting on a
// compositor without one), and the largest scale of its outputs.
struct offer {
    bool connected = false;
    bool answered = false;
    bool seat = false;
    int scale = 1;
};
offer look_at_compositor(int timeout_ms);

// Whether the window's connection to its compositor has failed (the
// compositor gone): SDL then reports a quit, as for the user's close.
// False when the window is not on Wayland.
bool connection_failed(SDL_Window* window);

}  // namespace wayland
