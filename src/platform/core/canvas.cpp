// The software canvas and the drawing operations of graphics.h.
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "graphics.h"
#include "pixel_store.h"
#include "text.h"

namespace {

constexpr std::uint32_t palette[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x8080FF, 0x80FF80, 0x80FFFF, 0xFF8080, 0xFF80FF, 0xFFFF00, 0xFFFFFF};

constexpr std::size_t pixel_count = std::size_t{canvas::width} * canvas::height;

struct drawing_state {
    int colour = WHITE;
    int fill_pattern = SOLID_FILL;
    int fill_colour = WHITE;
    int text_size = 3;
    int horizontal = LEFT_TEXT;
    int vertical = TOP_TEXT;
};

// A text as last rendered and drawn. The game draws the same few texts
// over and over (the clock and its label on every pass): one rendered
// before is not rendered again, and one drawn again exactly as before with
// no pixel changed since is not drawn again. A pass in a game takes 0.09
// us so; 6.4 us without the second, 10.8 us without either.
struct kept_text {
    int size = 0;
    std::string text;
    int width = 0;
    std::vector<std::uint8_t> coverage;  // as text::render leaves it
    // Where and how it was drawn last, and the canvas's generation then.
    int x = 0, y = 0, colour = 0, horizontal = 0, vertical = 0;
    std::uint64_t generation = ~std::uint64_t{0};
};
constexpr int kept_texts = 4;

// Everything the canvas keeps, on the one thread that draws and presents.
struct canvas_record {
    std::uint32_t* pixels = nullptr;
    canvas::rect changes{0, 0, 0, 0};  // the box around every change
    bool changed_rows[canvas::height] = {};  // the rows within it that changed
    std::uint64_t generation = 0;  // counts pixel changes, so that "nothing changed since" is one comparison
    std::uint64_t visits = 0;      // counts the pixels looked at, on the canvas or not: the calls' work
    drawing_state state;
    kept_text texts[kept_texts];
    int next_text = 0;  // the slot a new text takes
    // Scratch space reused from call to call, so drawing never allocates once warm.
    std::vector<std::uint8_t> fill_visited;
    std::vector<std::pair<int, int>> fill_seeds;
    std::vector<long long> ellipse_halves;
};
canvas_record the_canvas;
drawing_state& state = the_canvas.state;

bool on_canvas(int x, int y) {
    return static_cast<unsigned>(x) < canvas::width && static_cast<unsigned>(y) < canvas::height;
}

std::uint32_t& at(int x, int y) { return the_canvas.pixels[y * canvas::width + x]; }

void note_change(int x, int y) {
    ++the_canvas.generation;
    the_canvas.changed_rows[y] = true;
    canvas::rect& changes = the_canvas.changes;
    if (changes.empty()) {
        changes = {x, y, x + 1, y + 1};
        return;
    }
    changes.x0 = std::min(changes.x0, x);
    changes.y0 = std::min(changes.y0, y);
    changes.x1 = std::max(changes.x1, x + 1);
    changes.y1 = std::max(changes.y1, y + 1);
}

// Counts the steps of a loop from first to last, before it runs.
void count_visits(long long first, long long last) {
    if (first <= last) the_canvas.visits += static_cast<std::uint64_t>(last - first) + 1;
}

// Writes x0..x1 of row y with pixel_of(x), noting the part that changed.
template <typename PixelOf>
void write_row(int y, int x0, int x1, PixelOf pixel_of) {
    count_visits(x0, x1);
    std::uint32_t* row = &at(0, y);
    int first = -1, last = -1;
    for (int x = x0; x <= x1; ++x) {
        const std::uint32_t p = pixel_of(x);
        if (row[x] == p) continue;
        row[x] = p;
        if (first < 0) first = x;
        last = x;
    }
    if (first < 0) return;
    note_change(first, y);
    note_change(last, y);
}

// Eight pixels at a time, so that the comparison vectorises: most of what
// the game paints in one colour is already that colour. A whole-screen
// clear takes 262 us so, 445 us a pixel at a time.
int first_other(const std::uint32_t* row, int x0, int x1, std::uint32_t rgb) {
    int x = x0;
    for (; x + 7 <= x1; x += 8) {
        std::uint32_t differs = 0;
        for (int k = 0; k < 8; ++k) differs |= row[x + k] ^ rgb;
        if (differs) break;
    }
    while (x <= x1 && row[x] == rgb) ++x;
    return x;
}

int last_other(const std::uint32_t* row, int x0, int x1, std::uint32_t rgb) {
    int x = x1;
    for (; x - 7 >= x0; x -= 8) {
        std::uint32_t differs = 0;
        for (int k = 0; k < 8; ++k) differs |= row[x - k] ^ rgb;
        if (differs) break;
    }
    while (x >= x0 && row[x] == rgb) --x;
    return x;
}

// Paints x0..x1 of row y in one colour, noting the part that changed.
void fill_row(int y, int x0, int x1, std::uint32_t rgb) {
    count_visits(x0, x1);
    std::uint32_t* row = &at(0, y);
    const int first = first_other(row, x0, x1, rgb);
    if (first > x1) return;
    const int last = last_other(row, first, x1, rgb);
    std::fill(row + first, row + last + 1, rgb);
    note_change(first, y);
    note_change(last, y);
}

void put(int x, int y, std::uint32_t rgb) {
    if (!on_canvas(x, y)) return;
    std::uint32_t& p = at(x, y);
    if (p == rgb) return;
    p = rgb;
    note_change(x, y);
}

// Only the part on the canvas: the ends may be any int.
void horizontal_line(int x0, int x1, int y, std::uint32_t rgb) {
    if (y < 0 || y >= canvas::height) return;
    const int first = std::max(x0, 0), last = std::min(x1, canvas::width - 1);
    if (first <= last) fill_row(y, first, last, rgb);
}

std::uint32_t fill_rgb() {
    return state.fill_pattern == EMPTY_FILL ? palette[BLACK] : palette[state.fill_colour];
}

// Coverage 0..255 of the drawing colour over black.
std::uint32_t blend_over_black(std::uint32_t rgb, unsigned coverage) {
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned channel = (rgb >> shift) & 0xFF;
        out |= ((channel * coverage + 127) / 255) << shift;
    }
    return out;
}

