// The drawing calls with any arguments over the first screen, then the
// game in a new window fed any key stream at any moments, on the headless
// backend. The input decides the whole run: the seed, every clock reading
// and every random draw, so that one input is one run; each is played twice
// and the two runs must show the same pictures and end in the same state.
// Besides nothing computing beyond an int, reading outside the canvas or
// looping without end, the player sees nothing go wrong: the game stays on
// one of its screens, every pixel it paints is one of its colours (or a
// glyph's edge of one over black), never LIGHTGREEN, the score on the board
// is the score kept, and every drawing call of the game's is within the
// window.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "canvas.h"
#include "game_state.h"
#include "graphics.h"
#include "headless.h"
#include "input.h"
#include "loop.h"
#include "text.h"

namespace {

// The game's own drawing calls, seen on their way to the canvas: the link
// wraps them (CMakeLists.txt), so that their points can be checked, and
// the text size they leave can be known.
bool game_drawing = false;
int text_size = 3;
// The wall clock's reading, another in each run of an input: what the game
// shows must not depend on it.
std::time_t wall_clock = 0;

bool in_window(long long x, long long y) { return x >= 0 && x < 800 && y >= 0 && y < 600; }

void check_in_window(long long x0, long long y0, long long x1, long long y1) {
    if (game_drawing && !(in_window(x0, y0) && in_window(x1, y1))) std::abort();
}

}  // namespace

extern "C" {
std::time_t __wrap_time(std::time_t* reading) {
    if (reading) *reading = wall_clock;
    return wall_clock;
}

void __real__Z9rectangleiiii(int, int, int, int);
void __real__Z11fillellipseiiii(int, int, int, int);
void __real__Z9floodfilliii(int, int, int);
void __real__Z9outtextxyiiPKc(int, int, const char*);
void __real__Z12settextstyleiii(int, int, int);

void __wrap__Z9rectangleiiii(int left, int top, int right, int bottom) {
    check_in_window(left, top, right, bottom);
    __real__Z9rectangleiiii(left, top, right, bottom);
}
void __wrap__Z11fillellipseiiii(int x, int y, int x_radius, int y_radius) {
    check_in_window(x - static_cast<long long>(x_radius), y - static_cast<long long>(y_radius),
                    x + static_cast<long long>(x_radius), y + static_cast<long long>(y_radius));
    __real__Z11fillellipseiiii(x, y, x_radius, y_radius);
}
void __wrap__Z9floodfilliii(int x, int y, int border) {
    check_in_window(x, y, x, y);
    __real__Z9floodfilliii(x, y, border);
}
// Its point only: a text's box may reach beyond the window, as the menu's
// hint at x 615 does.
void __wrap__Z9outtextxyiiPKc(int x, int y, const char* s) {
    check_in_window(x, y, x, y);
    __real__Z9outtextxyiiPKc(x, y, s);
}
void __wrap__Z12settextstyleiii(int font, int direction, int size) {
    text_size = text::clamp_size(size);
    __real__Z12settextstyleiii(font, direction, size);
}
}

namespace {

// BLACK, GREEN, CYAN, RED, YELLOW and WHITE.
constexpr std::uint32_t colours_drawn[] = {0x000000, 0x008000, 0x008080, 0x800000, 0xFFFF00, 0xFFFFFF};

std::uint32_t blend_over_black(std::uint32_t rgb, unsigned coverage) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) out |= ((((rgb >> shift) & 0xFF) * coverage + 127) / 255) << shift;
    return out;
}

// The game's colours, each also at every coverage over black (a glyph's
// edge), as one bit for each of the 2^24 red, green, blue values.
const std::vector<bool> pixels_the_game_paints = [] {
    std::vector<bool> all(std::size_t{1} << 24);
    for (std::uint32_t rgb : colours_drawn)
        for (unsigned coverage = 0; coverage <= 255; ++coverage) all[blend_over_black(rgb, coverage)] = true;
    return all;
}();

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

// What the player has seen: the canvas as last looked at, and a digest of
// every change since the game's window opened, pass by pass.
struct watch {
    std::vector<std::uint32_t> seen;
    std::uint64_t digest = 14695981039346656037ull;

    void fold(std::uint64_t value) { digest = (digest ^ value) * 1099511628211ull; }

    void look() {
        canvas::take_changes();
        seen.assign(canvas::pixels(), canvas::pixels() + canvas::width * canvas::height);
    }

