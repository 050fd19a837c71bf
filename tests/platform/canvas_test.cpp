// The drawing operations, checked pixel by pixel on the headless canvas.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "canvas.h"
#include "graphics.h"
#include "headless.h"

namespace {

// Values as headless::rgb returns them, red in the high byte and blue in the low one. They belong
// to the colour numbers of the drawing calls: RED gives 0x800000, not 0xFF0000, and LIGHTGREEN
// 0x80FF80.
constexpr std::uint32_t black = 0x000000, white = 0xFFFFFF, red = 0x800000, yellow = 0xFFFF00,
                        light_green = 0x80FF80;

class Canvas : public ::testing::Test {
protected:
    // The tests never put back the colours, fill style or text justification they set, so they
    // count on this call for a black canvas and a known drawing state.
    void SetUp() override { initwindow(800, 600, "test", 0, 0, false, true); }

    // Fills from the top left corner up to LIGHTGREEN. Any other colour is painted over, but light
    // green pixels stay, and a light green pixel at (0, 0) would stop the fill altogether. The
    // fill style stays at this colour afterwards.
    static void paint_all(int colour) {
        setfillstyle(SOLID_FILL, colour);
        floodfill(0, 0, LIGHTGREEN);
    }

    // Both corners are included: from (799, 0) to (799, 599) is one column of 600 pixels.
    static int count(std::uint32_t rgb, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += headless::rgb(x, y) == rgb;
        return n;
    }

    // The smallest box holding every pixel that differs from the background.
    struct box {
        // The sides start inverted, so the first pixel found sets all four through min and max. If
        // none is found they stay that way and width() is -1 - 800 + 1 = -800.
        int left = 800, top = 600, right = -1, bottom = -1;
        int width() const { return right - left + 1; }
        int height() const { return bottom - top + 1; }
    };
    static box extent_of_not(std::uint32_t background) {
        box b;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                if (headless::rgb(x, y) != background) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                }
        return b;
    }
};

TEST_F(Canvas, StartsBlackWithWhiteDrawingColour) {
    EXPECT_EQ(count(black, 0, 0, 799, 599), 800 * 600);
    // A rectangle whose corners coincide is a single pixel, which shows the drawing colour before
    // any setcolor.
    rectangle(0, 0, 0, 0);
    EXPECT_EQ(headless::rgb(0, 0), white);
}

TEST_F(Canvas, EachColourNumberDrawsItsRedGreenBlue) {
    const std::uint32_t expected[16] = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
        0x808080, 0x8080FF, 0x80FF80, 0x80FFFF, 0xFF8080, 0xFF80FF, 0xFFFF00, 0xFFFFFF,
    };
    for (int colour = 0; colour < 16; ++colour) {
        setcolor(colour);
        rectangle(10 + colour, 10, 10 + colour, 10);
        EXPECT_EQ(headless::rgb(10 + colour, 10), expected[colour]) << "colour " << colour;
        setfillstyle(SOLID_FILL, colour);
        // The fill can only reach (799, 599) if its border colour is absent. For colour 15 the
        // border wraps to 0, black, which the earlier fills have already painted over.
        floodfill(400, 300, (colour + 1) % 16);  // a colour not on the screen yet
        EXPECT_EQ(headless::rgb(799, 599), expected[colour]) << "fill " << colour;
    }
}

// Drawn to the edges, the last column and the last row are in the window.
TEST_F(Canvas, TheLastColumnAndRowAreDrawnLikeAnyOther) {
    setcolor(YELLOW);
    rectangle(0, 0, 799, 599);
    EXPECT_EQ(count(yellow, 799, 0, 799, 599), 600);
    EXPECT_EQ(count(yellow, 0, 599, 799, 599), 800);
    EXPECT_EQ(count(yellow, 1, 1, 798, 598), 0);
    setfillstyle(SOLID_FILL, RED);
    floodfill(400, 300, YELLOW);
    EXPECT_EQ(count(red, 1, 1, 798, 598), 798 * 598);
    // The same number as for the inside alone: no red has replaced the yellow frame.
    EXPECT_EQ(count(red, 0, 0, 799, 599), 798 * 598);
}

