#include "game_state.h"
#include "loop.h"

int main() {
    // Static: a platform that runs the loop from its own callbacks (a web
    // page) has left main's frame by then.
    static game_state g{};
    start_up(g);
    run_main_loop(g);
}
