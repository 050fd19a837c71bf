// The menu screen and the instructions page, pass by pass.
#include "game_fixture.h"

namespace {

struct cursor_place {
    int x, y;
};
// Indexed by item_menu itself, which runs from 1 to 3, so entry 0 is filler and no index needs
// shifting.
constexpr cursor_place cursor_of[4] = {{0, 0}, {310, 190}, {240, 290}, {310, 390}};

using Menu = GameProgram;

TEST_F(Menu, FirstScreenHasHintsTitleItemsAndTheCursorFromTheFirstPass) {
    EXPECT_EQ(count(rgb_cyan, 0, 0, 799, 599), 0);
    pass();
    EXPECT_TRUE(square_is(310, 190, rgb_cyan));
    // The whole canvas is counted, so 40 is the cursor's entire share of cyan: a second square
    // anywhere would raise it.
    EXPECT_EQ(count(rgb_cyan, 0, 0, 799, 599), 40);
    EXPECT_GT(count(rgb_red, 270, 70, 530, 105), 500);       // "Zorvanta", size 5
    EXPECT_GT(count(rgb_yellow, 330, 175, 470, 205), 300);   // "1.Start"
    EXPECT_GT(count(rgb_yellow, 255, 275, 545, 305), 500);   // "2.Instructiuni"
    EXPECT_GT(count(rgb_yellow, 335, 375, 465, 405), 300);   // "3.Exit"
    // Hints placed by their top-left corners at (15, 525), (15, 560), ...
    EXPECT_GT(count(rgb_green, 15, 567, 170, 590), 100);
    EXPECT_GT(count(rgb_green, 430, 567, 620, 590), 100);
    // With top-left placement no hint reaches above row 525. After "b" the same strip does hold
    // green, which is how the tests tell the two layouts apart.
    EXPECT_EQ(count(rgb_green, 0, 500, 799, 524), 0);
    EXPECT_EQ(count(rgb_green, 0, 0, 14, 599), 0);
    expect_screen(0, 1);
    EXPECT_EQ(g.item_menu, 1);
}

TEST_F(Menu, WAndSMoveTheCursorWithinTheThreeItems) {
    struct step {
        const char* key;
        int item;
    };
    // The item stops at both ends instead of wrapping: the third "s" stays on 3 and the last "w"
    // stays on 1. Capital "S" is not taken for "s".
    const step steps[] = {{"w", 1}, {"s", 2}, {"s", 3}, {"s", 3}, {"w", 2}, {"w", 1}, {"w", 1}, {"S", 1}, {"x", 1}};
    pass();
    for (const step& s : steps) {
        play(s.key);
        EXPECT_EQ(g.item_menu, s.item) << s.key;
        // All three places are checked after each key, so a move that draws the new square without
        // blacking out the old one fails.
        for (int item = 1; item <= 3; ++item)
            EXPECT_TRUE(square_is(cursor_of[item].x, cursor_of[item].y, item == s.item ? rgb_cyan : rgb_black))
                << "after " << s.key << " item " << item;
    }
}

TEST_F(Menu, OtherKeysLeaveTheScreenAsItWas) {
    pass();
    const auto before = screen();
    play("xW\x1b");
    headless::type_keys({0, 72});
    // A pass reads one key, so the two queued entries need two passes.
    pass(2);
    EXPECT_EQ(screen(), before);
    expect_screen(0, 1);
}

TEST_F(Menu, BRemovesTheTitleForGoodAndCentresTheHints) {
    // Moves to item 2 first, so that the redraw by "b" is seen to keep the cursor's item and not
    // return to 1.
    play("s");
    play("b");
    EXPECT_EQ(count(rgb_red, 0, 0, 799, 599), 0);
    EXPECT_TRUE(square_is(240, 290, rgb_cyan));
    EXPECT_GT(count(rgb_yellow, 330, 175, 470, 205), 300);
    // "w - sus" centred on (100, 525) reaches above row 525; nothing of the
    // start-up "s - jos" (rows 560 to 590) is left below row 567.
    EXPECT_GT(count(rgb_green, 20, 501, 180, 524), 100);
    EXPECT_EQ(count(rgb_green, 0, 568, 799, 599), 0);
    EXPECT_GT(count(rgb_green, 530, 536, 700, 566), 100);  // "b - back" about x 615
    play("bw");
    EXPECT_EQ(count(rgb_red, 0, 0, 799, 599), 0);
    EXPECT_TRUE(square_is(310, 190, rgb_cyan));
    expect_screen(0, 1);
}

TEST_F(Menu, EachPassReadsOneKey) {
    pass();
    headless::type_text("ss");
    pass();
    EXPECT_EQ(g.item_menu, 2);
    // The second "s" must still be waiting: a pass that drained the queue would already have
    // reached item 3.
    EXPECT_TRUE(kbhit());
    pass();
    EXPECT_EQ(g.item_menu, 3);
    EXPECT_FALSE(kbhit());
}

TEST_F(Menu, SpaceOnExitPaintsTheWindowBlackAndEndsWithStatusFour) {
    play("ss");
    // Queued, not played: the pass that reads this space ends the program, so it has to run inside
    // expect_program_exit.
    headless::type_text(" ");
    expect_program_exit(4);
    EXPECT_EQ(count(rgb_black, 0, 0, 799, 599), 800 * 600);
}

using Instructions = GameProgram;

TEST_F(Instructions, SpaceOnTheSecondItemShowsThePageWithoutACursor) {
    play("s ");
    expect_screen(0, 0);
    // Passes without a key must not bring the menu's cursor, title or hints back over the page.
    pass(3);
    EXPECT_EQ(count(rgb_cyan, 0, 0, 799, 599), 0);
    EXPECT_EQ(count(rgb_red, 0, 0, 799, 599), 0);
    EXPECT_EQ(count(rgb_green, 0, 0, 799, 599), 0);
    // Thirteen lines, size 3, baselines from 50 to 500.
    for (int baseline : {50, 125, 150, 175, 225, 250, 300, 325, 350, 375, 425, 450, 500})
        EXPECT_GT(count(rgb_yellow, 100, baseline - 15, 700, baseline), 80) << baseline;
    EXPECT_EQ(count(rgb_yellow, 0, 510, 799, 599), 0);
    // Line 10 is the widest: about 733 px centred on 400.
    EXPECT_GT(count(rgb_yellow, 34, 360, 60, 375), 0);
    // Half of 733 is about 366, so the line runs from about 34 to 766; these two strips hold its
    // ends.
    EXPECT_GT(count(rgb_yellow, 740, 360, 766, 375), 0);
}

// The square goes where the item stood before the key acts: "w" on item 2 blackens (240, 290) and
// moves to 1, and only the next key, "q", blackens (310, 190).
TEST_F(Instructions, EveryKeyDrawsTheBlackSquareOfTheItemBeforeIt) {
    play("s ");
    const auto page = screen();
    play("x");
    EXPECT_TRUE(square_is(240, 290, rgb_black));
    EXPECT_NE(screen(), page);  // the square crossed "Punctajul se calculeaza astfel:"
    play("w");
    EXPECT_TRUE(square_is(240, 290, rgb_black));
    play("q");
    EXPECT_TRUE(square_is(310, 190, rgb_black));
    EXPECT_EQ(g.item_menu, 1);
    expect_screen(0, 0);
    EXPECT_EQ(count(rgb_cyan, 0, 0, 799, 599), 0);
}

TEST_F(Instructions, SpaceOnThePageDrawsItAgainWithoutTheSquares) {
    play("s ");
    const auto page = screen();
    play("xx ");
    EXPECT_EQ(screen(), page);
    expect_screen(0, 0);
}

TEST_F(Instructions, BGoesBackToTheMenuWithTheCursorWhereWAndSLeftIt) {
    struct route {
        const char* keys;
        int item;
    };
    for (const route& r : {route{"s b", 2}, route{"s sb", 3}, route{"s wb", 1}}) {
        // Each route counts from item 1. Without a new start the second would begin on item 2, its
        // "s" would reach 3 and its space would end the program.
        start_up(g);
        play(r.keys);
        expect_screen(0, 1);
        EXPECT_EQ(g.item_menu, r.item) << r.keys;
        EXPECT_TRUE(square_is(cursor_of[r.item].x, cursor_of[r.item].y, rgb_cyan)) << r.keys;
        EXPECT_EQ(count(rgb_cyan, 0, 0, 799, 599), 40) << r.keys;
        EXPECT_EQ(count(rgb_red, 0, 0, 799, 599), 0) << r.keys;
        EXPECT_GT(count(rgb_green, 20, 501, 180, 524), 100) << r.keys;
    }
}

TEST_F(Instructions, SThenSpaceEndsTheProgramWithStatusFour) {
    // The second "s" moves the hidden item from 2 to 3 while the page stays up, so the next space
    // acts on Exit just as it does in the menu.
    play("s s");
    headless::type_text(" ");
    expect_program_exit(4);
}

}  // namespace
