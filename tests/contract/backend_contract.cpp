// The contract every backend keeps (backend.h), tested the same way on
// each that can run here, through its driver (driver.h):
//   backend_contract_<backend> CASE
// CASE is keys, schedule, boxes, at_once, rest, clock or failed_start. A
// case ends with status
// 0 when the backend keeps the contract, else with a line saying what it
// did; "skipped: <why>" where the backend cannot be tested so.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "canvas.h"
#include "driver.h"
#include "graphics.h"

namespace {

constexpr std::int32_t patience_ms = 10000;  // for what must come within it

int skipped(const std::string& why) {
    std::printf("skipped: %s\n", why.c_str());
    return 0;
}

[[noreturn]] void verdict(bool kept, const std::string& what) {
    if (!kept) std::fprintf(stderr, "%s\n", what.c_str());
    runtime::exit(kept ? 0 : 2);
}

std::uint32_t since(std::int32_t start) {
    return static_cast<std::uint32_t>(runtime::clock()) - static_cast<std::uint32_t>(start);
}

void open() { initwindow(800, 600, "contract", 0, 0, false, true); }

// The window, where the backend opens one: its loop, keys and clock are
// tested without, where it opens none.
void open_if_any() {
    if (driver::no_window().empty()) open();
}

// Keys typed come out of the queue all, in order, as the entries of their
// characters (outside ASCII, their Windows-1250 bytes).
struct keys_case {
    std::int32_t start;
    std::vector<int> read;
};
const std::vector<int> typed_entries = {'A', 'z', '0', ' ', 0xE3, '?', 'b'};

next_pass read_keys(void* state) {
    auto& c = *static_cast<keys_case*>(state);
    while (kbhit()) c.read.push_back(getch());
    if (c.read.size() >= typed_entries.size())
        verdict(c.read == typed_entries, "the keys came out otherwise than typed");
    if (since(c.start) > patience_ms)
        verdict(false, "waited 10 s for the typed keys; " + std::to_string(c.read.size()) + " came");
    return {true, c.start, 100};
}

int keys() {
    open_if_any();
    static keys_case c{runtime::clock(), {}};
    for (const char* text : {"Az0", " ", "\xC4\x83", "\xE2\x98\x83", "b"}) driver::type(text);
    driver::run(read_keys, &c);
    return 3;
}

// With nothing typed, a pass that names a moment is followed by one
// within each step of the clock after it (never before the moment is
// due); also across the clock's wrap, where the clock can be set.
struct schedule_case {
    std::int32_t start;
    std::vector<std::uint32_t> at;  // milliseconds from the start
};
constexpr std::int32_t step_ms = 250;
constexpr int steps = 8;

next_pass note_pass(void* state) {
    auto& c = *static_cast<schedule_case*>(state);
    c.at.push_back(since(c.start));
    if (c.at.back() >= step_ms * steps) {
        std::string missed;
        for (int k = 1; k < steps; ++k) {
            bool seen = false;
            for (std::uint32_t t : c.at) seen = seen || (t >= std::uint32_t(k * step_ms) && t < std::uint32_t((k + 1) * step_ms));
            if (!seen) missed += " " + std::to_string(k * step_ms);
        }
        verdict(missed.empty(), "no pass in the step after the moments (ms from the first):" + missed);
    }
    return {true, c.start, step_ms};
}

int schedule() {
    open_if_any();
    // Half a second before the clock wraps, where the driver can set it.
    const bool wraps = driver::set_clock(0x7FFFFFFF - 500);
    static schedule_case c{runtime::clock(), {}};
    if (!wraps) std::printf("the clock's wrap not tested: this backend's clock cannot be set\n");
    driver::run(note_pass, &c);
    return 3;
}

// What the backend presents is the canvas: after the first screen, and
// after a change in two places far apart.
struct boxes_case {
    int step;
};

bool shows_canvas() {
    std::vector<std::uint32_t> picture;
    return driver::shown(picture) &&
           std::memcmp(picture.data(), canvas::pixels(), picture.size() * sizeof(std::uint32_t)) == 0;
}

// A pass that changed a pixel is followed at once by another, with no
// presentation between: each check comes two passes after a change.
next_pass check_boxes(void* state) {
    auto& c = *static_cast<boxes_case*>(state);
    switch (c.step++) {
        case 0:
            setcolor(YELLOW);
            rectangle(10, 10, 300, 200);
            settextstyle(TRIPLEX_FONT, HORIZ_DIR, 4);
            outtextxy(400, 300, "1.Start");
            break;
        case 2:
            if (!shows_canvas()) verdict(false, "the first picture presented is not the canvas");
            setfillstyle(SOLID_FILL, LIGHTRED);
            fillellipse(700, 520, 40, 30);
            setcolor(CYAN);
            rectangle(0, 0, 799, 599);
            break;
        case 4: verdict(shows_canvas(), "the picture presented after the changes is not the canvas");
        default: break;
    }
    return {true, runtime::clock(), 100};
}

// Runs the loop with the pass where the backend presents a picture a test
// can read.
int run_reading_picture(pass_function pass, void* state) {
    if (!driver::no_window().empty()) return skipped(driver::no_window());
    std::vector<std::uint32_t> probe;
    open();
    if (!driver::shown(probe)) return skipped("the backend presents nothing a test can read");
    driver::run(pass, state);
    return 3;
}

int boxes() {
    static boxes_case c{0};
    return run_reading_picture(check_boxes, &c);
}

// A pass that changed a pixel is followed by the next before anything is
// presented, however long the first took (longer than any turn of the
// loop): the picture is never shown half drawn.
struct at_once_case {
    int step;
};

// Whether the picture presented last shows the canvas's pixel at x, y.
bool shows_canvas_at(int x, int y) {
    std::vector<std::uint32_t> picture;
    const std::size_t at = static_cast<std::size_t>(y) * canvas::width + x;
    return driver::shown(picture) && picture[at] == canvas::pixels()[at];
}

next_pass draw_slowly(void* state) {
    auto& c = *static_cast<at_once_case*>(state);
    switch (c.step++) {
        case 0: {
            setcolor(YELLOW);
            rectangle(10, 10, 300, 200);
            const std::int32_t began = runtime::clock();
            while (since(began) < 100) {}  // a pass slower than a turn
            break;
        }
        case 1: verdict(!shows_canvas_at(10, 10), "the change of a pass presented before the next pass");
        default: break;
    }
    return {true, runtime::clock(), 100};
}

int at_once() {
    static at_once_case c{0};
    return run_reading_picture(draw_slowly, &c);
}

// A key typed while the loop rests, until a moment far off, ends the rest:
// the key's pass comes before that moment. The key is typed from another
// thread once the loop's thread sleeps.
constexpr std::int32_t far_off_ms = 20000;
struct rest_case {
    std::int32_t start;
    pid_t loop_thread;
    std::thread typist;
};

// The state the kernel gives the thread ('S': asleep, waiting).
char state_of(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end_of_name = line.rfind(')');
    return end_of_name == std::string::npos || end_of_name + 2 >= line.size() ? '?' : line[end_of_name + 2];
}

void type_once_asleep(pid_t loop_thread) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_ms);
    while (state_of(loop_thread) != 'S') {
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "waited 10 s for the loop to rest after its first pass: its thread never slept\n");
            std::_Exit(2);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    driver::type("k");
}

