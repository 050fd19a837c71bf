// loop.h - start-up and the passes of the main loop.
#pragma once

#include "game_state.h"

// Opens the window, draws the first screen, gives the state its start
// values and seeds the random generator.
void start_up(game_state& g);

// One pass: time-out check, clock, a key during a game, a key with no game
// running, the menu cursor.
void run_pass(game_state& g);
