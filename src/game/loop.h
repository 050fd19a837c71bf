// loop.h - start-up and the passes of the main loop.
#pragma once

#include "game_state.h"
#include "graphics.h"

// Opens the window, draws the first screen, gives the state its start
// values and seeds the random generator.
void start_up(game_state& g);

// The five steps of a pass, in their order: the time-out check, the clock,
// a key during a game, a key with no game running, the menu cursor.
extern void (*const pass_steps[5])(game_state&);

// One pass: the five steps.
void run_pass(game_state& g);

// What besides a key may give the next pass something to do: a running
// game's clock, on each whole second from its opening; else nothing.
next_pass after_pass(const game_state& g);

// Hands the passes to the platform, which runs them for ever.
[[noreturn]] void run_main_loop(game_state& g);
