// graphics.h - the drawing and keyboard layer of zorvanta.
//
// One window with an 800 x 600 drawing area. Every drawing call lands in a
// software canvas and is on the screen within one display refresh; nothing
// is presented while no pixel changes. The platform runs the program's main
// loop (run_passes), so that the program rests while nothing happens.
//
// Drawing state (stays until set again; setting one leaves the others alone):
//   colour  - WHITE at start; outlines and text.
//   fill    - SOLID_FILL in WHITE at start; fillellipse insides, floodfill.
//   text    - TRIPLEX_FONT (a serif face with Times New Roman's metrics),
//             horizontal, size 3, 4 or 5 (other sizes are clamped to that
//             range); cells 23 x 16, 31 x 22 and 41 x 29 px.
//   justify - LEFT_TEXT, TOP_TEXT at start.
//
// outtextxy paints an opaque BLACK box, as wide as the text and one cell
// high, and the glyphs over it in the drawing colour. Top-justified, the
// point is the box's top edge; CENTER_TEXT vertically puts the baseline on
// row y (the letters stand on it); BOTTOM_TEXT puts the box's last row on y.
//
// Keys: every entry of the key queue is one getch(). A typed character is
// one entry (Windows-1250 byte for letters outside ASCII, '?' where it has
// none); Home, End, the arrows, Page Up/Down, Insert, Delete, F1-F9 and the
// keypad's 5 with Num Lock off give two entries, 0 and a code. kbhit() never
// waits; getch() waits for an entry when none is queued.
//
// Closing the window ends the process with exit status 0 at any moment.
// If the layer cannot start (no display, no usable font) it prints one line
// to standard error and exits with status 1.
#pragma once

#include <cstddef>
#include <cstdint>

enum colors {
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
    DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE
};

// Fill patterns: EMPTY_FILL paints BLACK, every other pattern paints solid.
enum fill_styles { EMPTY_FILL = 0, SOLID_FILL = 1 };

enum font_names { TRIPLEX_FONT = 1 };
enum directions { HORIZ_DIR = 0 };

constexpr int LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2;
constexpr int BOTTOM_TEXT = 0, TOP_TEXT = 2;

// Opens the window with its title and its top-left corner on the screen and
// returns once it is ready to draw into. The drawing area is always 800 x 600
// (width and height are taken as that), there is one page (dbflag is not
// offered), and closing the window always ends the process (closeflag).
int initwindow(int width, int height, const char* title, int left, int top,
               bool dbflag, bool closeflag);

void setcolor(int colour);
void setfillstyle(int pattern, int colour);
void settextstyle(int font, int direction, int size);
void settextjustify(int horizontal, int vertical);

void rectangle(int left, int top, int right, int bottom);
void fillellipse(int x, int y, int x_radius, int y_radius);
void floodfill(int x, int y, int border);
void outtextxy(int x, int y, const char* text);

int kbhit();
int getch();

// What besides a key may give the next pass something to do: with
// on_clock, the time, each time a whole number of 'every' milliseconds has
// passed since the runtime::clock() reading 'since'; without it, nothing.
struct next_pass {
    bool on_clock;
    std::int32_t since;
    std::int32_t every;
};
using pass_function = next_pass (*)(void* state);

// The main loop, which the platform runs: once the first screen is drawn
// the program hands over its pass, and the platform calls pass(state) for
// ever, one pass at a time, at once after a key is queued and at the
// moments the last pass named (and perhaps at others). Never returns; the
// program ends through runtime::exit or the window's close.
[[noreturn]] void run_passes(pass_function pass, void* state);

// The C runtime's services as the game needs them on this system.
namespace runtime {
// Real time in milliseconds, 1000 to the second, wrapping in 32 bits; only
// differences of two readings mean anything.
std::int32_t clock();
// The whole number in the radix (2 to 36) into text, which has room for
// size characters with the closing zero; returns text. Text is left empty
// when the number does not fit or the radix is out of range.
char* itoa(int value, char* text, std::size_t size, int radix);
// The same into a character array, whose size it knows.
template <std::size_t size>
char* itoa(int value, char (&text)[size], int radix) {
    return itoa(value, text, size, radix);
}
// The C runtime's random generator, seeded with std::srand.
int rand();
// Ends the program with the status; the window goes with it.
[[noreturn]] void exit(int status);
}
