// The SDL window on Windows: GDI's window pixels, and a message box.
#include "canvas.h"
#include "desktop.h"
#include "display_size.h"

namespace desktop {

// The program's own main is the entry point, not SDL2main's. It draws at
// each monitor's scale itself (its manifest says so too): Windows would
// otherwise stretch the window as a picture, every letter blurred.
std::string prepare_display() {
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    return {};
}

// A window lost on Windows comes as SDL's close or quit event.
bool display_lost(SDL_Window*) { return false; }

// SDL's Windows driver prints nothing on its own.
int open_video_quietly() { return SDL_Init(SDL_INIT_VIDEO); }

void watch_display() {}

Uint32 window_flags() { return 0; }

// By the scale of the monitor the window is on (96 dots an inch are 1).
scaled::size picture_size(SDL_Window* window) {
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), nullptr, &dpi, nullptr) != 0)
        return {canvas::width, canvas::height};
    return display_size::on_window_display(window, scaled::scale_of_dpi(dpi));
}

// SDL's window class paints no background of its own: nothing shows
// through between copies.
bool use_black_background(SDL_Window*) { return false; }

// A DIB section in the window's format: no texture, no GPU.
bool draw_directly(SDL_Window*) { return true; }

void wait_for_event(SDL_Window*, int timeout_ms) { SDL_WaitEventTimeout(nullptr, timeout_ms); }

// A program started from Explorer has no console: the line goes into a
// message box too.
void show_failure(const char* line) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "zorvanta", line, nullptr);
}

}  // namespace desktop