TEST_F(Canvas, RectangleIsAnOutlineWithItsCorners) {
    setcolor(YELLOW);
    rectangle(310, 190, 320, 200);
    for (int x = 310; x <= 320; ++x) {
        EXPECT_EQ(headless::rgb(x, 190), yellow) << x;
        EXPECT_EQ(headless::rgb(x, 200), yellow) << x;
    }
    for (int y = 190; y <= 200; ++y) {
        EXPECT_EQ(headless::rgb(310, y), yellow) << y;
        EXPECT_EQ(headless::rgb(320, y), yellow) << y;
    }
    // Eleven pixels a side with the four corners shared: 4 * 11 - 4 = 40. The inside is 9 * 9 =
    // 81.
    EXPECT_EQ(count(yellow, 0, 0, 799, 599), 40);  // nothing inside, nothing beyond
    EXPECT_EQ(count(black, 311, 191, 319, 199), 81);
}

TEST_F(Canvas, FilledEllipseHasFillInsideAndOneOutlineRing) {
    setcolor(WHITE);
    setfillstyle(SOLID_FILL, RED);
    fillellipse(345, 245, 47, 46);
    // The outermost pixels lie exactly one radius from the centre: 345 - 47 = 298 and 345 + 47 =
    // 392 across, 245 - 46 = 199 and 245 + 46 = 291 down.
    const box b = extent_of_not(black);
    EXPECT_EQ(b.left, 298);
    EXPECT_EQ(b.right, 392);
    EXPECT_EQ(b.top, 199);
    EXPECT_EQ(b.bottom, 291);
    EXPECT_EQ(headless::rgb(345, 245), red);
    for (auto [x, y] : {std::pair{298, 245}, {392, 245}, {345, 199}, {345, 291}})
        EXPECT_EQ(headless::rgb(x, y), white) << x << "," << y;
    // Every outline pixel touches the outside; every fill pixel does not.
    for (int y = b.top; y <= b.bottom; ++y)
        for (int x = b.left; x <= b.right; ++x) {
            const std::uint32_t p = headless::rgb(x, y);
            if (p == black) continue;
            // Only the four direct neighbours count. A fill pixel may meet the outside diagonally,
            // at a step of the outline, without being an outline pixel itself.
            const bool touches_outside = headless::rgb(x - 1, y) == black || headless::rgb(x + 1, y) == black ||
                                         headless::rgb(x, y - 1) == black || headless::rgb(x, y + 1) == black;
            EXPECT_EQ(p == white, touches_outside) << x << "," << y;
        }
}

// The ellipse as it is drawn whole, then clipped: each row's half-width,
// the outline where a neighbouring row is narrower, into a picture of the
// canvas (0 where nothing is drawn).
static std::vector<int> unclipped_ellipse(int x, int y, int rx, int ry, int outline, int inside) {
    std::vector<int> picture(800 * 600, 0);
    // Row dy is kept at dy + ry + 1, which leaves a -1 at both ends. The first and last rows
    // therefore have a neighbour narrower than any row and become outline throughout. The radii
    // must not be negative here.
    std::vector<int> halves(2 * ry + 3, -1);
    for (int dy = -ry; dy <= ry; ++dy) {
        // With ry 0 there is one row and dy / ry would be 0 / 0; taking t as 0 gives that row its
        // full half-width rx.
        const double t = ry == 0 ? 0.0 : static_cast<double>(dy) / ry;
        // Rounds to the nearest whole half-width. At dy = ry the root is 0, so the end rows are a
        // single pixel when rx is small enough not to matter, as t is exactly 1 there.
        halves[dy + ry + 1] = static_cast<int>(std::floor(rx * std::sqrt(std::max(0.0, 1.0 - t * t)) + 0.5));
    }
    for (int dy = -ry; dy <= ry; ++dy) {
        const int half = halves[dy + ry + 1];
        // Columns farther than this from the centre are outline. With a half-width of 10 and a
        // neighbouring row of 7, distances 8 to 10 are outline; between equal rows, half - 1 still
        // leaves one pixel at either side.
        const int inner = std::min({halves[dy + ry], halves[dy + ry + 2], half - 1});
        for (int px = x - half; px <= x + half; ++px)
            if (px >= 0 && px < 800 && y + dy >= 0 && y + dy < 600)
                picture[(y + dy) * 800 + px] = px < x - inner || px > x + inner ? outline : inside;
    }
    return picture;
}

