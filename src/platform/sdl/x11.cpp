// The SDL window on X11: a black background, and the end of the program
// when the display is lost.
#include "x11.h"

#include <SDL_syswm.h>
#include <X11/Xresource.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>

#include "canvas.h"
#include "display_size.h"
#include "end_at_once.h"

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

constexpr char connection_lost[] = "the connection to the display was lost";

int on_connection_lost(Display*) { end_at_once(1, connection_lost); }

// Whether the server closes the connection within a moment. A server going
// away (Xwayland, when its compositor stops) may first answer with errors
// about the windows it is tearing down: those are not the cause. What is
// still to be read is read and dropped: the program ends either way.
bool connection_closing(Display* display) {
    using namespace std::chrono;
    const int fd = ConnectionNumber(display);
    const auto deadline = steady_clock::now() + milliseconds(250);
    char unread[4096];
    for (;;) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        pollfd connection{fd, POLLIN, 0};
        if (left <= 0 || poll(&connection, 1, static_cast<int>(left)) <= 0) return false;
        if (connection.revents & (POLLHUP | POLLERR)) return true;
        const ssize_t got = recv(fd, unread, sizeof unread, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) return true;
    }
}

int on_x_error(Display* display, XErrorEvent* error) {
    if (connection_closing(display)) end_at_once(1, connection_lost);
    char text[160];
    XGetErrorText(display, error->error_code, text, sizeof text);
    end_at_once(1, (std::string("the display refused the window's request (") + text + ")").c_str());
}

// The Xft.dpi resource in the database the desktop keeps on the root
// window (xrdb; GNOME's and KDE's settings daemons write it), or 0.
double xft_dpi(Display* display) {
    const char* resources = XResourceManagerString(display);
    if (!resources) return 0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database) return 0;
    char* type = nullptr;
    XrmValue value{};
    double dpi = 0;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
        dpi = std::strtod(value.addr, nullptr);
    XrmDestroyDatabase(database);
    return dpi;
}

}  // namespace

namespace x11 {

scaled::size stated_size(SDL_Window* window) {
    const x11_window w = x11_window_of(window);
    if (!w.display) return {canvas::width, canvas::height};
    return display_size::on_window_display(window, scaled::scale_of_dpi(xft_dpi(w.display)));
}

bool use_black_background(SDL_Window* window) {
    const x11_window w = x11_window_of(window);
    if (!w.display) return false;
    XSetWindowBackground(w.display, w.window, BlackPixel(w.display, DefaultScreen(w.display)));
    return true;
}

bool wait_for_event(SDL_Window* window, int timeout_ms) {
    const x11_window w = x11_window_of(window);
    if (!w.display) return false;
    pollfd connection{ConnectionNumber(w.display), POLLIN, 0};
    poll(&connection, 1, timeout_ms);
    return true;
}

void end_when_display_lost() {
    XSetIOErrorHandler(on_connection_lost);
    XSetErrorHandler(on_x_error);
}

}  // namespace x11
