// backend.h - what every backend provides to the portable core.
//
// A backend puts the core's canvas on a screen (or nowhere, for tests),
// feeds the key queue, and supplies the clock, the random source and the
// end of the program. Each is a folder (sdl/, web/; headless/ for the
// tests; template/ the form to start from) whose CMakeLists.txt builds the
// library zv_backend_<name> from its files, the core and the system pieces
// it needs: where the face's file is (core/face_file.h) and where the
// pixels live (core/pixel_store.h), from pieces/ or its own. A new backend
// is a copy of template/ and its name in the list of
// src/platform/CMakeLists.txt; ZORVANTA_BACKEND names the one the program
// links.
//
// Threads: the start-up, every pass, the window's events and its copies
// run on the one thread that runs main; the canvas has no lock. The key
// queue (keys::push) takes one: SDL calls its event filter, which queues
// the keys, on whichever thread pushes an event (on the systems built for,
// key events come from the thread that pumps them, but SDL does not
// promise it).
//
// The core's initwindow calls the start-up functions in this order and
// stops at the first failure: canvas::open, keys::clear, open_display,
// text::open_face, open_window. A failure prints one line "zorvanta:
// <cause>" on standard error, is shown with show_failure, and ends the
// program with end_program(1) (core/failure.h).
#pragma once

#include <cstdint>
#include <string>

#include "graphics.h"

namespace backend {

// Connects to whatever shows the window. Returns an empty string, or one
// line naming the cause.
std::string open_display();

// Opens the window: drawing area 800 x 600, the title, the outer top-left
// corner at (left, top); the first screen, drawn before the main loop,
// shows with its first copy. Returns an empty string, or one line naming
// the cause. While the window is open the backend
// - presents what canvas::copy_boxes hands it, promptly after each turn of
//   passes and nothing while nothing changed: canvas::copy::changes, or
//   changes_and_not_black after an exposure where exposed parts come back
//   black, or everything on the first showing and after other exposures;
// - puts every key typed into the window into the key queue (keys::push,
//   special_keys::push), none ever lost;
// - ends the process with status 0, at once, when the user closes it.
std::string open_window(const char* title, int left, int top);

// Stops presenting and closes the window; the process goes on. Does
// nothing when no window is open.
void close_window();

// The main loop: called once and never returns. The backend keeps one
// passes::schedule (core/passes.h) and runs schedule.run(pass, state)
// whenever schedule.due() says so, one pass at a time; between, it rests
// until a key is queued or schedule.ms_until_due() has passed, late by no
// more than the system's timer: a game at rest costs next to nothing.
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
