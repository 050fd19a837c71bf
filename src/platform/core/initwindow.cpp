// Opening the window: the same steps, in the same order, whatever the
// backend (backend.h).
#include <string>

#include "backend.h"
#include "canvas.h"
#include "failure.h"
#include "graphics.h"
#include "keys.h"
#include "text.h"

namespace {

// A failed start-up: its cause told as every failure is, and status 1.
void check(const std::string& failure) {
    if (failure.empty()) return;
    report_failure(failure.c_str());
    backend::end_program(1);
}

}  // namespace

// The drawing area is always 800 x 600, there is one page and closing the
// window always ends the process, whatever is asked for. The face is
// checked before the window opens: a program that cannot draw its texts
// shows no window.
int initwindow(int, int, const char* title, int left, int top, bool, bool) {
    check(canvas::open());
    keys::clear();
    check(backend::open_display());
    check(text::open_face());
    check(backend::open_window(title, left, top));
    return 0;
}
