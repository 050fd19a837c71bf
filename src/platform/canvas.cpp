// The software canvas and the drawing operations of graphics.h.
#include "canvas.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "graphics.h"
#include "text.h"

namespace {

constexpr std::uint32_t palette[16] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x8080FF, 0x80FF80, 0x80FFFF, 0xFF8080, 0xFF80FF, 0xFFFF00, 0xFFFFFF};

struct drawing_state {
    int colour = WHITE;
    int fill_pattern = SOLID_FILL;
    int fill_colour = WHITE;
    int text_size = 3;
    int horizontal = LEFT_TEXT;
    int vertical = TOP_TEXT;
};

std::mutex canvas_mutex;
constexpr std::size_t pixel_count = std::size_t{canvas::width} * canvas::height;

// The pixels sit in one 2 MiB huge page where the system offers them: the
// first touch of a page costs far more than copying it, and every pixel is
// read at the first presentation. Fresh anonymous memory is zeroed, which
// is black. Failing to map it is fatal before main: nothing can be drawn.
std::uint32_t* map_pixel_store() {
    constexpr std::size_t huge_page = std::size_t{2} << 20;
    static_assert(pixel_count * sizeof(std::uint32_t) <= huge_page, "the canvas fits one huge page");
    // Twice the size, so that an aligned huge page lies inside; the rest is
    // given back.
    void* mapped = mmap(nullptr, 2 * huge_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + huge_page - 1) & ~(huge_page - 1);
    if (aligned > start) munmap(mapped, aligned - start);
    munmap(reinterpret_cast<void*>(aligned + huge_page), start + huge_page - aligned);
    madvise(reinterpret_cast<void*>(aligned), huge_page, MADV_HUGEPAGE);
    return reinterpret_cast<std::uint32_t*>(aligned);
}

std::uint32_t* const pixel_store = map_pixel_store();
canvas::rect changes{0, 0, 0, 0};  // the box around every change
bool changed_rows[canvas::height];   // the rows within it that changed
std::uint64_t generation = 0;  // counts pixel changes, so that "nothing changed since" is one comparison
void (*change_listener)() = nullptr;
drawing_state state;

// Scratch space reused from call to call, so drawing never allocates once warm.
std::vector<std::uint8_t> fill_visited;
std::vector<std::pair<int, int>> fill_seeds;
std::vector<int> ellipse_halves;

// Holds the canvas lock for one drawing call and, once the lock is released,
// wakes the window thread if this call was the first change since the last
// presentation.
class drawing_call {
public:
    drawing_call() : guard_(canvas_mutex), was_clean_(changes.empty()) {}
    ~drawing_call() {
        const bool wake = was_clean_ && !changes.empty();
        guard_.unlock();
        if (wake && change_listener) change_listener();
    }

private:
    std::unique_lock<std::mutex> guard_;
    bool was_clean_;
};

bool on_canvas(int x, int y) {
    return static_cast<unsigned>(x) < canvas::width && static_cast<unsigned>(y) < canvas::height;
}

std::uint32_t& at(int x, int y) { return pixel_store[y * canvas::width + x]; }

void note_change(int x, int y) {
    ++generation;
    changed_rows[y] = true;
    if (changes.empty()) {
        changes = {x, y, x + 1, y + 1};
        return;
    }
    changes.x0 = std::min(changes.x0, x);
    changes.y0 = std::min(changes.y0, y);
    changes.x1 = std::max(changes.x1, x + 1);
    changes.y1 = std::max(changes.y1, y + 1);
}

