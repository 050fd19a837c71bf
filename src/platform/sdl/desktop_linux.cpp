// The SDL window on Linux: X11 (with its black background and its handlers
// for a lost display) or Wayland.
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "canvas.h"
#include "desktop.h"
#include "identity.h"
#include "quiet_stderr.h"
#include "session_bus.h"
#include "wayland.h"
#include "x11.h"
#include "x_server.h"

namespace desktop {
namespace {

bool on_x11() { return std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0; }

// How long a display server has to answer its first words before the
// program takes it for frozen: a live one answers in a moment, a busy one
// (an Xvfb beside a loaded test suite on two cores) within some 3 s.
constexpr int patience_ms = 5000;

// Only a real display will do: without one SDL would fall back to its
// offscreen driver and the game would run unseen. Where both are offered,
// X11 (through Xwayland) unless the compositor's outputs are scaled: an X11
// window is then drawn at the wrong size (GNOME) or resampled (KDE at a
// fractional scale), where on Wayland the game draws at the output's scale
// itself. A compositor without a seat, where keyboards come, is no display
// for the game; nor is a server that takes the connection and never
// answers (a frozen session), where SDL would wait for ever. SDL_VIDEODRIVER,
// when the user sets it, still wins over this choice. libwayland's
// complaints (no runtime folder) go nowhere, as SDL's do: the program has
// no other thread.
std::string choose_display_driver() {
    const char* x_display = std::getenv("DISPLAY");
    const bool x_silent = x_display && !x_server::answers(x_display, patience_ms);
    const bool x11 = x_display && !x_silent;
    constexpr char x_silent_line[] = "the X server does not answer";
    const char* driver = "x11";
    if (std::getenv("WAYLAND_DISPLAY") != nullptr) {
        wayland::offer offer;
        {
            const quiet_stderr quiet;
            offer = wayland::look_at_compositor(patience_ms);
        }
        const bool silent = offer.connected && !offer.answered;
        const bool seatless = offer.answered && !offer.seat;
        if (silent && x_silent) return "neither the Wayland compositor nor the X server answers";
        if (silent && !x11) return "the Wayland compositor does not answer";
        if (seatless && !x11) return "the Wayland compositor offers no keyboard (it has no seat)";
        if (x_silent && !offer.connected) return x_silent_line;
        if (silent || seatless)
            driver = "x11";
        else if (!x11 || offer.scale > 1)
            driver = x11 ? "wayland,x11" : "wayland";
        else
            driver = "x11,wayland";
    } else if (x_silent) {
        return x_silent_line;
    }
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver, SDL_HINT_DEFAULT);
    return {};
}

// Docks, task switchers and window lists match the window to the desktop
// entry by its class (X11) or app id (Wayland), which SDL takes from these.
void name_the_window_class() {
    setenv("SDL_VIDEO_X11_WMCLASS", identity::app_id, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", identity::app_id, 0);
}

}  // namespace

// A display whose connection is cut while the program writes to it would
// end the program by SIGPIPE, with no line: ignored, the write fails and
// the lost display is reported as such.
std::string prepare_display() {
    std::signal(SIGPIPE, SIG_IGN);
    session_bus::keep_sdl_off_a_silent_bus();
    name_the_window_class();
    return choose_display_driver();
}

bool display_lost(SDL_Window* window) { return window && wayland::connection_failed(window); }

// What the libraries beneath SDL print on their own (Xlib's "Authorization
// required", libwayland's complaints) goes nowhere. The program has no
// other thread: no failure line can be lost.
int open_video_quietly() {
    const quiet_stderr quiet;
    return SDL_Init(SDL_INIT_VIDEO);
}

void watch_display() {
    if (on_x11()) x11::end_when_display_lost();
}

Uint32 window_flags() { return on_x11() ? 0 : SDL_WINDOW_ALLOW_HIGHDPI; }

scaled::size picture_size(SDL_Window* window) {
    return on_x11() ? x11::stated_size(window) : scaled::size{canvas::width, canvas::height};
}

bool use_black_background(SDL_Window* window) { return x11::use_black_background(window); }

// SDL writing straight into the X window's pixels is the quickest way, where
// it knows their layout (16, 24 and 32 bits); elsewhere (Wayland, 30-bit
// X11) it shows its window surface through a texture.
bool draw_directly(SDL_Window* window) {
    const Uint32 layout = SDL_PIXELLAYOUT(SDL_GetWindowPixelFormat(window));
    return on_x11() && (layout == SDL_PACKEDLAYOUT_8888 || layout == SDL_PACKEDLAYOUT_565 ||
                        layout == SDL_PACKEDLAYOUT_1555);
}

void wait_for_event(SDL_Window* window, int timeout_ms) {
    if (!on_x11() || !x11::wait_for_event(window, timeout_ms)) SDL_WaitEventTimeout(nullptr, timeout_ms);
}

// A desktop program started from a launcher has its standard error in the
// session's log, the place its users and packagers look.
void show_failure(const char*) {}

}  // namespace desktop
