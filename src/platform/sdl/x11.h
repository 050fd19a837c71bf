// x11.h - what the window does differently when it is on X11.
#pragma once

#include <SDL.h>

#include <memory>

#include "waker.h"

namespace x11 {

// Gives the window a black background, so that it comes up black, as the
// canvas starts, and its exposed parts come back black. Returns false, and
// does nothing, when the window is not on X11.
bool use_black_background(SDL_Window* window);

// The quicker waker on X11: the window thread polls the display connection
// together with an eventfd. Null when the window is not on X11, or no
// eventfd can be made.
std::unique_ptr<waker> make_waker(SDL_Window* window);

// From here on, an X error or a lost connection (the server gone, the
// connection killed, the window destroyed from outside) ends the program
// at once with one line on standard error and status 1, instead of Xlib's
// report and exit, which would run the exit handlers under a live window
// thread. After SDL's video has opened on X11.
void end_when_display_lost();

}  // namespace x11
