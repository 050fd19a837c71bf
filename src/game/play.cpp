// One timed game.
#include "play.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "graphics.h"
#include "screens.h"

namespace {

constexpr int eraser_x_radius = 47;
constexpr int eraser_y_radius = 46;
constexpr int lower_box_offset = 150;

bool is_vowel(char letter) { return std::strchr("AEIOU", letter) != nullptr && letter != '\0'; }

// Elapsed milliseconds since the game opened, in wrapping 32-bit arithmetic.
std::uint32_t elapsed_ms(const game_state& g) {
    return static_cast<std::uint32_t>(runtime::clock()) - static_cast<std::uint32_t>(g.time_start);
}

// Digits all share one advance in the face, so a number with fewer digits
// is the narrower one. The score shown before this key is scor_anterior.
void erase_wider_old_score(const game_state& g) {
    char old_text[12];
    runtime::itoa(g.scor_anterior, old_text, 10);
    if (std::strlen(old_text) <= std::strlen(g.scor_str)) return;
    setcolor(BLACK);
    outtextxy(180, 50, old_text);
    setcolor(WHITE);
}

}  // namespace

void open_game(game_state& g) {
    g.time_start = runtime::clock();
    g.time_show = 1;
    g.scor = 1;
    g.casuta = 1;
    g.numar = 1;
    g.punct = 1;
    setcolor(WHITE);
    rectangle(250, 150, 450, 300);
    rectangle(250, 300, 450, 450);
    outtextxy(600, 200, "Numarul este");
    outtextxy(590, 250, "par");
    outtextxy(580, 350, "Litera este ");
    outtextxy(580, 400, "o vocala");
    outtextxy(400, 550, "A(adevarat) / F(fals)");
    outtextxy(g.stimul_x, g.stimul_y, "1A");
    g.start = 1;
}

// Three draws per stimulus, in this order: box, digit, letter ('A' to 'Y').
void new_trial(game_state& g) {
    g.casuta = 1 + runtime::rand() % 2;
    g.numar = runtime::rand() % 10;
    g.litera = static_cast<char>('A' + runtime::rand() % 25);
    g.stimul_text[0] = static_cast<char>('0' + g.numar);
    g.stimul_text[1] = g.litera;
    g.stimul_text[2] = '\0';
    g.stimul_text[3] = '\0';
    setcolor(BLACK);
    setfillstyle(SOLID_FILL, BLACK);
    fillellipse(g.stimul_x - 5, g.stimul_y - 5, eraser_x_radius, eraser_y_radius);
    fillellipse(g.stimul_x - 5, g.stimul_y + lower_box_offset - 5, eraser_x_radius, eraser_y_radius);
    setcolor(WHITE);
    outtextxy(g.stimul_x, g.casuta == 1 ? g.stimul_y : g.stimul_y + lower_box_offset, g.stimul_text);
}

// a says the statement of the box is true, f that it is false; every other
// key is a trial without an answer. A correct answer earns the streak's
// points, a wrong one costs one point.
namespace {

// The score after points are added: at most the largest an int holds
// (reached after about 65,536 right answers in a row), where it stays.
int add_to_score(int score, int points) {
    return points > 0 && score > std::numeric_limits<int>::max() - points ? std::numeric_limits<int>::max()
                                                                            : score + points;
}

}  // namespace

void judge_answer(game_state& g) {
    g.scor_anterior = g.scor;
    const bool statement_true = g.casuta == 1 ? g.numar % 2 == 0 : is_vowel(g.litera);
    if (g.c == 'a') {
        g.scor = add_to_score(g.scor, statement_true ? g.punct : -1);
    } else if (g.c == 'f') {
        g.scor = add_to_score(g.scor, statement_true ? -1 : g.punct);
    }
    g.punct = g.scor > g.scor_anterior ? g.punct + 1 : 1;
}

// The number shown is always the current score, 0 included, with nothing
// of a wider earlier number left beside it. A negative score is not shown:
// the loss screen replaces the board in the same step.
void show_score(game_state& g) {
    outtextxy(100, 50, "Scor: ");
    if (g.scor < 0) return;
    runtime::itoa(g.scor, g.scor_str, 10);
    erase_wider_old_score(g);
    outtextxy(180, 50, g.scor_str);
}

void end_game_lost(game_state& g) {
    g.time_show = 0;
    setcolor(CYAN);
    clear_screen(5, 5);
    outtextxy(400, 100, "Ai pierdut.");
    draw_menu();
    g.start = 0;
    g.meniul_butoane = 1;
}

bool time_is_up(game_state& g) { return g.time_show == 1 && elapsed_ms(g) >= std::uint32_t{game_length_ms}; }

// "puncte" after a score whose last two digits are 0 to 20, "de puncte"
// after 21 to 99, as Romanian counts.
void end_game_time(game_state& g) {
    clear_screen(5, 5);
    setcolor(CYAN);
    outtextxy(400, 100, "Ai terminat cu scorul: ");
    outtextxy(300, 150, "Scor: ");
    runtime::itoa(g.scor, g.scor_v, 10);
    outtextxy(380, 150, g.scor_v);
    outtextxy(520, 150, g.scor % 100 > 20 ? "de puncte" : "puncte");
    g.start = 0;
    g.meniul_butoane = 1;
    draw_menu();
    g.time_show = 0;
}

// Whole seconds, truncated; redrawn on every pass over the same place.
void show_clock(game_state& g) {
    g.time_end = static_cast<std::int32_t>(elapsed_ms(g));
    runtime::itoa(g.time_end / second_ms, g.time, 10);
    outtextxy(100, 200, "Timp: ");
    outtextxy(200, 200, g.time);
}

void leave_game(game_state& g) {
    setcolor(BLACK);
    clear_screen(0, 0);
    g.start = 0;
    g.meniul_butoane = 1;
    draw_menu();
    g.time_show = 0;
}
