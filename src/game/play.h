// play.h - one timed game.
#pragma once

#include "game_state.h"

void open_game(game_state& g);