// The text box's edges in 64 bits: the point may be any int.
long long text_box_left(int x, int width) {
    switch (state.horizontal) {
        case CENTER_TEXT: return static_cast<long long>(x) - width / 2;
        case RIGHT_TEXT: return static_cast<long long>(x) - width;
        default: return x;
    }
}

long long text_box_top(int y, const text::cell& cell) {
    switch (state.vertical) {
        case CENTER_TEXT: return static_cast<long long>(y) - cell.ascent + 1;
        case BOTTOM_TEXT: return static_cast<long long>(y) - cell.height + 1;
        default: return y;
    }
}

// Runs of rows y0..y1-1 for which holds(y), as wide as x0..x1-1. Runs
// closer than a few rows are joined: each box costs a request of its own.
template <typename RowTest>
canvas::bands bands_of_rows(int x0, int y0, int x1, int y1, RowTest holds) {
    constexpr int joined_gap = 8;
    canvas::bands found;
    for (int y = y0; y < y1; ++y) {
        if (!holds(y)) continue;
        canvas::rect* last = found.count > 0 ? &found.box[found.count - 1] : nullptr;
        if (last && (y - last->y1 < joined_gap || found.count == canvas::max_bands)) {
            last->y1 = y + 1;
        } else {
            found.box[found.count++] = {x0, y, x1, y + 1};
        }
    }
    return found;
}

void add_bands(canvas::boxes& to, const canvas::bands& bands) {
    for (int i = 0; i < bands.count; ++i) to.box[to.count++] = bands.box[i];
}

}  // namespace

