// One timed game.
#include "play.h"

// The game board comes with the play subsystem; until then space on
// "1.Start" leaves the window black, as menu_key painted it.
void open_game(game_state&) {}
