// Games pass by pass: the board, judging and the score, the clock, and the
// three endings.
#include <limits>
#include <map>
#include <string>

#include "game_fixture.h"
#include "play.h"
#include "screens.h"
#include "special_keys.h"

namespace {

constexpr area score_number{154, 20, 240, 60};     // around (180, 50), right of the label
constexpr area clock_seconds{160, 170, 240, 210};   // around (200, 200)
constexpr area score_row{150, 120, 650, 160};      // "Scor: ", the score and the word
constexpr area end_title{150, 70, 650, 110};       // around (400, 100)
constexpr area first_item{324, 170, 480, 210};     // "1.Start", right of its cursor

class Game : public GameProgram {
protected:
    // Opens a game from the menu at clock reading t0 (the menu is left in
    // size 4 by b, as after any screen that draws it).
    void open_at(std::int32_t t0) {
        play("b");
        headless::set_clock({t0});
        play(" ");
        expect_screen(1, 0);
    }

    // Each stimulus as its three draws: box, digit, letter.
    static void next_stimuli(std::initializer_list<int> draws) { headless::script_rand(draws); }
};

TEST_F(Game, OpeningDrawsTheBoardAndTheFirstStimulus) {
    const pixels first = alone({300, 220, 400, 260}, WHITE, 4, 350, 250, "1A");
    open_at(0);
    EXPECT_TRUE(count(rgb_white, 250, 150, 450, 150) == 201 && count(rgb_white, 250, 450, 450, 450) == 201);
    EXPECT_EQ(count(rgb_white, 250, 300, 450, 300), 201);  // the shared line
    EXPECT_EQ(count(rgb_white, 250, 151, 250, 449), 299);
    EXPECT_EQ(count(rgb_white, 450, 151, 450, 449), 299);
    expect_pixels({300, 220, 400, 260}, first, "the first stimulus");
    EXPECT_GT(count(rgb_white, 470, 180, 740, 200), 200);  // "Numarul este"
    EXPECT_GT(count(rgb_white, 180, 530, 620, 550), 300);  // the answer hint
    EXPECT_EQ(count(rgb_white, 0, 20, 240, 60), 0);        // no score yet
    EXPECT_EQ(count(rgb_cyan, 0, 0, 799, 599), 0);         // no cursor
    EXPECT_EQ(g.scor, 1);
    EXPECT_EQ(g.punct, 1);
}

TEST_F(Game, WorkedExample) {
    struct row {
        char key;
        std::initializer_list<int> draws;  // the stimulus drawn after the key
        int scor, punct;
        const char* shown;
    };
    const row rows[] = {
        {'f', {0, 4, 1}, 2, 2, "2"},    // "1A" digit 1 odd: correct; then 4B above
        {'a', {1, 3, 4}, 4, 3, "4"},    // 4B: 4 even; then 3E below
        {'a', {0, 0, 10}, 7, 4, "7"},   // 3E: E a vowel; then 0K above
        {'f', {1, 5, 14}, 6, 1, "6"},   // 0K: 0 even, f wrong; then 5O below
        {'a', {1, 8, 19}, 7, 2, "7"},   // 5O: O a vowel; then 8T below
        {'x', {1, 2, 19}, 7, 1, "7"},   // another key; then 2T below
        {'f', {0, 0, 0}, 8, 2, "8"},    // 2T: T no vowel
    };
    std::map<std::string, pixels> number;
    for (const row& r : rows) number[r.shown] = alone(score_number, WHITE, 4, 180, 50, r.shown);
    open_at(0);
    for (const row& r : rows) {
        next_stimuli(r.draws);
        play(std::string(1, r.key).c_str());
        EXPECT_EQ(g.scor, r.scor) << r.key;
        EXPECT_EQ(g.punct, r.punct) << r.key;
        expect_pixels(score_number, number[r.shown], std::string("after ") + r.key + " the score " + r.shown);
    }
    EXPECT_EQ(g.casuta, 1);
    EXPECT_EQ(g.numar, 0);
    EXPECT_EQ(g.litera, 'A');
}

TEST_F(Game, StimulusStandsInOneBoxAtATimeAndTheErasersSpareTheOutlines) {
    const pixels in_upper = alone({300, 220, 400, 260}, WHITE, 4, 350, 250, "7Y");
    const pixels in_lower = alone({300, 370, 400, 410}, WHITE, 4, 350, 400, "7Y");
    open_at(0);
    next_stimuli({1, 7, 24, 0, 7, 49, 1, 7, 74});  // the letter is 'A' + draw % 25: 'Y' each time
    play("x");
    expect_pixels({300, 370, 400, 410}, in_lower, "the lower box");
    EXPECT_EQ(count(rgb_white, 296, 190, 396, 295), 0);
    play("x");
    expect_pixels({300, 220, 400, 260}, in_upper, "the upper box");
    EXPECT_EQ(count(rgb_white, 296, 340, 396, 445), 0);
    play("x");
    expect_pixels({300, 370, 400, 410}, in_lower, "the lower box");
    EXPECT_EQ(count(rgb_white, 250, 150, 450, 150) + count(rgb_white, 250, 300, 450, 300) +
                  count(rgb_white, 250, 450, 450, 450),
              3 * 201);
    EXPECT_EQ(count(rgb_white, 250, 151, 250, 449) + count(rgb_white, 450, 151, 450, 449), 2 * 299);
}

TEST(Judging, AAndFAgainstTheStatementOfTheBox) {
    struct row {
        int casuta, numar;
        char litera, key;
        int scor;  // from 5 with a streak of 3
    };
    std::vector<row> rows;
    for (int digit = 0; digit <= 9; ++digit) {
        const bool even = digit % 2 == 0;
        rows.push_back({1, digit, 'E', 'a', even ? 8 : 4});
        rows.push_back({1, digit, 'B', 'f', even ? 4 : 8});
    }
    for (char letter = 'A'; letter <= 'Y'; ++letter) {
        const bool vowel = std::string("AEIOU").find(letter) != std::string::npos;
        rows.push_back({2, 2, letter, 'a', vowel ? 8 : 4});
        rows.push_back({2, 2, letter, 'f', vowel ? 4 : 8});
    }
    for (char other : {'A', 'F', 'B', 'x', ' ', 'w', 's', '0', '\0', static_cast<char>(0xE3)}) {
        rows.push_back({1, 2, 'A', other, 5});
        rows.push_back({2, 3, 'E', other, 5});
    }
    for (const row& r : rows) {
        game_state g{};
        g.scor = 5;
        g.punct = 3;
        g.casuta = r.casuta;
        g.numar = r.numar;
        g.litera = r.litera;
        g.c = r.key;
        judge_answer(g);
        const std::string what = std::string("box ") + std::to_string(r.casuta) + " " +
                                 std::to_string(r.numar) + r.litera + " key " + std::to_string(r.key);
        EXPECT_EQ(g.scor, r.scor) << what;
        EXPECT_EQ(g.scor_anterior, 5) << what;
        EXPECT_EQ(g.punct, r.scor == 8 ? 4 : 1) << what;
    }
}

// A streak long enough to pass what an int holds (about 65,536 right
// answers in a row) leaves the score at the largest, never below it.
TEST(Judging, TheScoreStopsAtTheLargestAnIntHolds) {
    game_state g{};
    g.casuta = 1;
    g.numar = 2;
    g.c = 'a';
    g.scor = 1;
    g.punct = 1;
    int previous = g.scor;
    for (int answer = 0; answer < 70000; ++answer) {
        judge_answer(g);
        ASSERT_GE(g.scor, previous) << "answer " << answer;
        previous = g.scor;
    }
    EXPECT_EQ(g.scor, std::numeric_limits<int>::max());
    g.c = 'f';
    judge_answer(g);
    EXPECT_EQ(g.scor, std::numeric_limits<int>::max() - 1);
}

// Each right answer near the cap: the score gains its points or, where
// they would pass the largest int, becomes the largest; the streak goes on.
TEST(Judging, ARightAnswerNearTheCapGainsUpToTheLargestInt) {
    constexpr int most = std::numeric_limits<int>::max();
    struct row {
        int scor, punct, after;
    };
    const row rows[] = {
        {most - 6, 5, most - 1}, {most - 5, 5, most}, {most - 4, 5, most},      {most - 1, 1, most},
        {most - 1, 65536, most}, {most, 1, most},     {most - 65535, 65536, most}, {most - 65536, 65536, most},
    };
    for (const row& r : rows) {
        game_state g{};
        g.casuta = 1;
        g.numar = 2;
        g.c = 'a';
        g.scor = r.scor;
        g.punct = r.punct;
        judge_answer(g);
        const std::string what = "from " + std::to_string(r.scor) + " with " + std::to_string(r.punct) + " points";
        EXPECT_EQ(g.scor, r.after) << what;
        EXPECT_EQ(g.punct, r.after > r.scor ? r.punct + 1 : 1) << what;
    }
}

TEST_F(Game, ATwoEntryKeyIsTwoTrials) {
    open_at(0);
    play("f");
    next_stimuli({1, 4, 4, 0, 3, 3});
    special_keys::push(special_keys::key::up);
    pass(2);
    EXPECT_EQ(g.scor, 2);
    EXPECT_EQ(g.punct, 1);
    EXPECT_EQ(g.casuta, 1);
    EXPECT_EQ(g.numar, 3);
    EXPECT_EQ(g.litera, 'D');
}

TEST_F(Game, ScoreShownIsTheTrueScoreWithNothingOfAWiderOldOne) {
    const pixels zero = alone(score_number, WHITE, 4, 180, 50, "0");
    const pixels nine = alone(score_number, WHITE, 4, 180, 50, "9");
    open_at(0);
    next_stimuli({0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0});
    play("a");  // "1A" is odd: a is wrong, 1 -> 0
    EXPECT_EQ(g.scor, 0);
    expect_pixels(score_number, zero, "the score 0");
    play("ffffa");  // 1 3 6 10, then wrong: 10 -> 9
    ASSERT_EQ(g.scor, 9);
    expect_pixels(score_number, nine, "the score 9");
}

TEST_F(Game, TwoWrongAnswersFromTheOpeningLoseTheGame) {
    const pixels lost = alone(end_title, CYAN, 4, 400, 100, "Ai pierdut.");
    open_at(0);
    next_stimuli({0, 3, 0, 0, 3, 0});
    play("a");
    EXPECT_EQ(g.scor, 0);
    play("a");
    EXPECT_EQ(g.scor, -1);
    expect_screen(0, 1);
    expect_pixels(end_title, lost, "the loss line");
    EXPECT_TRUE(square_is(310, 190, rgb_cyan));
    EXPECT_GT(count(rgb_yellow, 330, 175, 470, 205), 300);
    EXPECT_EQ(count(rgb_white, 0, 0, 799, 599), 0);  // board, score and clock gone
}

TEST_F(Game, ClockShowsWholeSecondsAndEndsTheGameAt31000) {
    std::map<std::string, pixels> seconds;
    for (const char* s : {"0", "1", "30", "31"}) seconds[s] = alone(clock_seconds, WHITE, 4, 200, 200, s);
    open_at(5000);
    struct row {
        std::int32_t elapsed;
        const char* shown;
    };
    for (const row& r : {row{0, "0"}, {999, "0"}, {1000, "1"}, {30000, "30"}, {30999, "30"}}) {
        headless::set_clock({5000 + r.elapsed});
        pass();
        expect_screen(1, 0);
        expect_pixels(clock_seconds, seconds[r.shown], "the clock at " + std::to_string(r.elapsed));
    }
    // The check and the display read the clock apart: 31 shows for one pass.
    headless::set_clock({5000 + 30999, 5000 + 31000});
    pass();
    expect_screen(1, 0);
    expect_pixels(clock_seconds, seconds["31"], "the clock at 31");
    pass();
    expect_screen(0, 1);
    EXPECT_EQ(g.time_end, 31000);
}

TEST_F(Game, AReadingBeforeTheStartEndsTheGameAtOnce) {
    open_at(5000);
    headless::set_clock({4999});
    pass();
    expect_screen(0, 1);
}

TEST_F(Game, TimeOutScreenNamesThePointsByTheLastTwoDigits) {
    const pixels title = alone(end_title, CYAN, 4, 400, 100, "Ai terminat cu scorul: ");
    struct row {
        int score;
        const char* word;
    };
    for (const row& r : {row{0, "puncte"}, {1, "puncte"}, {19, "puncte"}, {20, "puncte"}, {21, "de puncte"},
                         {99, "de puncte"}, {100, "puncte"}, {120, "puncte"}, {121, "de puncte"}}) {
        const int score = r.score;
        const std::string number = std::to_string(score);
        alone(score_row, CYAN, 4, 300, 150, "Scor: ");
        outtextxy(380, 150, number.c_str());
        outtextxy(520, 150, r.word);
        const pixels row = grab(score_row);
        open_at(0);
        g.scor = score;
        headless::set_clock({31000});
        pass();
        expect_screen(0, 1);
        expect_pixels(score_row, row, "the score row of " + number);
        expect_pixels(end_title, title, "the end line");
        EXPECT_TRUE(square_is(310, 190, rgb_cyan));
    }
}

TEST_F(Game, BLeavesForTheBareMenu) {
    play("b");
    pass();
    const pixels bare_menu = grab();
    open_at(0);
    play("ffB");  // upper-case B is a trial like any other key
    expect_screen(1, 0);
    play("b");
    expect_screen(0, 1);
    expect_pixels(whole_screen, bare_menu, "the bare menu");
    open_at(9000);
    headless::set_clock({9000 + 999});
    pass();
    EXPECT_EQ(g.time_end, 999);  // the next game's clock starts afresh
}

TEST_F(Game, AKeyWaitingWhenAGameEndsIsAMenuKeyInTheSamePass) {
    // By time-out.
    open_at(0);
    headless::set_clock({31000});
    headless::type_text("s");
    pass();
    EXPECT_EQ(g.item_menu, 2);
    EXPECT_TRUE(square_is(240, 290, rgb_cyan));
    // By b.
    play("w");
    open_at(0);
    headless::type_text("bs");
    pass();
    EXPECT_EQ(g.item_menu, 2);
    EXPECT_FALSE(kbhit());
    // By a score below zero.
    play("w");
    open_at(0);
    next_stimuli({0, 1, 0, 0, 1, 0});
    play("a");
    headless::type_text("as");
    pass();
    expect_screen(0, 1);
    EXPECT_EQ(g.item_menu, 2);
    EXPECT_FALSE(kbhit());
}

TEST_F(Game, AGameOpenedFromTheInstructionsIsDrawnInSizeThree) {
    const pixels first_size3 = alone({300, 220, 400, 260}, WHITE, 3, 350, 250, "1A");
    const pixels title_size3 = alone(end_title, CYAN, 3, 400, 100, "Ai terminat cu scorul: ");
    const pixels start_size4 = alone(first_item, YELLOW, 4, 400, 200, "1.Start");
    play("b");
    play("s ");
    headless::set_clock({0});
    play("w ");
    expect_screen(1, 0);
    expect_pixels({300, 220, 400, 260}, first_size3, "the first stimulus");
    headless::set_clock({31000});
    pass();
    expect_screen(0, 1);
    expect_pixels(end_title, title_size3, "the end line");
    expect_pixels(first_item, start_size4, "the first item");
}

}  // namespace