// Writes x0..x1 of row y with pixel_of(x), noting the part that changed.
template <typename PixelOf>
void write_row(int y, int x0, int x1, PixelOf pixel_of) {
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
// the game paints in one colour is already that colour.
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

void horizontal_line(int x0, int x1, int y, std::uint32_t rgb) {
    for (int x = x0; x <= x1; ++x) put(x, y, rgb);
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

int text_box_left(int x, int width) {
    switch (state.horizontal) {
        case CENTER_TEXT: return x - width / 2;
        case RIGHT_TEXT: return x - width;
        default: return x;
    }
}

int text_box_top(int y, const text::cell& cell) {
    switch (state.vertical) {
        case CENTER_TEXT: return y - cell.ascent + 1;
        case BOTTOM_TEXT: return y - cell.height + 1;
        default: return y;
    }
}

}  // namespace

namespace canvas {

std::uint32_t palette_rgb(int colour) { return palette[colour & 15]; }

void reset() {
    drawing_call call;
    // The storage starts zeroed, which is black: the first reset leaves it
    // so, sparing a write of every pixel at start-up.
    static bool written = false;
    state = drawing_state{};
    ++generation;
    if (!written) {
        written = true;
        return;
    }
    std::fill(pixel_store, pixel_store + pixel_count, palette[BLACK]);
    changes = {0, 0, width, height};
    std::fill(std::begin(changed_rows), std::end(changed_rows), true);
}

void set_change_listener(void (*listener)()) {
    std::lock_guard<std::mutex> guard(canvas_mutex);
    change_listener = listener;
}

std::mutex& lock() { return canvas_mutex; }

const std::uint32_t* pixels() { return pixel_store; }

namespace {

// Runs of rows y0..y1-1 for which holds(y), as wide as x0..x1-1. Runs
// closer than a few rows are joined: each box costs a request of its own.
template <typename RowTest>
bands bands_of_rows(int x0, int y0, int x1, int y1, RowTest holds) {
    constexpr int joined_gap = 8;
    bands found;
    for (int y = y0; y < y1; ++y) {
        if (!holds(y)) continue;
        rect* last = found.count > 0 ? &found.box[found.count - 1] : nullptr;
        if (last && (y - last->y1 < joined_gap || found.count == max_bands)) {
            last->y1 = y + 1;
        } else {
            found.box[found.count++] = {x0, y, x1, y + 1};
        }
    }
    return found;
}

}  // namespace

bands take_changes() {
    const rect taken = changes;
    changes = {0, 0, 0, 0};
    if (taken.empty()) return {};
    return bands_of_rows(taken.x0, taken.y0, taken.x1, taken.y1, [](int y) {
        const bool changed = changed_rows[y];
        changed_rows[y] = false;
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

std::uint32_t rgb_at(int x, int y) {
    std::lock_guard<std::mutex> guard(canvas_mutex);
    return on_canvas(x, y) ? at(x, y) : palette[BLACK];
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
    drawing_call call;
    const std::uint32_t rgb = palette[state.colour];
    horizontal_line(left, right, top, rgb);
    horizontal_line(left, right, bottom, rgb);
    for (int y = top + 1; y < bottom; ++y) {
        put(left, y, rgb);
        put(right, y, rgb);
    }
}

// A pixel belongs to the ellipse when it lies within the half-width of its
// row; the outline is every such pixel with a 4-neighbour outside.
void fillellipse(int x, int y, int x_radius, int y_radius) {
    x_radius = std::abs(x_radius);
    y_radius = std::abs(y_radius);
    // halves[i] is the half-width of row y - y_radius - 1 + i; -1 outside.
    ellipse_halves.assign(static_cast<std::size_t>(2 * y_radius + 3), -1);
    for (int dy = -y_radius; dy <= y_radius; ++dy) {
        const double t = y_radius == 0 ? 0.0 : static_cast<double>(dy) / y_radius;
        ellipse_halves[dy + y_radius + 1] =
            static_cast<int>(std::floor(x_radius * std::sqrt(std::max(0.0, 1.0 - t * t)) + 0.5));
    }
    drawing_call call;
    const std::uint32_t outline = palette[state.colour];
    const std::uint32_t inside = fill_rgb();
    for (int dy = -y_radius; dy <= y_radius; ++dy) {
        const int i = dy + y_radius + 1;
        const int half = ellipse_halves[i];
        const int edge = std::min(ellipse_halves[i - 1], ellipse_halves[i + 1]);
        const int row = y + dy;
        const int x0 = std::max(x - half, 0), x1 = std::min(x + half, canvas::width - 1);
        if (row < 0 || row >= canvas::height || x0 > x1) continue;
        // Inside up to the narrower neighbouring row, outline beyond it.
        const int inner = std::min(edge, half - 1);
        if (inner < 0) {
            fill_row(row, x0, x1, outline);
            continue;
        }
        fill_row(row, x0, std::min(x - inner - 1, x1), outline);
        fill_row(row, std::max(x - inner, x0), std::min(x + inner, x1), inside);
        fill_row(row, std::max(x + inner + 1, x0), x1, outline);
    }
}

namespace {

// Paints x0..x1 of row y and marks them visited; notes the changed part.
void fill_run(int x0, int x1, int y, std::uint32_t rgb) {
    std::memset(&fill_visited[static_cast<std::size_t>(y) * canvas::width + x0], 1,
                static_cast<std::size_t>(x1 - x0 + 1));
    fill_row(y, x0, x1, rgb);
}

// Written as a reduction over the whole canvas so that it vectorises.
bool canvas_has(std::uint32_t rgb) {
    unsigned found = 0;
    for (std::size_t i = 0; i < pixel_count; ++i) found |= pixel_store[i] == rgb;
    return found != 0;
}

// Paints every pixel of the canvas.
void fill_everything(std::uint32_t rgb) {
    for (int y = 0; y < canvas::height; ++y) fill_row(y, 0, canvas::width - 1, rgb);
}

// Pushes a seed for each run of open pixels of row y within x0..x1.
void seed_runs(int x0, int x1, int y, std::uint32_t border_rgb) {
    const std::uint32_t* row = &at(0, y);
    const std::uint8_t* seen = &fill_visited[static_cast<std::size_t>(y) * canvas::width];
    bool in_run = false;
    for (int x = x0; x <= x1; ++x) {
        const bool open = !seen[x] && row[x] != border_rgb;
        if (open && !in_run) fill_seeds.emplace_back(x, y);
        in_run = open;
    }
}

}  // namespace

// Scanline fill with an explicit stack of seeds, so the whole canvas can be
// filled on a small thread stack. A visited map lets the fill pass through
// pixels that already have the fill colour. Where no pixel has the border
// colour every pixel is reachable, and one sweep paints them all.
void floodfill(int x, int y, int border) {
    drawing_call call;
    const std::uint32_t border_rgb = palette[border & 15];
    if (!on_canvas(x, y) || at(x, y) == border_rgb) return;
    const std::uint32_t rgb = fill_rgb();
    if (!canvas_has(border_rgb)) {
        fill_everything(rgb);
        return;
    }
    fill_visited.assign(static_cast<std::size_t>(canvas::width) * canvas::height, 0);
    fill_seeds.clear();
    fill_seeds.emplace_back(x, y);
    while (!fill_seeds.empty()) {
        const auto [sx, sy] = fill_seeds.back();
        fill_seeds.pop_back();
        const std::uint32_t* row = &at(0, sy);
        const std::uint8_t* seen = &fill_visited[static_cast<std::size_t>(sy) * canvas::width];
        if (seen[sx] || row[sx] == border_rgb) continue;
        int left = sx, right = sx;
        while (left > 0 && !seen[left - 1] && row[left - 1] != border_rgb) --left;
        while (right < canvas::width - 1 && !seen[right + 1] && row[right + 1] != border_rgb) ++right;
        fill_run(left, right, sy, rgb);
        if (sy > 0) seed_runs(left, right, sy - 1, border_rgb);
        if (sy < canvas::height - 1) seed_runs(left, right, sy + 1, border_rgb);
    }
}

// Under the canvas lock.
void draw_text(int x, int y, const text::rendering& glyphs) {
    const int box_width = glyphs.width;
    if (box_width <= 0) return;
    const text::cell cell = text::cell_of(state.text_size);
    const int left = text_box_left(x, box_width);
    const int top = text_box_top(y, cell);
    const std::uint32_t rgb = palette[state.colour];
    // Only the part of the box on the canvas.
    const int x0 = std::max(left, 0), x1 = std::min(left + box_width, canvas::width);
    const int y0 = std::max(top, 0), y1 = std::min(top + cell.height, canvas::height);
    for (int py = y0; py < y1; ++py) {
        const std::uint8_t* coverage = glyphs.coverage + static_cast<std::size_t>(py - top) * box_width;
        write_row(py, x0, x1 - 1, [&](int px) {
            const unsigned c = coverage[px - left];
            return c == 0 ? palette[BLACK] : c == 255 ? rgb : blend_over_black(rgb, c);
        });
    }
}

// A text drawn again at the same place, in the same style, with no pixel
// of the canvas changed since it was last drawn there, would change
// nothing: the game's clock and its label are drawn on every pass.
struct text_drawing {
    int x = 0, y = 0, size = 0, colour = 0, horizontal = 0, vertical = 0;
    std::string text;
    std::uint64_t generation = ~std::uint64_t{0};

    bool same(int at_x, int at_y, const char* s) const {
        return x == at_x && y == at_y && size == state.text_size && colour == state.colour &&
               horizontal == state.horizontal && vertical == state.vertical && text == s;
    }
};
text_drawing recent_texts[4];
int next_recent_text = 0;

// Under the canvas lock. True when the text is already on the canvas as asked.
bool text_already_drawn(int x, int y, const char* s) {
    for (text_drawing& drawn : recent_texts)
        if (drawn.generation == generation && drawn.same(x, y, s)) return true;
    return false;
}

void remember_text(int x, int y, const char* s) {
    text_drawing& drawn = recent_texts[next_recent_text];
    next_recent_text = (next_recent_text + 1) % 4;
    drawn.x = x;
    drawn.y = y;
    drawn.size = state.text_size;
    drawn.colour = state.colour;
    drawn.horizontal = state.horizontal;
    drawn.vertical = state.vertical;
    drawn.text.assign(s);
    drawn.generation = generation;
}

void outtextxy(int x, int y, const char* s) {
    {
        std::lock_guard<std::mutex> guard(canvas_mutex);
        if (text_already_drawn(x, y, s)) return;
    }
    // Rendered outside the lock: a new glyph can take a while.
    const text::rendering glyphs = text::render(state.text_size, s);
    drawing_call call;
    draw_text(x, y, glyphs);
    remember_text(x, y, s);
}
