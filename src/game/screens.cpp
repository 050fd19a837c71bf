// The menu screen, its cursor and keys, and the instructions page.
#include "screens.h"

#include "graphics.h"

namespace {

struct menu_item {
    const char* text;
    int y;           // baseline of the centred text
    int cursor_x;    // top-left corner of its 10 x 10 cursor square
    int cursor_y;
};

// The square of the wider "2.Instructiuni" stands further left.
constexpr menu_item menu_items[] = {
    {"1.Start", 200, 310, 190},
    {"2.Instructiuni", 300, 240, 290},
    {"3.Exit", 400, 310, 390},
};

constexpr int cursor_side = 10;
constexpr int menu_text_size = 4;
constexpr int page_text_size = 3;

struct page_line {
    int paragraph;  // 0 the heading, then 1 to 5
    int y;
    const char* text;
};

constexpr page_line instruction_lines[] = {
    {0, 50, "2.Instructiuni"},
    {1, 125, "Jocul nostru se joaca folosind"},
    {1, 150, "tastele A daca afirmatia este adevarata"},
    {1, 175, "si F daca afirmatia nu este adevarata."},
    {2, 225, "Se va raspunde pentru afirmatia din dreptul"},
    {2, 250, "casutei in care sunt afisate litera si cifra."},
    {3, 300, "Punctajul se calculeaza astfel:"},
    {3, 325, "la al x-lea raspuns corect consecutiv "},
    {3, 350, "se adauga x puncte."},
    {3, 375, "Pentru fiecare raspuns gresit se scade 1 punct."},
    {4, 425, "Jocul se termina cand se ajunge la punctaj"},
    {4, 450, "negativ sau atunci cand expira timpul."},
    {5, 500, "Pentru a reveni la meniu se apasa tasta b."},
};

void draw_items() {
    for (const menu_item& item : menu_items) {
        setcolor(YELLOW);
        settextstyle(TRIPLEX_FONT, HORIZ_DIR, menu_text_size);
        outtextxy(400, item.y, item.text);
    }
}

}  // namespace

void clear_screen(int x, int y) {
    setfillstyle(SOLID_FILL, BLACK);
    floodfill(x, y, LIGHTGREEN);
}

void draw_legend(int left, int right) {
    setcolor(GREEN);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, menu_text_size);
    outtextxy(left, 525, "w - sus");
    outtextxy(left, 560, "s - jos");
    outtextxy(right, 525, "space - acceseaza");
    outtextxy(right, 560, "b - back");
}

// The hints go first, placed by their top-left corners; every text after
// them is centred on its point for the rest of the run.
void draw_start_screen() {
    draw_legend(15, 430);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(RED);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 5);
    outtextxy(400, 100, "Zorvanta");
    draw_items();
}

void draw_menu() {
    draw_items();
    draw_legend(100, 615);
}

void draw_cursor(const game_state& g, int colour) {
    const menu_item& item = menu_items[g.item_menu - 1];
    setcolor(colour);
    rectangle(item.cursor_x, item.cursor_y, item.cursor_x + cursor_side, item.cursor_y + cursor_side);
}

void draw_instructions() {
    int paragraph = -1;
    for (const page_line& line : instruction_lines) {
        if (line.paragraph != paragraph) {
            paragraph = line.paragraph;
            setcolor(YELLOW);
            settextstyle(TRIPLEX_FONT, HORIZ_DIR, page_text_size);
        }
        outtextxy(400, line.y, line.text);
    }
}

// Every key first draws the current item's square in black: on the menu
// that erases the cursor, on the instructions page it marks the page.
// Space clears the window and asks for what the highlighted item opens.
menu_choice menu_key(game_state& g) {
    draw_cursor(g, BLACK);
    if (g.c == 's') {
        if (g.item_menu + 1 <= 3) ++g.item_menu;
    } else if (g.c == 'w') {
        if (g.item_menu - 1 > 0) --g.item_menu;
    } else if (g.c == 'b') {
        g.meniul_butoane = 1;
        clear_screen(5, 5);
        draw_menu();
    } else if (g.c == ' ') {
        clear_screen(0, 0);
        g.meniul_butoane = 0;
        constexpr menu_choice opened_by[] = {menu_choice::open_game, menu_choice::show_instructions,
                                             menu_choice::exit_program};
        return opened_by[g.item_menu - 1];
    }
    return menu_choice::nothing;
}
