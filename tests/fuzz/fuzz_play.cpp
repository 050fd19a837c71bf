// The drawing calls with any arguments over the first screen, then the
// game itself fed any key stream at any moments, on the headless backend: nothing computes beyond
// an int, reads outside the canvas, or loops without end; the game stays
// on one of its screens, and a game's score is never shown negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game_state.h"
#include "graphics.h"
#include "headless.h"
#include "input.h"
#include "loop.h"

namespace {

void draw(input& in) {
    const int call = in.take<std::uint8_t>() % 8;
    const int a = in.take<int>(), b = in.take<int>(), c = in.take<int>(), d = in.take<int>();
    switch (call) {
        case 0: setcolor(a); break;
        case 1: setfillstyle(a, b); break;
        case 2: settextstyle(a, b, c); break;
        case 3: settextjustify(a, b); break;
        case 4: rectangle(a, b, c, d); break;
        case 5: fillellipse(a, b, c % 4096, d % 4096); break;  // a huge one takes long, not forever
        case 6: floodfill(a, b, c); break;
        default: outtextxy(a, b, "Scor: 12"); break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    static game_state g;
    g = game_state{};
    try {
        start_up(g);
        for (int calls = in.take<std::uint8_t>() % 8; calls > 0; --calls) draw(in);
        std::int32_t now = in.take<std::int32_t>();
        while (!in.empty()) {
            now += in.take<std::uint16_t>();  // up to a minute between keys
            headless::set_clock({now});
            const int key = in.take<std::uint8_t>();
            headless::type_keys({key});
            run_pass(g);
            if (g.start != 0 && g.start != 1) std::abort();
        }
    } catch (const headless::program_exit&) {
        // 3.Exit or a close: the program's end.
    }
    return 0;
}
