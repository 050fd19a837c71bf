// Opening the window: the same steps, in the same order, whatever the
// backend (backend.h).
#include <string>

#include "backend.h"
#include "beside.h"
#include "canvas.h"
#include "failure.h"
#include "graphics.h"
#include "keys.h"
#include "text.h"

namespace {

// A failed start-up: its cause told as every failure is, and status 1.
[[noreturn]] void fail_to_start(const std::string& cause) {
    report_failure(cause.c_str());
    backend::end_program(1);
}

void check(const std::string& failure) {
    if (!failure.empty()) fail_to_start(failure);
}

}  // namespace

// The drawing area is always 800 x 600, there is one page and closing the
// window always ends the process, whatever is asked for.
int initwindow(int, int, const char* title, int left, int top, bool, bool) {
    check(canvas::open());
    keys::clear();
    check(backend::open_display());
    // The face is looked up while the window opens: each takes a while.
    std::string window_failure, font_failure;
    run_beside([&] { window_failure = backend::open_window(title, left, top); },
               [&] { font_failure = text::open_face(); });
    check(window_failure);
    if (!font_failure.empty()) {
        backend::close_window();
        fail_to_start(font_failure);
    }
    return 0;
}