namespace canvas {

std::string open() {
    the_canvas.state = drawing_state{};
    ++the_canvas.generation;
    if (!the_canvas.pixels) {
        the_canvas.pixels = allocate_black_pixels(pixel_count);
        return the_canvas.pixels ? "" : "no memory for the window's pixels";
    }
    std::fill(the_canvas.pixels, the_canvas.pixels + pixel_count, palette[BLACK]);
    the_canvas.changes = {0, 0, width, height};
    std::fill(std::begin(the_canvas.changed_rows), std::end(the_canvas.changed_rows), true);
    return {};
}

const std::uint32_t* pixels() { return the_canvas.pixels; }

bands take_changes() {
    const rect taken = the_canvas.changes;
    the_canvas.changes = {0, 0, 0, 0};
    if (taken.empty()) return {};
    return bands_of_rows(taken.x0, taken.y0, taken.x1, taken.y1, [](int y) {
        const bool changed = the_canvas.changed_rows[y];
        the_canvas.changed_rows[y] = false;
        return changed;
    });
}

bands rows_not_black() {
    int x0 = width, x1 = 0;
    bool not_black[height];
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = &at(0, y);
        const int first = first_other(row, 0, width - 1, palette[BLACK]);
        not_black[y] = first < width;
        if (!not_black[y]) continue;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last_other(row, first, width - 1, palette[BLACK]) + 1);
    }
    return bands_of_rows(x0, 0, x1, height, [&](int y) { return not_black[y]; });
}

boxes boxes_to_copy(copy what) {
    boxes to_copy;
    const bands changed = take_changes();
    if (what == copy::everything) {
        to_copy.box[to_copy.count++] = {0, 0, width, height};
        return to_copy;
    }
    add_bands(to_copy, changed);
    if (what == copy::changes_and_not_black) add_bands(to_copy, rows_not_black());
    return to_copy;
}

std::uint32_t rgb_at(int x, int y) {
    return on_canvas(x, y) ? at(x, y) : palette[BLACK];
}

std::uint64_t change_count() {
    return the_canvas.generation;
}

std::uint64_t pixel_visits() {
    return the_canvas.visits;
}

}  // namespace canvas

void setcolor(int colour) { state.colour = colour & 15; }

void setfillstyle(int pattern, int colour) {
    state.fill_pattern = pattern;
    state.fill_colour = colour & 15;
}

void settextstyle(int, int, int size) { state.text_size = text::clamp_size(size); }

void settextjustify(int horizontal, int vertical) {
    state.horizontal = horizontal;
    state.vertical = vertical;
}

void rectangle(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const std::uint32_t rgb = palette[state.colour];
    horizontal_line(left, right, top, rgb);
    horizontal_line(left, right, bottom, rgb);
    // The sides' rows on the canvas only: the corners may be any int.
    const long long first = std::max(static_cast<long long>(top) + 1, 0LL);
    const long long last = std::min(static_cast<long long>(bottom) - 1, canvas::height - 1LL);
    count_visits(2 * first, 2 * last + 1);  // two pixels a row
    for (long long y = first; y <= last; ++y) {
        put(left, static_cast<int>(y), rgb);
        put(right, static_cast<int>(y), rgb);
    }
}

