// screens.h - the menu screen and the instructions page.
#pragma once

#include "game_state.h"

// Paints the whole window black by a flood fill from the seed point.
void clear_screen(int x, int y);
void draw_legend(int left, int right);
void draw_start_screen();
void draw_menu();
void draw_cursor(const game_state& g, int colour);
void draw_instructions();
// What space asks for on the menu screen or the instructions page, beyond
// the black window it leaves.
enum class menu_choice { nothing, open_game, show_instructions, exit_program };

// A key read while no game runs, on the menu screen or the instructions
// page; the caller then carries out the choice.
menu_choice menu_key(game_state& g);
