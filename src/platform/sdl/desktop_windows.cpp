// The SDL window on Windows: GDI's window pixels, and a message box.
#include "desktop.h"

namespace desktop {

// The program's own main is the entry point, not SDL2main's.
std::string prepare_display() {
    SDL_SetMainReady();
    return {};
}

// A window lost on Windows comes as SDL's close or quit event.
bool display_lost(SDL_Window*) { return false; }

// SDL's Windows driver prints nothing on its own.
int open_video_quietly() { return SDL_Init(SDL_INIT_VIDEO); }

void watch_display() {}

// Windows scales a window of a program that does not declare itself aware
// of the display's scale: nothing to ask of SDL here.
Uint32 window_flags() { return 0; }

int picture_scale(SDL_Window*) { return 1; }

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
