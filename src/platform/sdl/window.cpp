// The SDL backend's window: an SDL2 window on the game's thread.
//
// Does: Linux (X11, Wayland natively or through Xwayland) and Windows; a
// window of 800 x 600 pixels times the desktop's scale (X11's Xft.dpi, a
// Wayland output's whole scale, each Windows monitor's), each pixel a
// sharp block at a whole scale, else a block of the next whole scale
// smoothed down; displays of 16, 24 and 30 bits; the window closed ends
// the program with status 0; a display server silent for 5 s counts as
// none (the other is taken where it answers); a start that fails or a
// display lost under the game: one line on standard error (on Windows a
// message box too) and status 1.
// Does not: tell AltGr from the right Alt (SDL cannot: the right Alt
// counts as AltGr); draw at a fractional scale on Wayland itself (SDL 2
// draws at the next whole scale, the compositor shrinks the picture);
// fill a window a window manager made another size (the picture stays at
// its top left, black around it); draw the same random stimuli on both
// systems (the C runtime's rand: glibc's on Linux, msvcrt's on Windows).
//
// SDL's video, the window, its events and its copies all stay on the one
// thread that runs the passes, so a key goes from the display to the pass
// and to the screen without a hand-over between threads. Typed keys go
// into the key queue straight from SDL's event filter. The canvas is
// copied into the window surface, which SDL writes straight into the
// window's pixels where it knows their layout (X11 at 16, 24 and 32 bits,
// Windows: the quickest way) and shows through a texture elsewhere
// (Wayland, 30-bit X11). What differs between systems is in desktop.h.
#include "window.h"

#include <SDL.h>

#include <atomic>
#include <string>

#include "backend.h"
#include "canvas.h"
#include "desktop.h"
#include "end_at_once.h"
#include "graphics.h"
#include "identity.h"
#include "key_events.h"
#include "keys.h"
#include "present.h"

namespace {

struct open_window_record {
    SDL_Window* window = nullptr;
    SDL_Surface* source = nullptr;  // the canvas's pixels as a surface
    sdl_present::shown_picture picture;
    canvas::copy next_copy = canvas::copy::changes;
    canvas::copy on_exposure = canvas::copy::changes;
} shown;

// SDL's own wait ends only for an event that reaches its queue, and keys
// never do: the first key since the last look leaves one event of ours
// there.
Uint32 keys_waiting_event = 0;
std::atomic<bool> keys_waiting_queued{false};

// The user closed the window: end here, whatever the pass was doing. SDL
// reports a compositor gone as a quit too: that is a lost display.
[[noreturn]] void end_on_close() {
    if (desktop::display_lost(shown.window)) end_at_once(1, "the connection to the Wayland compositor was lost");
    end_at_once(0);
}

bool present(canvas::copy what) {
    SDL_Surface* target = SDL_GetWindowSurface(shown.window);
    if (!target) return false;
    SDL_Rect areas[2 * canvas::max_bands];
    const int count = sdl_present::copy_into(shown.source, target, what, shown.picture, areas);
    if (count == 0) return false;
    SDL_UpdateWindowSurfaceRects(shown.window, areas, count);
    return true;
}

// After a change of size the window's surface is new: the picture at the
// top left, black around it.
void present_whole_picture() {
    SDL_Surface* target = SDL_GetWindowSurface(shown.window);
    if (!target) return;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_Rect areas[2 * canvas::max_bands];
    if (sdl_present::copy_into(shown.source, target, canvas::copy::everything, shown.picture, areas) > 0)
        SDL_UpdateWindowSurface(shown.window);
}

// Where the desktop is scaled and leaves the scaling to the program, the
// window is the canvas's size times that scale (desktop.h), and any scale
// but 1 is drawn through a staging surface. Before the window
// is shown, and again when it moves to a display of another scale.
bool size_for_desktop_scale(SDL_Window* window, sdl_present::shown_picture& shown) {
    const scaled::size size = desktop::picture_size(window);
    const bool own_size = size.width == canvas::width && size.height == canvas::height;
    if (size.width == shown.picture.width() && size.height == shown.picture.height() && (shown.staging || own_size))
        return true;
    SDL_FreeSurface(shown.staging);
    shown = {scaled::picture(size.width, size.height), nullptr};
    if (!own_size)
        shown.staging = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_SetWindowSize(window, size.width, size.height);
    return own_size || shown.staging;
}

// Exposed parts of the window show its background until they are copied
// again.
void handle_window_event(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE: end_on_close();
        case SDL_WINDOWEVENT_SIZE_CHANGED: present_whole_picture(); break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            if (size_for_desktop_scale(shown.window, shown.picture)) present_whole_picture();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED: present(shown.on_exposure); break;
        default: break;
    }
}

