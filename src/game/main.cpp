#include "game_state.h"
#include "loop.h"

int main() {
    game_state g{};
    start_up(g);
    for (;;) run_pass(g);
}
