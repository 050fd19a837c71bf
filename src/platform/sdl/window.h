// window.h - the SDL backend's window as its main loop (main_loop.cpp)
// uses it. The window lives on the game's thread: the loop takes its
// events, runs the passes, presents and rests, all on that one thread.
#pragma once

namespace sdl_window {

// Takes the events that wait: keys go into the key queue as SDL takes
// them, a close request ends the program with status 0, an exposure or a
// change of size copies the picture again. Returns whether there were any.
bool take_events();

// Copies what the canvas changed since the last copy (everything, the
// first time, where the window does not come up black); returns whether
// anything was copied.
bool present_changes();

// Sleeps until an event comes for the window (a key among them), or for
// at most timeout_ms milliseconds; without a timeout (-1), until an event.
void rest(int timeout_ms);

}  // namespace sdl_window
