// play.h - one timed game: the board and its trials, judging and scoring,
// the clock, and the three ways a game ends.
#pragma once

#include <cstdint>

#include "game_state.h"

// A game's clock shows whole seconds, and a game lasts 31 of them: the
// screen can change with the time only on a whole second from the opening.
constexpr std::int32_t second_ms = 1000;
constexpr std::int32_t game_length_ms = 31 * second_ms;

// Takes the game's time zero, draws the board and the first stimulus "1A".
void open_game(game_state& g);
// Draws the next stimulus at random into one of the two boxes.
void new_trial(game_state& g);

// Judges the key in c against the statement of the stimulus' box and
// updates the score and the streak.
void judge_answer(game_state& g);
void show_score(game_state& g);
// The score fell below zero: "Ai pierdut." above the menu.
void end_game_lost(game_state& g);

// True while a game runs and its whole length has passed since it opened.
bool time_is_up(game_state& g);
// The time-out screen: the final score above the menu.
void end_game_time(game_state& g);
void show_clock(game_state& g);
// b during a game: the bare menu.
void leave_game(game_state& g);
