// The menu screen and the instructions page, pass by pass, compared pixel
// for pixel with the same texts and squares drawn alone.
#include "game_fixture.h"
#include "special_keys.h"

namespace {

// Top-left corner of an item's cursor square.
struct cursor_place {
    int x, y;
};
// Indexed by g.item_menu, which runs from 1 to 3; entry 0 only fills the place, so no item needs a
// subtraction.
constexpr cursor_place cursor_of[4] = {{0, 0}, {310, 190}, {240, 290}, {310, 390}};

// The pieces of the screens, at the places the layout gives them.
void items() {
    // Sets the justification itself, because first_screen calls it after drawing with others;
    // bare_menu relies on it staying centred afterwards.
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(YELLOW);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    outtextxy(400, 200, "1.Start");
    outtextxy(400, 300, "2.Instructiuni");
    outtextxy(400, 400, "3.Exit");
}

// Leaves the justification to the caller: the same two x values mean left edges in first_screen
// and middles in bare_menu.
void hints(int left, int right) {
    setcolor(GREEN);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    outtextxy(left, 525, "w - sus");
    outtextxy(left, 560, "s - jos");
    outtextxy(right, 525, "space - acceseaza");
    outtextxy(right, 560, "b - back");
}

// Draws an outline with both corners included, so item 2 covers 240 to 250 across and 290 to 300
// down. In BLACK it shows only where it crosses something already drawn.
void square(int item, int colour) {
    setcolor(colour);
    const cursor_place c = cursor_of[item];
    rectangle(c.x, c.y, c.x + 10, c.y + 10);
}

// The first screen: hints placed by their top-left corners, the title.
void first_screen() {
    settextjustify(LEFT_TEXT, TOP_TEXT);
    hints(15, 430);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(RED);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 5);
    outtextxy(400, 100, "Zorvanta");
    items();
}

// The menu after b: no title, the hints centred on their points.
void bare_menu() {
    // Must come before the hints, which would otherwise be placed by whatever justification the
    // previous drawing left.
    items();
    hints(100, 615);
}

void instructions_page() {
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    setcolor(YELLOW);
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 3);
    const std::pair<int, const char*> lines[] = {
        {50, "2.Instructiuni"},
        {125, "Jocul nostru se joaca folosind"},
        {150, "tastele A daca afirmatia este adevarata"},
        {175, "si F daca afirmatia nu este adevarata."},
        {225, "Se va raspunde pentru afirmatia din dreptul"},
        {250, "casutei in care sunt afisate litera si cifra."},
        {300, "Punctajul se calculeaza astfel:"},
        {325, "la al x-lea raspuns corect consecutiv "},
        {350, "se adauga x puncte."},
        {375, "Pentru fiecare raspuns gresit se scade 1 punct."},
        {425, "Jocul se termina cand se ajunge la punctaj"},
        {450, "negativ sau atunci cand expira timpul."},
        {500, "Pentru a reveni la meniu se apasa tasta b."},
    };
    for (const auto& [baseline, text] : lines) outtextxy(400, baseline, text);
}

// Paints over the running program's picture, so a test calls restart() after it and before playing
// keys.
pixels bare_menu_at(int item) {
    return reference(whole_screen, [item] {
        bare_menu();
        square(item, CYAN);
    });
}

using Menu = GameProgram;

TEST_F(Menu, FirstScreenHasHintsTitleItemsAndTheCursorFromTheFirstPass) {
    // Both references are drawn before restart(), which then has to bring up everything but the
    // cursor without a single pass.
    const pixels drawn = reference(whole_screen, first_screen);
    const pixels with_cursor = reference(whole_screen, [] {
        first_screen();
        square(1, CYAN);
    });
    restart();
    expect_pixels(whole_screen, drawn, "before the first pass");
    pass();
    expect_pixels(whole_screen, with_cursor, "after the first pass");
    expect_screen(0, 1);
    EXPECT_EQ(g.item_menu, 1);
}

TEST_F(Menu, WAndSMoveTheCursorWithinTheThreeItems) {
    struct step {
        const char* key;
        int item;
    };
    // Covers both ends, where the item stays put (w on 1, s on 3), and shows that upper-case S
    // does not move it.
    const step steps[] = {{"w", 1}, {"s", 2}, {"s", 3}, {"s", 3}, {"w", 2}, {"w", 1}, {"w", 1}, {"S", 1}, {"x", 1}};
    pass();
    for (const step& s : steps) {
        play(s.key);
        EXPECT_EQ(g.item_menu, s.item) << s.key;
        // Looks at all three places after each key, so a square left behind at the old item fails
        // as well as a missing new one.
        for (int item = 1; item <= 3; ++item)
            EXPECT_TRUE(square_is(cursor_of[item].x, cursor_of[item].y, item == s.item ? rgb_cyan : rgb_black))
                << "after " << s.key << " item " << item;
    }
}

