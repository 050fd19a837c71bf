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
// A key read while no game runs, on the menu screen or the instructions page.
void menu_key(game_state& g);
