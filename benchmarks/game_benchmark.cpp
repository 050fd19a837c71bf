// In-process costs of the main loop's hot paths on the headless layer.
#include <benchmark/benchmark.h>

#include "game_state.h"
#include "graphics.h"
#include "headless.h"
#include "loop.h"
#include "play.h"
#include "screens.h"

#include <vector>

#include "canvas.h"
#include "scaled.h"

namespace {

// The program started and a game opened from the menu.
void open_a_game(game_state& g) {
    start_up(g);
    headless::type_text(" ");
    run_pass(g);
}

// A pass on the menu screen with no key: the cursor drawn again.
void menu_pass(benchmark::State& state) {
    game_state g{};
    start_up(g);
    for (auto _ : state) run_pass(g);
}
BENCHMARK(menu_pass);

// A pass during a game with no key: the time-out check and the clock.
void game_pass(benchmark::State& state) {
    game_state g{};
    open_a_game(g);
    std::int32_t now = 0;
    for (auto _ : state) {
        headless::set_clock({now, now});
        now = (now + 1) % 30000;
        run_pass(g);
    }
}
BENCHMARK(game_pass);

// One judged key: the new stimulus and the score.
void judged_key(benchmark::State& state) {
    game_state g{};
    open_a_game(g);
    g.c = 'x';
    for (auto _ : state) {
        new_trial(g);
        show_score(g);
    }
}
BENCHMARK(judged_key);

// Painting the whole window black, as every change of screen does.
void clear_whole_screen(benchmark::State& state) {
    game_state g{};
    start_up(g);
    for (auto _ : state) {
        draw_menu();
        clear_screen(5, 5);
    }
}
BENCHMARK(clear_whole_screen);

// The whole first screen through the rule for scales, at 150 % (1200 x
// 900), as the window's first copy at that scale makes it.
void scaled_first_screen(benchmark::State& state) {
    game_state g{};
    start_up(g);
    const scaled::picture picture(1200, 900);
    std::vector<std::uint32_t> out(1200 * 900);
    for (auto _ : state) picture.render(canvas::pixels(), {0, 0, 1200, 900}, out.data(), 1200);
}
BENCHMARK(scaled_first_screen);

}  // namespace

BENCHMARK_MAIN();