// Anywhere, also reaching beyond every edge: what shows is the whole
// ellipse's part on the canvas.
TEST_F(Canvas, AnEllipseShowsItsPartOnTheCanvas) {
    // The fixed seed repeats the same trials on every run with the same library, so a failure can
    // be reproduced.
    std::mt19937 random(5);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int trial = 0; trial < 200; ++trial) {
        // Starts from black again; what an earlier trial left would be counted as wrong pixels.
        initwindow(800, 600, "test", 0, 0, false, true);
        // Separate declarations are evaluated from left to right. As arguments of one call, the
        // picks could come in any order and change the trials.
        const int x = pick(-700, 1500), y = pick(-500, 1100), rx = pick(-700, 700), ry = pick(-500, 500);
        setcolor(WHITE);
        setfillstyle(SOLID_FILL, RED);
        fillellipse(x, y, rx, ry);
        // A negative radius must draw the same ellipse as its absolute value, and the model itself
        // takes only non-negative ones.
        const std::vector<int> expected = unclipped_ellipse(x, y, std::abs(rx), std::abs(ry), 1, 2);
        int wrong = 0;
        for (int py = 0; py < 600; ++py)
            for (int px = 0; px < 800; ++px) {
                const int e = expected[py * 800 + px];
                wrong += headless::rgb(px, py) != (e == 1 ? white : e == 2 ? red : black);
            }
        ASSERT_EQ(wrong, 0) << "fillellipse(" << x << ", " << y << ", " << rx << ", " << ry << ")";
    }
}

// Any int is an argument: the drawing calls draw their part on the canvas
// at once (and none computes beyond an int).
TEST_F(Canvas, DrawingCallsTakeAnyInt) {
    constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    setcolor(WHITE);
    // Only the rows 10 and 20 cross the canvas. The left and right sides lie far outside it, hence
    // 2 * 800 white pixels.
    rectangle(least, 10, most, 20);
    EXPECT_EQ(count(white, 0, 0, 799, 599), 2 * 800);
    rectangle(most, most, most, most);
    rectangle(least, least, least, least);
    EXPECT_EQ(count(white, 0, 0, 799, 599), 2 * 800);
    setfillstyle(SOLID_FILL, RED);
    // The canvas lies deep inside this ellipse, so it is all fill with no outline, and the white
    // rows drawn before disappear.
    fillellipse(400, 300, least, most);
    EXPECT_EQ(count(red, 0, 0, 799, 599), 800 * 600);
    // Centred far to the upper right, with radii that reach about as far as the canvas's column
    // and row but not its corner: the canvas lies beyond the curve and stays red.
    fillellipse(most, least, most, least);
    fillellipse(least, most, 0, 0);
    EXPECT_EQ(count(red, 0, 0, 799, 599), 800 * 600);
}

TEST_F(Canvas, FloodFillPaintsTheWholeWindowFromAnySeed) {
    // Without the border colour on the canvas, and with one stray pixel of
    // it that encloses nothing.
    for (bool stray_border : {false, true})
        for (auto [sx, sy] : {std::pair{0, 0}, {5, 5}}) {
            setcolor(WHITE);
            rectangle(250, 150, 450, 300);
            setfillstyle(SOLID_FILL, YELLOW);
            fillellipse(600, 400, 30, 20);
            settextstyle(TRIPLEX_FONT, HORIZ_DIR, 5);
            outtextxy(10, 10, "Zorvanta");
            setcolor(RED);
            rectangle(0, 0, 799, 599);
            // Turns all the shapes white, since only the border colour stops a fill. The canvas is
            // not reopened between rounds, so a stray pixel from the round before survives this
            // and is drawn again below.
            paint_all(WHITE);
            setcolor(LIGHTGREEN);
            if (stray_border) rectangle(700, 500, 700, 500);
            setfillstyle(SOLID_FILL, BLACK);
            floodfill(sx, sy, LIGHTGREEN);
            // The bool counts as 0 or 1: the stray border pixel is the only one that stays
            // unpainted.
            EXPECT_EQ(count(black, 0, 0, 799, 599), 800 * 600 - stray_border)
                << "seed " << sx << "," << sy << (stray_border ? " with a stray border pixel" : "");
        }
}