// A pixel belongs to the ellipse when it lies within the half-width of its
// row; the outline is every such pixel with a 4-neighbour outside.
void fillellipse(int x, int y, int x_radius, int y_radius) {
    // Radii and rows in 64 bits: the arguments may be any int. Only the
    // rows on the canvas are worked out, and the one beyond each end,
    // whose half-width decides the outline of the last row.
    const long long rx = std::llabs(x_radius), ry = std::llabs(y_radius);
    const long long first = std::max(-ry, -1LL - y), last = std::min(ry, static_cast<long long>(canvas::height) - y);
    if (first > last) return;
    auto half_width = [&](long long dy) -> long long {
        if (dy < -ry || dy > ry) return -1;
        const double t = ry == 0 ? 0.0 : static_cast<double>(dy) / static_cast<double>(ry);
        return static_cast<long long>(std::floor(static_cast<double>(rx) * std::sqrt(std::max(0.0, 1.0 - t * t)) + 0.5));
    };
    // halves[i] is the half-width of row y + first - 1 + i; -1 outside.
    std::vector<long long>& halves = the_canvas.ellipse_halves;
    halves.resize(static_cast<std::size_t>(last - first + 3));
    for (long long dy = first - 1; dy <= last + 1; ++dy)
        halves[static_cast<std::size_t>(dy - first + 1)] = half_width(dy);
    const std::uint32_t outline = palette[state.colour];
    const std::uint32_t inside = fill_rgb();
    for (long long dy = first; dy <= last; ++dy) {
        const std::size_t i = static_cast<std::size_t>(dy - first + 1);
        const long long half = halves[i];
        const long long edge = std::min(halves[i - 1], halves[i + 1]);
        const long long row = y + dy;
        const long long x0 = std::max(x - half, 0LL), x1 = std::min(x + half, canvas::width - 1LL);
        if (row < 0 || row >= canvas::height || x0 > x1) continue;
        // Inside up to the narrower neighbouring row, outline beyond it.
        const long long inner = std::min(edge, half - 1);
        auto fill = [&](long long from, long long to, std::uint32_t rgb) {
            from = std::max(from, x0);
            to = std::min(to, x1);
            if (from <= to) fill_row(static_cast<int>(row), static_cast<int>(from), static_cast<int>(to), rgb);
        };
        if (inner < 0) {
            fill(x0, x1, outline);
            continue;
        }
        fill(x0, x - inner - 1, outline);
        fill(x - inner, x + inner, inside);
        fill(x + inner + 1, x1, outline);
    }
}

namespace {

std::uint8_t* visited_row(int y) { return &the_canvas.fill_visited[static_cast<std::size_t>(y) * canvas::width]; }

// Paints x0..x1 of row y and marks them visited; notes the changed part.
void fill_run(int x0, int x1, int y, std::uint32_t rgb) {
    std::memset(visited_row(y) + x0, 1, static_cast<std::size_t>(x1 - x0 + 1));
    fill_row(y, x0, x1, rgb);
}

// Written as a reduction over the whole canvas so that it vectorises.
bool canvas_has(std::uint32_t rgb) {
    unsigned found = 0;
    for (std::size_t i = 0; i < pixel_count; ++i) found |= the_canvas.pixels[i] == rgb;
    return found != 0;
}

// Paints every pixel of the canvas.
void fill_everything(std::uint32_t rgb) {
    for (int y = 0; y < canvas::height; ++y) fill_row(y, 0, canvas::width - 1, rgb);
}

// Pushes a seed for each run of open pixels of row y within x0..x1.
void seed_runs(int x0, int x1, int y, std::uint32_t border_rgb) {
    const std::uint32_t* row = &at(0, y);
    const std::uint8_t* seen = visited_row(y);
    bool in_run = false;
    for (int x = x0; x <= x1; ++x) {
        const bool open = !seen[x] && row[x] != border_rgb;
        if (open && !in_run) the_canvas.fill_seeds.emplace_back(x, y);
        in_run = open;
    }
}

}  // namespace