int take_keys(void*, SDL_Event* event) {
    const int keep = sdl_keys::take_keys(nullptr, event);
    if (!keep && keys::waiting() && !keys_waiting_queued.exchange(true)) {
        SDL_Event wake{};
        wake.type = keys_waiting_event;
        SDL_PushEvent(&wake);
    }
    return keep;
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

// Where SDL cannot write into the window's own pixels, it shows its window
// surface through a texture. Before the surface is first asked for.
void choose_window_surface(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, desktop::draw_directly(window) ? "0" : "1");
}

std::string failure(const char* cause) { return std::string(cause) + ": " + SDL_GetError(); }

}  // namespace

namespace sdl_window {

bool take_events() {
    bool had_events = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        had_events = true;
        if (event.type == SDL_QUIT) end_on_close();
        if (event.type == keys_waiting_event) keys_waiting_queued = false;
        if (event.type == SDL_WINDOWEVENT) handle_window_event(event.window);
    }
    return had_events;
}

bool present_changes() {
    const bool copied = present(shown.next_copy);
    shown.next_copy = canvas::copy::changes;
    return copied;
}

void rest(int timeout_ms) { desktop::wait_for_event(shown.window, timeout_ms); }

}  // namespace sdl_window

namespace backend {

// SDL's video opens before the face is looked up: it sets the process's
// locale for a moment, and fontconfig reads the locale.
std::string open_display() {
    const std::string unusable = desktop::prepare_display();
    if (!unusable.empty()) return unusable;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (desktop::open_video_quietly() != 0)
        return std::string("no display to open the window on (") + SDL_GetError() + ")";
    desktop::watch_display();
    keys_waiting_event = SDL_RegisterEvents(1);
    return {};
}

// The window shows black until the first pass's copy: where it comes up
// black, as the canvas starts, that copy holds only what has been drawn;
// elsewhere it holds everything, and so does the copy after an exposure.
std::string open_window(const char* title, int left, int top) {
    SDL_Window* window = SDL_CreateWindow(title, left, top, canvas::width, canvas::height,
                                          SDL_WINDOW_HIDDEN | desktop::window_flags());
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(canvas::pixels()), canvas::width, canvas::height, 32, canvas::width * 4,
        SDL_PIXELFORMAT_RGB888);
    if (!window || !source || !size_for_desktop_scale(window, shown.picture)) return failure("cannot open the window");
    choose_window_surface(window);
    if (!SDL_GetWindowSurface(window)) return failure("cannot draw into the window");
    give_window_icon(window);
    const bool black_background = desktop::use_black_background(window);
    SDL_ShowWindow(window);
    SDL_SetEventFilter(take_keys, nullptr);
    SDL_StartTextInput();
    shown.window = window;
    shown.source = source;
    shown.next_copy = black_background ? canvas::copy::changes : canvas::copy::everything;
    shown.on_exposure = black_background ? canvas::copy::changes_and_not_black : canvas::copy::everything;
    return {};
}

void close_window() {
    if (!shown.window) return;
    SDL_FreeSurface(shown.source);
    SDL_FreeSurface(shown.picture.staging);
    SDL_DestroyWindow(shown.window);
    SDL_Quit();
    shown = {};
}

int random() { return std::rand(); }

void show_failure(const char* line) { desktop::show_failure(line); }

void end_program(int status) { std::exit(status); }

}  // namespace backend