TEST_F(Canvas, FloodFillStopsAtTheBorderColourAndNotOnIt) {
    setcolor(LIGHTGREEN);
    rectangle(100, 100, 200, 150);
    setfillstyle(SOLID_FILL, YELLOW);
    floodfill(100, 100, LIGHTGREEN);  // seed on the border: nothing
    EXPECT_EQ(count(yellow, 0, 0, 799, 599), 0);
    floodfill(150, 120, LIGHTGREEN);
    // The inside runs over columns 101 to 199 and rows 101 to 149.
    EXPECT_EQ(count(yellow, 0, 0, 799, 599), 99 * 49);
    // The frame is whole: two rows of 101 pixels and two columns of 49 between them.
    EXPECT_EQ(count(light_green, 100, 100, 200, 150), 2 * 101 + 2 * 49);
    EXPECT_EQ(headless::rgb(99, 120), black);
}

void* fill_whole_canvas(void*) {
    setfillstyle(SOLID_FILL, WHITE);
    // The seed must not be on a wall. Walls are on rows with y % 4 == 2, and 300 % 4 is 0.
    floodfill(400, 300, LIGHTGREEN);
    return nullptr;
}

TEST_F(Canvas, FloodFillOfTheWholeWindowFitsASmallThreadStack) {
    // Walls of the border colour with a gap at alternate ends: one corridor
    // winding through the whole window.
    setcolor(LIGHTGREEN);
    for (int y = 2; y < 600; y += 4) {
        // Rows 2, 10, 18 leave column 799 open and rows 6, 14, 22 leave column 0 open, so the way
        // through runs the full width between one wall and the next.
        const bool gap_right = y % 8 == 2;
        rectangle(gap_right ? 0 : 1, y, gap_right ? 798 : 799, y);
    }
    const int walls = count(light_green, 0, 0, 799, 599);
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // The corridor holds about 360000 pixels, far more than 64 KiB could carry at one stack frame
    // per pixel. A fill that recursed along it would not fit.
    pthread_attr_setstacksize(&attributes, 64 * 1024);
    pthread_t thread;
    // Asserted, not expected: without a thread there is nothing valid to join.
    ASSERT_EQ(pthread_create(&thread, &attributes, fill_whole_canvas, nullptr), 0);
    // The canvas may only be read once the fill has ended; the join ensures that.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(count(white, 0, 0, 799, 599), 800 * 600 - walls);
}

// Draws text on a white window so that its black box shows.
class TextBox : public Canvas {
protected:
    // Returns the extent of the whole text box, background included, since both the black and the
    // letters differ from white. The size and the yellow drawing colour stay set, which later
    // calls in the tests rely on.
    box draw(int size, const char* s, int x, int y) {
        paint_all(WHITE);
        settextstyle(TRIPLEX_FONT, HORIZ_DIR, size);
        setcolor(YELLOW);
        outtextxy(x, y, s);
        return extent_of_not(white);
    }
};

TEST_F(TextBox, CellHeightsAreTheCharacterSizes) {
    for (auto [size, height] : {std::pair{3, 23}, {4, 31}, {5, 41}}) {
        const box b = draw(size, "Wy", 100, 100);
        EXPECT_EQ(b.top, 100) << size;
        EXPECT_EQ(b.left, 100) << size;
        EXPECT_EQ(b.height(), height) << size;
    }
}

