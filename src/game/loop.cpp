/*
 * Runs the game in passes that never wait for a key: each hands the one game_state to a fixed list
 * of steps, whose flag tests decide which of them act. The platform then learns whether a running
 * clock calls for another pass. start_up must come first, as it opens the window.
 */
#include "loop.h"

#include <cstdlib>
#include <ctime>

#include "graphics.h"
#include "play.h"
#include "screens.h"

void start_up(game_state& g) {
    initwindow(800, 600, "Windows BGI", 0, 0, false, true);
    draw_start_screen();
    g.item_menu = 1;
    g.meniul_butoane = 1;
    g.start = 0;
    g.stimul_x = 350;
    g.stimul_y = 250;
    g.scor = 1;
    g.scor_anterior = 1;
    g.casuta = 1;
    g.numar = 1;
    g.punct = 0;
    g.time_show = 0;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

namespace {

// Precedes the clock step: ending the game zeroes time_show, so no clock is drawn over the
// time-out screen.
void check_time_out(game_state& g) {
    if (time_is_up(g)) end_game_time(g);
}

void update_clock(game_state& g) {
    if (g.time_show == 1) show_clock(g);
}

// Reading a key never waits: getch only follows a kbhit that saw one.
void take_game_key(game_state& g) {
    if (kbhit() && g.start == 1) {
        g.c = static_cast<char>(getch());
        if (g.c == 'b') {
            leave_game(g);
        } else {
            // Must precede new_trial, which overwrites the box, digit and letter being judged.
            judge_answer(g);
            new_trial(g);
            show_score(g);
            // Zero still plays on: from the opening score 1, two wrong answers give 0, then -1.
            if (g.scor < 0) end_game_lost(g);
        }
    }
}

void take_menu_key(game_state& g) {
    // After b ends a game, another queued key can act on the menu in this same pass.
    if (kbhit() && g.start == 0) {
        g.c = static_cast<char>(getch());
        switch (menu_key(g)) {
            case menu_choice::open_game: open_game(g); break;
            case menu_choice::show_instructions: draw_instructions(); break;
            case menu_choice::exit_program: runtime::exit(4);
            case menu_choice::nothing: break;
        }
    }
}

// Runs last, so the square lands on the item just selected.
void show_cursor(game_state& g) {
    if (g.meniul_butoane == 1) draw_cursor(g, CYAN);
}

}  // namespace

void (*const pass_steps[5])(game_state&) = {check_time_out, update_clock, take_game_key, take_menu_key,
                                             show_cursor};

void run_pass(game_state& g) {
    for (auto step : pass_steps) step(g);
}

static_assert(game_length_ms % second_ms == 0, "the time-out falls on a second, when a resting loop runs a pass");

next_pass after_pass(const game_state& g) {
    if (g.time_show == 1) return {true, g.time_start, second_ms};
    return {false, 0, 0};
}

namespace {

next_pass pass_for_platform(void* state) {
    game_state& g = *static_cast<game_state*>(state);
    run_pass(g);
    return after_pass(g);
}

}  // namespace

void run_main_loop(game_state& g) { run_passes(pass_for_platform, &g); }