TEST_F(Menu, OtherKeysLeaveTheScreenAsItWas) {
    pass();
    const pixels before = grab();
    play("xW\x1b");
    // This key puts two entries in the queue and a pass reads one, hence two passes.
    special_keys::push(special_keys::key::up);
    pass(2);
    expect_pixels(whole_screen, before, "after other keys");
    expect_screen(0, 1);
}

TEST_F(Menu, BRemovesTheTitleForGoodAndCentresTheHints) {
    const pixels at_second = bare_menu_at(2);
    const pixels at_first = bare_menu_at(1);
    restart();
    play("s");
    play("b");
    expect_pixels(whole_screen, at_second, "after s and b");
    play("bw");
    expect_pixels(whole_screen, at_first, "after b and w");
    expect_screen(0, 1);
}

TEST_F(Menu, EachPassReadsOneKey) {
    pass();
    // Queues both keys without running a pass: the first pass goes from item 1 to 2 and leaves one
    // s waiting, the second reaches 3 and empties the queue.
    headless::type_text("ss");
    pass();
    EXPECT_EQ(g.item_menu, 2);
    EXPECT_TRUE(kbhit());
    pass();
    EXPECT_EQ(g.item_menu, 3);
    EXPECT_FALSE(kbhit());
}

TEST_F(Menu, SpaceOnExitPaintsTheWindowBlackAndEndsWithStatusFour) {
    play("ss");
    // Typed without a pass, since the pass that reads this space throws program_exit, which
    // expect_program_exit has to catch.
    headless::type_text(" ");
    expect_program_exit(4);
    expect_pixels(whole_screen, pixels(800 * 600, rgb_black), "at the end");
}

using Instructions = GameProgram;

TEST_F(Instructions, SpaceOnTheSecondItemShowsThePageWithoutACursor) {
    const pixels page = reference(whole_screen, instructions_page);
    restart();
    play("s ");
    expect_screen(0, 0);
    // Passes without a key must leave the page alone, with no cursor added.
    pass(3);
    expect_pixels(whole_screen, page, "the page");
}

TEST_F(Instructions, EveryKeyDrawsTheBlackSquareOfTheItemBeforeIt) {
    // The square of the second item crosses "Punctajul se calculeaza astfel:".
    const pixels marked_second = reference(whole_screen, [] {
        instructions_page();
        square(2, BLACK);
    });
    const pixels marked_both = reference(whole_screen, [] {
        instructions_page();
        square(2, BLACK);
        square(1, BLACK);
    });
    restart();
    play("s ");
    // The square is drawn for the item held before the key acts. The page opens with item 2, so x
    // marks 2; w marks 2 again and only then moves to 1; q marks 1.
    play("x");
    expect_pixels(whole_screen, marked_second, "after x");
    play("w");
    expect_pixels(whole_screen, marked_second, "after w");
    play("q");
    expect_pixels(whole_screen, marked_both, "after q");
    EXPECT_EQ(g.item_menu, 1);
    expect_screen(0, 0);
}

TEST_F(Instructions, SpaceOnThePageDrawsItAgainWithoutTheSquares) {
    play("s ");
    const pixels page = grab();
    // Two x keys leave item 2 selected, so the space opens the same page afresh and the marks
    // vanish.
    play("xx ");
    expect_pixels(whole_screen, page, "the page again");
    expect_screen(0, 0);
}

TEST_F(Instructions, BGoesBackToTheMenuWithTheCursorWhereWAndSLeftIt) {
    struct route {
        const char* keys;
        int item;
    };
    // The keys w and s still move the item while the page hides the cursor: "s sb" goes to 2,
    // opens the page, moves to 3 and returns there.
    for (const route& r : {route{"s b", 2}, route{"s sb", 3}, route{"s wb", 1}}) {
        const pixels menu = bare_menu_at(r.item);
        restart();
        play(r.keys);
        expect_screen(0, 1);
        EXPECT_EQ(g.item_menu, r.item) << r.keys;
        expect_pixels(whole_screen, menu, std::string("after ") + r.keys);
    }
}

TEST_F(Instructions, SThenSpaceEndsTheProgramWithStatusFour) {
    // The second s moves from item 2 to 3 behind the page, so the next space acts on "3.Exit".
    play("s s");
    headless::type_text(" ");
    expect_program_exit(4);
}

}  // namespace