// Scanline fill with an explicit stack of seeds, so that filling the whole
// canvas takes no deep recursion. A visited map lets the fill pass through
// pixels that already have the fill colour. Where no pixel has the border
// colour every pixel is reachable, and one sweep paints them all.
void floodfill(int x, int y, int border) {
    const std::uint32_t border_rgb = palette[border & 15];
    if (!on_canvas(x, y) || at(x, y) == border_rgb) return;
    const std::uint32_t rgb = fill_rgb();
    if (!canvas_has(border_rgb)) {
        fill_everything(rgb);
        return;
    }
    std::vector<std::pair<int, int>>& seeds = the_canvas.fill_seeds;
    the_canvas.fill_visited.assign(pixel_count, 0);
    seeds.clear();
    seeds.emplace_back(x, y);
    while (!seeds.empty()) {
        const auto [sx, sy] = seeds.back();
        seeds.pop_back();
        const std::uint32_t* row = &at(0, sy);
        const std::uint8_t* seen = visited_row(sy);
        if (seen[sx] || row[sx] == border_rgb) continue;
        int left = sx, right = sx;
        while (left > 0 && !seen[left - 1] && row[left - 1] != border_rgb) --left;
        while (right < canvas::width - 1 && !seen[right + 1] && row[right + 1] != border_rgb) ++right;
        fill_run(left, right, sy, rgb);
        if (sy > 0) seed_runs(left, right, sy - 1, border_rgb);
        if (sy < canvas::height - 1) seed_runs(left, right, sy + 1, border_rgb);
    }
}

namespace {

// The kept text of this size and string, or null.
kept_text* find_text(const char* s) {
    for (kept_text& t : the_canvas.texts)
        if (t.size == state.text_size && t.text == s) return &t;
    return nullptr;
}

// Renders a text into the slot kept longest; the text is drawn nowhere yet.
kept_text& render_text(const char* s) {
    kept_text& t = the_canvas.texts[the_canvas.next_text];
    the_canvas.next_text = (the_canvas.next_text + 1) % kept_texts;
    t.size = state.text_size;
    t.text = s;
    t.width = text::render(t.size, s, t.coverage);
    t.generation = ~std::uint64_t{0};
    return t;
}

// True when drawing the text at (x, y) as the state
// says now would change no pixel. The generation first: it rules out most.
bool already_drawn(int x, int y, const char* s) {
    for (const kept_text& t : the_canvas.texts)
        if (t.generation == the_canvas.generation && t.x == x && t.y == y && t.colour == state.colour &&
            t.horizontal == state.horizontal && t.vertical == state.vertical && t.size == state.text_size &&
            t.text == s)
            return true;
    return false;
}

// The box, then the glyphs over it.
void draw_text(int x, int y, kept_text& t) {
    const int box_width = t.width;
    if (box_width > 0) {
        const text::cell cell = text::cell_of(t.size);
        const long long left = text_box_left(x, box_width);
        const long long top = text_box_top(y, cell);
        const std::uint32_t rgb = palette[state.colour];
        // Only the part of the box on the canvas.
        const int x0 = static_cast<int>(std::max(left, 0LL));
        const int x1 = static_cast<int>(std::min(left + box_width, static_cast<long long>(canvas::width)));
        const int y0 = static_cast<int>(std::max(top, 0LL));
        const int y1 = static_cast<int>(std::min(top + cell.height, static_cast<long long>(canvas::height)));
        for (int py = y0; py < y1 && x0 < x1; ++py) {
            // The coverage of row py from column x0 on.
            const std::uint8_t* coverage = t.coverage.data() + static_cast<std::size_t>(py - top) * box_width +
                                           static_cast<std::size_t>(x0 - left);
            write_row(py, x0, x1 - 1, [&](int px) {
                const unsigned c = coverage[px - x0];
                return c == 0 ? palette[BLACK] : c == 255 ? rgb : blend_over_black(rgb, c);
            });
        }
    }
    t.x = x;
    t.y = y;
    t.colour = state.colour;
    t.horizontal = state.horizontal;
    t.vertical = state.vertical;
    t.generation = the_canvas.generation;
}

}  // namespace

void outtextxy(int x, int y, const char* s) {
    if (already_drawn(x, y, s)) return;
    kept_text* t = find_text(s);
    if (!t) t = &render_text(s);
    draw_text(x, y, *t);
}
