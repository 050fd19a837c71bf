// game_state.h - all state of the program, one record owned by main.
//
// Between any two steps of a pass: start == time_show; (start,
// meniul_butoane) is (0, 1) on the menu screen, (1, 0) during a game and
// (0, 0) on the instructions page; item_menu is 1, 2 or 3.
#pragma once

#include <cstdint>

struct game_state {
    char c;              // the last key read
    int item_menu;       // highlighted item: 1 Start, 2 Instructiuni, 3 Exit
    int meniul_butoane;  // 1 while the menu screen is shown
    int start;           // 1 while a game runs and takes answers
    int stimul_x;        // the stimulus anchor, never changes
    int stimul_y;
    int scor;            // the score of the running (or last) game
    int scor_anterior;   // the score before the last answer
    int casuta;          // the box of the stimulus: 1 upper, 2 lower
    int numar;           // the digit of the stimulus
    char litera;         // the letter of the stimulus
    int punct;           // points the next correct answer earns (the streak)
    int time_show;       // 1 while the game clock runs
    std::int32_t time_start;  // clock reading when the game opened
    std::int32_t time_end;    // milliseconds elapsed in the running game

    // Decimal texts, each filled right before it is drawn; room for any int.
    char scor_v[12];
    char time[12];
    char stimul_text[4];
    char scor_str[12];
};
