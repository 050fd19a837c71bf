// x11.h - what the window does differently when it is on X11.
#pragma once

#include <SDL.h>

#include "scaled.h"

namespace x11 {

// Gives the window a black background, so that it comes up black, as the
// canvas starts, and its exposed parts come back black. Returns false, and
// does nothing, when the window is not on X11.
bool use_black_background(SDL_Window* window);

// The size the canvas is shown at by the scale the desktop states through
// the Xft.dpi resource, on the display the window is on (display_size.h:
// 96 dots an inch are 800 x 600, 144 are 1200 x 900); 800 x 600 without
// the resource or off X11.
scaled::size stated_size(SDL_Window* window);

// Sleeps until the display connection has something to read, or for at
// most timeout_ms milliseconds (-1: no limit). SDL's own wait sends itself
// a wake-up through a second connection for every event it queues
// meanwhile, and the reply to one sent just before the window closes can
// come after the window is gone, as an error. Returns false, and does
// nothing, when the window is not on X11. Only after a look at SDL's
// events found none: Xlib may hold events already read.
bool wait_for_event(SDL_Window* window, int timeout_ms);

// From here on, an X error or a lost connection (the server gone, the
// connection killed, the window destroyed from outside) ends the program
// at once with one line on standard error and status 1, instead of Xlib's
// report and exit, which would run the exit handlers from inside Xlib.
// After SDL's video has opened on X11.
void end_when_display_lost();

}  // namespace x11
