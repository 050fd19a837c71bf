// The SDL window on X11: a black background, and a wake-up that needs no
// trip through the X server. The window thread polls the display
// connection together with an eventfd, which the game thread writes.
#include "x11.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "end_at_once.h"
#include "waker.h"

namespace {

// The window's X11 display and window, or a null display when the window
// is not on X11.
struct x11_window {
    Display* display = nullptr;
    Window window = 0;
};

x11_window x11_window_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return {info.info.x11.display, info.info.x11.window};
}

class x11_waker final : public waker {
public:
    x11_waker(int connection, int wake_fd) : connection_(connection), wake_fd_(wake_fd) {}
    ~x11_waker() override { close(wake_fd_); }

    // A write of one to an eventfd cannot fail short of a full counter.
    void wake() override {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(wake_fd_, &one, sizeof one);
    }

    void sleep() override {
        pollfd watched[2] = {{connection_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
        if (poll(watched, 2, -1) > 0 && (watched[1].revents & POLLIN)) {
            std::uint64_t count;  // read only to reset the counter
            [[maybe_unused]] const ssize_t got = read(wake_fd_, &count, sizeof count);
        }
    }

private:
    int connection_;
    int wake_fd_;
};

int on_connection_lost(Display*) { end_at_once(1, "the connection to the display was lost"); }

int on_x_error(Display* display, XErrorEvent* error) {
    char text[160];
    XGetErrorText(display, error->error_code, text, sizeof text);
    end_at_once(1, (std::string("the display refused the window's request (") + text + ")").c_str());
}

}  // namespace

namespace x11 {

bool use_black_background(SDL_Window* window) {
    const x11_window w = x11_window_of(window);
    if (!w.display) return false;
    XSetWindowBackground(w.display, w.window, BlackPixel(w.display, DefaultScreen(w.display)));
    return true;
}

void end_when_display_lost() {
    XSetIOErrorHandler(on_connection_lost);
    XSetErrorHandler(on_x_error);
}

std::unique_ptr<waker> make_waker(SDL_Window* window) {
    const x11_window w = x11_window_of(window);
    if (!w.display) return nullptr;
    const int wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_fd < 0) return nullptr;
    return std::make_unique<x11_waker>(ConnectionNumber(w.display), wake_fd);
}

}  // namespace x11
