// backend.h - what every backend provides to the portable core.
//
// A backend puts the core's canvas on a screen (or nowhere, for tests),
// feeds the key queue, and supplies the clock, the random source and the
// end of the program. The core's initwindow calls the start-up functions
// once, on the game thread, in this order, and stops at the first failure:
//
//   canvas::open()             the core: pixels black, drawing state fresh
//   keys::clear()              the core: an empty key queue
//   backend::open_display()
//   backend::open_window(...)  while text::open_face() runs on a thread of
//                              its own (in a page: after it; the core: on
//                              failure backend::close_window())
//
// A failure prints one line "zorvanta: <cause>" on standard error, is shown
// with backend::show_failure, and ends the program with
// backend::end_program(1) (core/failure.h).
//
// After the start-up the program hands its pass to backend::run_passes,
// which runs the main loop from then on, on the game's thread: a backend
// takes its window's events, presents and rests there too, or runs the
// passes from its own callbacks on that thread (a browser's).
//
// Backends: sdl/ (an SDL2 window on the game's thread; what differs
// between Linux and Windows is in sdl/desktop.h), web/ (a browser's page,
// built with emscripten) and headless/ (no window, for tests). Each is one
// library, zv_backend_<name>; a program links exactly one.
#pragma once

#include <cstdint>
#include <string>

#include "graphics.h"

namespace backend {

// Connects to whatever shows the window, before the program has a second
// thread. Returns an empty string, or one line naming the cause.
std::string open_display();

// Opens the window: drawing area 800 x 600, the title, the outer top-left
// corner at (left, top). From here on, while its main loop runs, the
// backend
// - presents: whatever the passes drew reaches the screen promptly, and
//   nothing is copied while nothing changes. It copies what
//   canvas::copy_boxes hands it: canvas::copy::changes after a pass, and on
//   the first showing where the window comes up black, as the canvas
//   starts; canvas::copy::changes_and_not_black after an exposure where
//   the exposed parts come back black; canvas::copy::everything on the
//   first showing and after an exposure elsewhere;
// - takes the keys: every key typed into the window becomes its queue
//   entries through keys::push, none ever lost;
// - ends the process with status 0, at once, when the user closes the
//   window.
// Touches nothing of the core but the canvas's pixels, which it may read:
// the face is being looked up meanwhile. The first screen, drawn before
// the main loop, shows with its first copy. Returns an empty string, or
// one line naming the cause.
std::string open_window(const char* title, int left, int top);

// Stops presenting and closes the window; the process goes on. Does
// nothing when no window is open.
void close_window();

// The main loop: called once, on the thread that ran the start-up, and
// never returns. The backend keeps one passes::schedule (core/passes.h)
// and runs schedule.run(pass, state) whenever schedule.due() says so, one
// pass at a time (passes never overlap, and none starts inside another);
// between, it rests until a key is queued or schedule.ms_until_due() has
// passed, late by no more than the system's timer (in a browser, its
// setTimeout): a game at rest costs next to nothing. On the desktop a key
// is queued as soon as its event is taken, in a browser from the key event
// itself. The clock a pass reads is clock_ms; a pass never waits (getch
// follows a kbhit that saw a key).
[[noreturn]] void run_passes(pass_function pass, void* state);

// Real time in milliseconds, 1000 to the second, wrapping in 32 bits.
std::int32_t clock_ms();

// The next value of the C runtime's random generator (never negative).
int random();

// Shows why the program cannot go on where the user sees it, when a
// program has no console to print to (Windows: a message box, which
// returns once the user has seen it). The line is on standard error
// already.
void show_failure(const char* line);

// Ends the program with the status: the window is already closed.
[[noreturn]] void end_program(int status);

}  // namespace backend
