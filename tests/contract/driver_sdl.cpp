// The SDL backend's driver: typed text handed to SDL as its own text
// events, which pass through the backend's event filter; the picture read
// from the window's surface, where the backend presents it.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>

#include "driver.h"

namespace driver {

int run_case(int (*test_case)()) { return test_case(); }

std::string make_start_fail() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    return {};
}

std::string no_window() { return {}; }
std::string not_real_time() { return {}; }

namespace {

// The window's X11 window, noted on the loop's thread when the loop starts
// (0: not on X11), for keys typed from another thread.
Window x11_window = 0;

void note_x11_window() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* window = SDL_GetWindowFromID(1);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        x11_window = info.info.x11.window;
}

// What a key typed brings on the window's connection besides the key: an
// event for the window (one the window ignores), sent over a connection of
// our own. On X11 the loop rests on its connection.
void send_the_window_an_event() {
    if (!x11_window) return;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x11_window;
    event.xclient.message_type = XInternAtom(display, "ZORVANTA_CONTRACT_KEY", False);
    event.xclient.format = 32;
    XSendEvent(display, x11_window, False, NoEventMask, &event);
    XCloseDisplay(display);
}

}  // namespace

void type(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
    send_the_window_an_event();
}

// The window is the program's first: SDL numbers windows from 1.
bool shown(std::vector<std::uint32_t>& out) {
    SDL_Window* window = SDL_GetWindowFromID(1);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface || surface->w < 800 || surface->h < 600) return false;
    out.resize(800 * 600);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            Uint32 pixel = 0;
            std::memcpy(&pixel, static_cast<const Uint8*>(surface->pixels) + y * surface->pitch +
                                    x * surface->format->BytesPerPixel,
                        surface->format->BytesPerPixel);
            Uint8 r, g, b;
            SDL_GetRGB(pixel, surface->format, &r, &g, &b);
            out[static_cast<std::size_t>(y) * 800 + x] = static_cast<std::uint32_t>(r) << 16 | g << 8 | b;
        }
    return true;
}

bool set_clock(std::int32_t) { return false; }
void run(pass_function pass, void* state) {
    note_x11_window();
    run_passes(pass, state);
}

}  // namespace driver