TEST_F(TextBox, WidthsMatchTheLayoutWithinTwoPercent) {
    struct reference {
        int size;
        const char* text;
        int width;
    };
    const reference references[] = {
        {4, "1.Start", 145},
        {4, "2.Instructiuni", 294},
        {4, "3.Exit", 132},
        {4, "space - acceseaza", 383},
        {4, "A(adevarat) / F(fals)", 451},
        {4, "1A", 67},
        {3, "Pentru fiecare raspuns gresit se scade 1 punct.", 733},
        {5, "Zorvanta", 261},
    };
    for (const reference& r : references) {
        // Starting at column 20, even the widest text, 733 pixels, ends before the right edge, so
        // no width is cut short by clipping.
        const box b = draw(r.size, r.text, 20, 100);
        // The tolerance scales with the width: 733 allows 14.66 pixels either way, while 67 allows
        // only 1.34, so 66 to 68.
        EXPECT_NEAR(b.width(), r.width, r.width * 0.02) << r.text;
    }
}

TEST_F(TextBox, CentredTextHasItsMiddleOnXAndItsLettersOnRowY) {
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    const box b = draw(4, "HIE", 400, 300);
    // The halving drops a fraction, and an even width has no middle pixel, so one pixel of
    // difference is accepted.
    EXPECT_LE(std::abs((b.left + b.right + 1) / 2 - 400), 1);
    // Rows 276 to 306 make up the 31 rows of this size, with row 300 the last one the capitals
    // stand on.
    EXPECT_EQ(b.top, 300 - 25 + 1);   // ascent of size 4
    EXPECT_EQ(b.bottom, 300 + 6);     // descent of size 4
    EXPECT_GT(count(yellow, b.left, 300, b.right, 300), 10);
    int below = 0;
    // The shift leaves the red part, which is 0 in the box and 0xFF in the letters. Faint blends
    // up to half strength are let through below the letters.
    for (int x = b.left; x <= b.right; ++x) below += (headless::rgb(x, 301) >> 16) > 0x80;
    EXPECT_EQ(below, 0);
}

}  // namespace

namespace {

TEST_F(TextBox, CoversAnOlderWiderTextOnlyWhereItReaches) {
    // Measured first, because draw paints the whole canvas white. It also leaves size 4 set for
    // the two texts below.
    const int new_right = draw(4, "9", 100, 100).right;
    paint_all(BLACK);
    setcolor(WHITE);
    outtextxy(100, 100, "10");
    setcolor(YELLOW);
    outtextxy(100, 100, "9");
    // White and its blends have blue in them; yellow has none.
    int old_inside = 0, old_outside = 0;
    // The 31 rows of a size 4 cell. Columns up to new_right belong to the new text's box and must
    // hold nothing of the old one, blends included.
    for (int y = 100; y < 131; ++y)
        for (int x = 100; x < 200; ++x)
            if (headless::rgb(x, y) & 0xFF) ++(x <= new_right ? old_inside : old_outside);
    EXPECT_EQ(old_inside, 0);
    EXPECT_GT(old_outside, 20);  // the right part of the old "0"
    EXPECT_GT(count(yellow, 100, 100, new_right, 130), 10);
}

}  // namespace

namespace {

// The same text drawn again comes back whatever has been drawn over it
// since, and in whatever colour it is drawn now.
TEST_F(TextBox, TheSameTextDrawnAgainShowsOverWhatCoveredIt) {
    const box b = draw(4, "Timp: ", 100, 100);
    // Counts only pure yellow. The blended edge pixels are left out, here and in the comparisons
    // below.
    const int yellow_pixels = count(yellow, b.left, b.top, b.right, b.bottom);
    ASSERT_GT(yellow_pixels, 50);
    struct cover {
        const char* what;
        void (*paint)();
    };
    // The entries hold plain function pointers, so the lambdas cannot capture anything. They
    // change the drawing colour or the fill style, which is why the loop sets YELLOW again before
    // drawing the text.
    const cover covers[] = {
        {"a filled ellipse", [] { setfillstyle(SOLID_FILL, RED); fillellipse(130, 110, 40, 20); }},
        {"a flood fill", [] { setfillstyle(SOLID_FILL, RED); floodfill(0, 0, LIGHTGREEN); }},
        {"a rectangle", [] { setcolor(RED); rectangle(100, 100, 200, 130); }},
        {"another text", [] { setcolor(RED); outtextxy(100, 100, "XXXXXX"); }},
    };
    for (const cover& c : covers) {
        setcolor(YELLOW);
        outtextxy(100, 100, "Timp: ");
        c.paint();
        setcolor(YELLOW);
        outtextxy(100, 100, "Timp: ");
        EXPECT_EQ(count(yellow, b.left, b.top, b.right, b.bottom), yellow_pixels) << c.what;
    }
    setcolor(LIGHTGREEN);
    outtextxy(100, 100, "Timp: ");
    EXPECT_EQ(count(yellow, b.left, b.top, b.right, b.bottom), 0);
    // The pixels at full strength are the same ones whatever the colour, so their number must
    // carry over from yellow.
    EXPECT_EQ(count(light_green, b.left, b.top, b.right, b.bottom), yellow_pixels);
}

}  // namespace

