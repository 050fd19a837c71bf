// The web backend: the game in a browser's page, built with emscripten.
//
// Does: the canvas at the screen's device pixels (blocks at a whole
// ratio, else the next whole one smoothed down; smoothed below 800 x 600
// device pixels), the keys as soon as the page shows, keys of its own on
// a touch screen, AltGr's character as on the desktop; a page shown again
// after its tab was hidden (where the browser slows its timers) brought up
// to date at once.
// Does not: close (there is no window: "3.Exit" ends the game, the page
// says so and that reloading it plays again); wait (the browser runs the
// passes, below); give any key with an Alt (a page cannot tell the two
// Alts apart while a letter is typed); take the browser's own keys (Ctrl's,
// the function keys); draw the desktop's random stimuli (emscripten's
// rand, musl's).
//
// A page may not wait: the browser runs the passes from its own callbacks,
// on the page's one thread. A key press runs them at once, from its event;
// a running game's clock, from a timer set for the moment the last pass
// named; nothing runs while nothing is due. After the passes the changed
// boxes of the canvas go onto the page's canvas. The page's side (the
// canvas, the key events, the title) is page.js.
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "backend.h"
#include "canvas.h"
#include "identity.h"
#include "page_keys.h"
#include "keys.h"
#include "page.h"
#include "passes.h"
#include "scaled.h"

namespace {

// The game's pass, when it is due, and the timer that runs it then.
pass_function the_pass = nullptr;
void* the_state = nullptr;
passes::schedule schedule;
long due_timer = 0;  // 0: none set

// The value of the key press being handed over (KeyboardEvent.key).
char key_value[64];

// A box of the canvas as the page's canvases take it: red, green, blue and
// alpha, the game's and the shown one's; each box's rows one after the
// other, so that the browser reads the box's pixels and no more.
std::uint32_t rgba[canvas::width * canvas::height];
// Only what was just made of it goes onto the page: it is never cleared.
scaled::picture view;
std::unique_ptr<std::uint32_t[]> view_rgba;
// Whether any of the canvas has gone onto the page yet: till then the
// shown canvas is the black a canvas starts as, whatever its size.
bool put_any = false;

void cancel_due_timer() {
    if (due_timer != 0) emscripten_clear_timeout(due_timer);
    due_timer = 0;
}

// A canvas pixel, 0x00RRGGBB, as the bytes red, green, blue, opaque.
std::uint32_t rgba_of(std::uint32_t rgb) {
    return 0xFF000000u | (rgb & 0x0000FF00u) | ((rgb >> 16) & 0xFFu) | ((rgb & 0xFFu) << 16);
}

// The shown canvas's pixels of a box of the canvas, by the rule for scales.
void put_view_box(const canvas::rect& box) {
    if (!view_rgba) return;
    const canvas::rect d = view.device_box(box);
    const std::size_t count = static_cast<std::size_t>(d.x1 - d.x0) * (d.y1 - d.y0);
    view.render(canvas::pixels(), d, view_rgba.get(), d.x1 - d.x0);
    for (std::size_t i = 0; i < count; ++i) view_rgba[i] = rgba_of(view_rgba[i]);
    zv_page_put_view(view_rgba.get(), d.x0, d.y0, d.x1 - d.x0, d.y1 - d.y0);
}

void put_box(const canvas::rect& box) {
    const std::uint32_t* pixels = canvas::pixels();
    std::uint32_t* out = rgba;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) *out++ = rgba_of(pixels[y * canvas::width + x]);
    zv_page_put(rgba, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
    put_view_box(box);
    put_any = true;
}

void run_due_passes();

void on_due_timer(void*) {
    due_timer = 0;
    run_due_passes();
}

// The passes that are due, then what they drew onto the page, and the
// timer for the next one.
void run_due_passes() {
    while (schedule.due()) schedule.run(the_pass, the_state);
    canvas::copy_boxes(canvas::copy::changes, put_box);
    cancel_due_timer();
    const std::int64_t due_in = schedule.ms_until_due();
    if (due_in >= 0) due_timer = emscripten_set_timeout(on_due_timer, static_cast<double>(due_in), nullptr);
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int zv_key_pressed(unsigned modifiers) {
    int entries[sizeof key_value];
    const int count = web_keys::entries_for_key(key_value, modifiers, entries);
    const bool taken = web_keys::taken_from_browser(key_value, modifiers, count);
    if (count > 0) {
        keys::push(entries, count);
        if (the_pass) run_due_passes();
    }
    return taken;
}

// The scale the view takes, in device pixels to a canvas pixel, for the
// device pixel ratio and the room the page leaves it (device pixels).
extern "C" EMSCRIPTEN_KEEPALIVE double zv_page_view_scale(double ratio, double room_width, double room_height) {
    return scaled::shown_scale(ratio, room_width, room_height, scaled::fit::any_scale);
}

extern "C" EMSCRIPTEN_KEEPALIVE void zv_page_view_sized(int width, int height) {
    view = scaled::picture(width, height);
    view_rgba.reset(new std::uint32_t[static_cast<std::size_t>(width) * height]);
    // Sized as the page opens, before the first pass, it stays black.
    if (put_any) put_view_box({0, 0, canvas::width, canvas::height});
}

// A hidden page's timer may fire late: shown again, what is due runs now.
extern "C" EMSCRIPTEN_KEEPALIVE void zv_page_shown() {
    if (the_pass) run_due_passes();
}

namespace backend {

std::string open_display() {
    return zv_page_has_canvas() ? std::string() : "the page has no canvas with the id \"screen\"";
}

// The page is the window: its canvas starts black, as the canvas does.
std::string open_window(const char* title, int, int) {
    zv_page_open(title, identity::icon_rgba, identity::icon_side, key_value, sizeof key_value);
    return {};
}

void close_window() {
    cancel_due_timer();
    zv_page_close();
}

// The first pass runs in a task of its own, after the one that opened
// the page: neither keeps the page busy long.
void run_passes(pass_function pass, void* state) {
    the_pass = pass;
    the_state = state;
    due_timer = emscripten_set_timeout(on_due_timer, 0, nullptr);
    emscripten_exit_with_live_runtime();
}

// The page's monotonic clock (performance.now()).
std::int32_t clock_ms() {
    const auto ms = static_cast<std::int64_t>(std::floor(emscripten_get_now()));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

int random() { return std::rand(); }

void show_failure(const char* line) { zv_page_say((std::string("zorvanta: ") + line).c_str()); }

// Nothing is left running: no timer, no key listener.
void end_program(int status) {
    close_window();
    zv_page_end(status);
    emscripten_force_exit(status);
}

}  // namespace backend
