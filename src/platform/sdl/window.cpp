// The SDL backend's window: an SDL2 window on a thread of its own (the
// passes run on the game's thread, main_loop.cpp).
//
// The thread sleeps until its waker wakes it: the game thread's first
// canvas change after a presentation, or an event from the display. Typed
// keys go into the key queue straight from SDL's event filter. The thread
// copies what the canvas says changed into the window surface (no GPU
// renderer: the X11 framebuffer path is the quickest here). Closing the
// window ends the process at once with status 0. What differs between
// systems is in desktop.h.
#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "backend.h"
#include "canvas.h"
#include "desktop.h"
#include "end_at_once.h"
#include "identity.h"
#include "key_events.h"
#include "present.h"
#include "waker.h"

namespace {

std::thread window_thread;
std::atomic<bool> closing{false};
// Set by the window thread once it has chosen how to sleep; kept to the
// end of the process, since the game thread may still be waking it.
std::unique_ptr<waker> window_waker;
std::atomic<waker*> chosen_waker{nullptr};

// The user closed the window: end here, whatever the game thread is doing.
[[noreturn]] void end_on_close() { end_at_once(0); }

void wake_window() {
    if (waker* w = chosen_waker.load()) w->wake();
}

// Copies what the canvas says into the window; returns whether anything
// was copied.
bool present(SDL_Window* window, SDL_Surface* source, canvas::copy what) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return false;
    SDL_Rect areas[2 * canvas::max_bands];
    const int count = sdl_present::copy_into(source, target, what, areas);
    if (count == 0) return false;
    SDL_UpdateWindowSurfaceRects(window, areas, count);
    return true;
}

// After a change of size the window's surface is new: the picture at the
// top left, black around it.
void present_whole_picture(SDL_Window* window, SDL_Surface* source) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_Rect areas[2 * canvas::max_bands];
    if (sdl_present::copy_into(source, target, canvas::copy::everything, areas) > 0) SDL_UpdateWindowSurface(window);
}

// Exposed parts of the window show its background until they are copied
// again.
void handle_window_event(const SDL_WindowEvent& event, SDL_Window* window, SDL_Surface* source,
                         canvas::copy on_exposure) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE: end_on_close();
        case SDL_WINDOWEVENT_SIZE_CHANGED: present_whole_picture(window, source); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED: present(window, source, on_exposure); break;
        default: break;
    }
}

// The icon beside the caption and in the task switcher (_NET_WM_ICON on
// X11; Wayland takes it from the desktop entry).
void give_window_icon(SDL_Window* window) {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<unsigned char*>(identity::icon_rgba), identity::icon_side, identity::icon_side, 32,
        identity::icon_side * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The window thread found it cannot show the game: end the process from
// here, since the game thread is already drawing.
[[noreturn]] void fail_in_window(const char* cause) {
    end_at_once(1, (std::string(cause) + ": " + SDL_GetError()).c_str());
}

// Where SDL cannot write into the window's own pixels, it shows its window
// surface through a texture. Before the surface is first asked for.
void choose_window_surface(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, desktop::draw_directly(window) ? "0" : "1");
}

// The window thread's whole life: open the window, present, take events.
void run_window(std::string title, int left, int top) {
    desktop::name_window_thread();
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), left, top, canvas::width, canvas::height, SDL_WINDOW_HIDDEN);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(canvas::pixels()), canvas::width, canvas::height, 32,
        canvas::width * 4, SDL_PIXELFORMAT_RGB888);
    if (!window || !source) fail_in_window("cannot open the window");
    choose_window_surface(window);
    if (!SDL_GetWindowSurface(window)) fail_in_window("cannot draw into the window");
    give_window_icon(window);
    // Where the window comes up black, as the canvas starts, the first copy
    // holds only what has been drawn; elsewhere it holds everything.
    const bool black_background = desktop::use_black_background(window);
    window_waker = desktop::make_waker(window);
    if (!window_waker) window_waker = make_sdl_waker();
    chosen_waker = window_waker.get();
    canvas::set_change_listener(wake_window);
    SDL_ShowWindow(window);
    SDL_SetEventFilter(sdl_keys::take_keys, nullptr);
    SDL_StartTextInput();
    desktop::map_surface_pages(window);
    const canvas::copy on_exposure = black_background ? canvas::copy::changes_and_not_black : canvas::copy::everything;
    present(window, source, black_background ? canvas::copy::changes : canvas::copy::everything);

    // Sleeps only after a turn that found no event and copied nothing: a
    // copy waits for the display server's reply, and Xlib keeps the events
    // that come meanwhile in its own queue, where poll cannot see them.
    for (;;) {
        bool had_events = false;
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            had_events = true;
            if (event.type == SDL_QUIT) end_on_close();
            if (event.type == SDL_WINDOWEVENT) handle_window_event(event.window, window, source, on_exposure);
        }
        if (closing) break;
        const bool copied = present(window, source, canvas::copy::changes);
        if (!had_events && !copied) window_waker->sleep();
    }
    SDL_FreeSurface(source);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

}  // namespace

namespace backend {

// SDL's video opens on the game thread before any other thread runs: it
// sets the process's locale for a moment (fontconfig reads the locale), and
// it reads the input method's compose table through stdio, which takes a
// lock for every character once the process has a second thread.
std::string open_display() {
    desktop::prepare_display();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (desktop::open_video_quietly() != 0)
        return std::string("no display to open the window on (") + SDL_GetError() + ")";
    desktop::watch_display();
    return {};
}

// The window thread opens the window while the game thread looks up the
// font and draws the first screen.
std::string open_window(const char* title, int left, int top) {
    window_thread = std::thread(run_window, std::string(title), left, top);
    return {};
}

void close_window() {
    if (!window_thread.joinable()) return;
    canvas::set_change_listener(nullptr);
    closing = true;
    wake_window();
    window_thread.join();
}

int random() { return std::rand(); }

void show_failure(const char* line) { desktop::show_failure(line); }

void end_program(int status) { std::exit(status); }

}  // namespace backend