namespace {

// The rows a presentation copies: the changed ones, or those holding
// anything but black, in runs; never a row left out.
class Bands : public Canvas {
protected:
    void SetUp() override {
        Canvas::SetUp();
        // Discards the changes recorded while opening the window, so that the next take holds only
        // what the test draws.
        canvas::take_changes();
    }

    // Marks the rows from y0 up to but not including y1.
    static std::vector<bool> rows_of(const canvas::bands& bands) {
        std::vector<bool> rows(600, false);
        for (int i = 0; i < bands.count; ++i)
            for (int y = bands.box[i].y0; y < bands.box[i].y1; ++y) rows[y] = true;
        return rows;
    }

    static canvas::bands taken() {
        return canvas::take_changes();
    }

    static canvas::bands not_black() {
        return canvas::rows_not_black();
    }
};

TEST_F(Bands, ChangesFarApartMakeTwoBandsAsWideAsBoth) {
    setcolor(WHITE);
    rectangle(100, 10, 120, 20);
    rectangle(500, 500, 520, 510);
    const canvas::bands bands = taken();
    // Asserted because box[1] is read below.
    ASSERT_EQ(bands.count, 2);
    EXPECT_EQ(bands.box[0].y0, 10);
    // The ends are exclusive: rows 10 to 20 end at 21, and columns 100 to 520 end at 521.
    EXPECT_EQ(bands.box[0].y1, 21);
    EXPECT_EQ(bands.box[1].y0, 500);
    EXPECT_EQ(bands.box[1].y1, 511);
    for (const canvas::rect& r : {bands.box[0], bands.box[1]}) {
        EXPECT_EQ(r.x0, 100);
        EXPECT_EQ(r.x1, 521);
    }
    EXPECT_EQ(taken().count, 0);  // taken once
}

TEST_F(Bands, ManyRunsStillCoverEveryChangedRow) {
    setcolor(WHITE);
    std::vector<bool> drawn(600, false);
    // Thirty separate rows, 0 to 580. When runs are joined to keep within max_bands, unchanged
    // rows come along, so only the drawn rows are checked.
    for (int y = 0; y < 600; y += 20) {
        rectangle(0, y, 10, y);
        drawn[y] = true;
    }
    const canvas::bands bands = taken();
    EXPECT_LE(bands.count, canvas::max_bands);
    const std::vector<bool> rows = rows_of(bands);
    for (int y = 0; y < 600; ++y)
        if (drawn[y]) {
            EXPECT_TRUE(rows[y]) << y;
        }
}

TEST_F(Bands, RowsNotBlackAreExactlyTheDrawnOnes) {
    settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
    setcolor(YELLOW);
    outtextxy(300, 100, "1.Start");
    setfillstyle(SOLID_FILL, RED);
    fillellipse(400, 400, 30, 20);
    setcolor(BLACK);
    rectangle(0, 300, 799, 310);  // black on black: nothing
    const std::vector<bool> rows = rows_of(not_black());
    for (int y = 0; y < 600; ++y) {
        const bool has_colour = count(black, 0, y, 799, y) < 800;
        if (has_colour) {
            EXPECT_TRUE(rows[y]) << y;
        }
        // Only short gaps between coloured rows are joined.
        if (y < 95 || (y > 135 && y < 375) || y > 425) {
            EXPECT_FALSE(rows[y]) << y;
        }
    }
}

}  // namespace