next_pass take_key(void* state) {
    auto& c = *static_cast<rest_case*>(state);
    if (kbhit()) {
        const std::uint32_t at = since(c.start);
        c.typist.join();
        verdict(getch() == 'k' && at < std::uint32_t(far_off_ms),
                "the key typed during the rest was taken " + std::to_string(at) + " ms after the first pass");
    }
    if (c.typist.joinable()) {
        c.typist.detach();
        verdict(false, "a pass with no key before the moment named");
    }
    c.typist = std::thread(type_once_asleep, c.loop_thread);
    return {true, c.start, far_off_ms};
}

int rest() {
    if (!driver::not_real_time().empty()) return skipped(driver::not_real_time());
    open_if_any();
    static rest_case c{runtime::clock(), gettid(), {}};
    driver::run(take_key, &c);
    return 3;
}

// The clock is real time in milliseconds: over a stretch of the system's
// monotonic clock it moves on as much, within the millisecond each
// reading rounds off and the time the readings took.
int real_clock() {
    if (!driver::not_real_time().empty()) return skipped(driver::not_real_time());
    using std::chrono::steady_clock;
    const auto ms = [](steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    const auto before = steady_clock::now();
    const std::int32_t first = runtime::clock();
    const auto from = steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the stretch measured
    const auto to = steady_clock::now();
    const std::int32_t last = runtime::clock();
    const auto after = steady_clock::now();
    const double moved = static_cast<std::uint32_t>(last) - static_cast<std::uint32_t>(first);
    const bool kept = moved > ms(to - from) - 2 && moved < ms(after - before) + 2;
    if (!kept)
        std::fprintf(stderr, "the clock moved on %.0f over %.1f ms of the system's clock\n", moved, ms(to - from));
    return kept ? 0 : 2;
}

// A start that cannot open the window prints one line, "zorvanta: " and
// the cause, and ends with status 1 (checked by the caller).
int failed_start() {
    const std::string cannot = driver::make_start_fail();
    if (!cannot.empty()) return skipped(cannot);
    open();
    std::fprintf(stderr, "started without a display\n");
    return 3;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string name = argc > 1 ? argv[1] : "";
    int (*test_case)() = name == "keys"           ? keys
                         : name == "schedule"     ? schedule
                         : name == "boxes"        ? boxes
                         : name == "at_once"      ? at_once
                         : name == "rest"         ? rest
                         : name == "clock"        ? real_clock
                         : name == "failed_start" ? failed_start
                                                  : nullptr;
    if (!test_case) {
        std::fprintf(stderr, "usage: %s keys|schedule|boxes|at_once|rest|clock|failed_start\n", argv[0]);
        return 64;
    }
    return driver::run_case(test_case);
}
