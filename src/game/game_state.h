// game_state.h - all state of the program, one record owned by main.
//
// Between any two steps of a pass: start == time_show; (start,
// meniul_butoane) is (0, 1) on the menu screen, (1, 0) during a game and
// (0, 0) on the instructions page; item_menu is 1, 2 or 3.
#pragma once

#include <cstdint>

struct game_state {
    char c;                   // key: the last key read
    int item_menu;            // menu item: highlighted, 1 Start, 2 Instructiuni, 3 Exit
    int meniul_butoane;       // menu buttons: 1 while the menu screen is shown
    int start;                // started: 1 while a game runs and takes answers
    int stimul_x;             // stimulus x: the anchor's x, never changes
    int stimul_y;             // stimulus y: the anchor's y (upper box), never changes
    int scor;                 // score: of the running (or last) game
    int scor_anterior;        // previous score: before the last answer
    int casuta;               // box: of the stimulus, 1 upper, 2 lower
    int numar;                // number: the digit of the stimulus, 0 to 9
    char litera;              // letter: of the stimulus, 'A' to 'Y'
    int punct;                // points: what the next correct answer earns (the streak)
    int time_show;            // 1 while the game clock runs and is shown
    std::int32_t time_start;  // clock reading when the game opened
    std::int32_t time_end;    // milliseconds elapsed in the running game

    // Decimal texts, each filled right before it is drawn; room for any int.
    char scor_v[12];       // score value: the final score on the time-out screen
    char time[12];         // the elapsed whole seconds
    char stimul_text[4];   // stimulus text: digit, letter, closing zero
    char scor_str[12];     // score string: the score on the game screen
};