    // Every pixel changed since the last look is one the game paints. Not
    // a path for the fuzzer to explore: no coverage, which would slow each
    // pixel's comparison many times over.
    __attribute__((noinline, no_sanitize("coverage"))) void look_at_changes() {
        const canvas::bands changed = canvas::take_changes();
        const std::uint32_t* now = canvas::pixels();
        for (int i = 0; i < changed.count; ++i) {
            const canvas::rect& r = changed.box[i];
            for (int y = r.y0; y < r.y1; ++y)
                for (int x = r.x0; x < r.x1; ++x) {
                    const std::size_t at = static_cast<std::size_t>(y) * canvas::width + x;
                    if (now[at] == seen[at]) continue;
                    if (!pixels_the_game_paints[now[at] & 0xFFFFFF]) std::abort();
                    seen[at] = now[at];
                    fold(std::uint64_t{at} << 32 | now[at]);
                }
        }
        fold(0);  // the end of a pass
    }
};

// The board's score as the game shows it: WHITE, centred on (180, 50) in
// the game's text size, and nothing but black after it in its rows. The
// same text drawn there again changes no pixel.
bool shows_score(int score) {
    char digits[12];
    runtime::itoa(score, digits, 10);
    const std::uint64_t before = canvas::change_count();
    setcolor(WHITE);
    outtextxy(180, 50, digits);
    if (canvas::change_count() != before) return false;
    std::vector<std::uint8_t> coverage;
    const int width = text::render(text_size, digits, coverage);
    const int right = 180 - width / 2 + width;
    const text::cell cell = text::cell_of(text_size);
    for (int y = 50 - cell.ascent + 1; y < 50 - cell.ascent + 1 + cell.height; ++y)
        for (int x = right; x < canvas::width; ++x)
            if (canvas::rgb_at(x, y) != 0) return false;
    return true;
}

// One run of the input, whose digest of what was shown it returns, with
// the state it ends in.
struct run {
    std::uint64_t digest;
    game_state end;
};

run play(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    static game_state g;
    g = game_state{};
    watch shown;
    try {
        game_drawing = false;
        start_up(g);
        for (int calls = in.take<std::uint8_t>() % 8; calls > 0; --calls) draw(in);
        // The game in a window of its own, from a clock and seed of the input's.
        std::int32_t now = in.take<std::int32_t>();
        text_size = 3;
        game_drawing = true;
        start_up(g);
        std::srand(in.take<unsigned>());
        shown.look();
        bool score_on_board = false;
        while (!in.empty()) {
            // Up to a minute between keys; the clock wraps in 32 bits.
            now = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) + in.take<std::uint16_t>());
            headless::set_clock({now});
            const int key = in.take<std::uint8_t>();
            headless::type_keys({key});
            // A trial's three draws: box, digit, letter.
            const int box = in.take<std::uint8_t>(), digit = in.take<std::uint8_t>(), letter = in.take<std::uint8_t>();
            headless::script_rand({box, digit, letter});
            const bool in_game = g.start == 1;
            const std::int32_t game_opened = g.time_start;
            run_pass(g);
            shown.look_at_changes();
            if (g.start != 0 && g.start != 1) std::abort();
            // A key in a game that goes on is an answer, and its score is
            // shown. (A game that times out and a new one opened by the same
            // pass's key have different opening times.)
            const bool same_game = in_game && g.start == 1 && g.time_start == game_opened;
            score_on_board = same_game;
            game_drawing = false;
            if (score_on_board && !shows_score(g.scor)) std::abort();
            game_drawing = true;
        }
    } catch (const headless::program_exit&) {
        // 3.Exit or a close: the program's end.
    }
    game_drawing = false;
    return {shown.digest, g};
}

bool same_state(const game_state& a, const game_state& b) {
    return a.c == b.c && a.item_menu == b.item_menu && a.meniul_butoane == b.meniul_butoane && a.start == b.start &&
           a.scor == b.scor && a.scor_anterior == b.scor_anterior && a.casuta == b.casuta && a.numar == b.numar &&
           a.litera == b.litera && a.punct == b.punct && a.time_show == b.time_show && a.time_start == b.time_start &&
           a.time_end == b.time_end;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    wall_clock = 1;
    const run first = play(data, size);
    wall_clock = 2;
    const run second = play(data, size);
    if (first.digest != second.digest || !same_state(first.end, second.end)) std::abort();
    return 0;
}
