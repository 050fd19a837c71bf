// The window backend: an SDL2 window on a thread of its own.
//
// The thread sleeps until the display connection has something for it or
// the game thread wakes it. Typed keys go into the key queue straight from
// SDL's event filter. The first canvas change after a presentation wakes
// the thread, which then copies the changed rectangle into the window
// surface (no GPU renderer: the X11 framebuffer path is the quickest here).
// Closing the window ends the process at once with status 0.
#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "canvas.h"
#include "graphics.h"
#include "keys.h"
#include "text.h"

namespace {

std::thread window_thread;
std::atomic<bool> closing{false};

// On X11 the window thread polls the display connection together with this
// eventfd, so a wake-up needs no trip through the display server. Elsewhere
// it sleeps in SDL_WaitEvent and is woken by an SDL event.
int wake_fd = -1;
std::atomic<bool> polls_display{false};
Uint32 wake_event = 0;

[[noreturn]] void fail_to_start(const std::string& cause) {
    std::fprintf(stderr, "zorvanta: %s\n", cause.c_str());
    std::exit(1);
}

// The user closed the window: end here, whatever the game thread is doing.
// No destructors and no SDL_Quit, since the game thread still runs.
[[noreturn]] void end_on_close() {
    std::fflush(nullptr);
    _exit(0);
}

void wake_window() {
    // Both ways until the window thread has chosen how it sleeps; after
    // that, on X11, only the eventfd. A write of one cannot fail.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wake_fd, &one, sizeof one);
    if (polls_display) return;
    SDL_Event event{};
    event.type = wake_event;
    SDL_PushEvent(&event);
}

// The window's X11 display and window, or null when it is not on X11.
Display* x11_display(SDL_Window* window, Window* x11_window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    *x11_window = info.info.x11.window;
    return info.info.x11.display;
}

// Returns once there may be something to do: an event from the display, a
// canvas change or the end of the window.
void sleep_until_woken(int connection) {
    if (connection < 0) {
        SDL_WaitEvent(nullptr);
        return;
    }
    pollfd watched[2] = {{connection, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    if (poll(watched, 2, -1) > 0 && (watched[1].revents & POLLIN)) {
        std::uint64_t count;  // read only to reset the counter
        [[maybe_unused]] const ssize_t got = read(wake_fd, &count, sizeof count);
    }
}

// What a presentation copies: the changes, those and every row that is not
// black, or the whole window.
enum class copy { changes, changes_and_not_black, everything };

// Returns whether anything was copied.
bool present(SDL_Window* window, SDL_Surface* source, copy what) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return false;
    SDL_Rect areas[2 * canvas::max_bands];
    int count = 0;
    const auto add = [&](const canvas::bands& bands) {
        for (int i = 0; i < bands.count; ++i) {
            const canvas::rect& r = bands.box[i];
            areas[count++] = {r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        }
    };
    {
        std::lock_guard<std::mutex> guard(canvas::lock());
        const canvas::bands changed = canvas::take_changes();
        if (what == copy::everything) {
            areas[count++] = {0, 0, canvas::width, canvas::height};
        } else {
            add(changed);
        }
        if (what == copy::changes_and_not_black) add(canvas::rows_not_black());
        if (count == 0) return false;
        for (int i = 0; i < count; ++i) {
            SDL_Rect destination = areas[i];
            SDL_BlitSurface(source, &areas[i], target, &destination);
        }
    }
    SDL_UpdateWindowSurfaceRects(window, areas, count);
    return true;
}

// The window surface is fresh shared memory: mapping all of its pages in
// one call costs a fraction of a fault for each page at the first full copy.
void map_surface_pages(SDL_Window* window) {
#ifdef MADV_POPULATE_WRITE
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    const long page = sysconf(_SC_PAGESIZE);
    const auto start = reinterpret_cast<std::uintptr_t>(surface->pixels) & ~static_cast<std::uintptr_t>(page - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(surface->pixels) + std::size_t(surface->pitch) * surface->h;
    madvise(reinterpret_cast<void*>(start), end - start, MADV_POPULATE_WRITE);
#else
    (void)window;
#endif
}

// Key events go into the key queue as SDL creates them and never into
// SDL's own event queue, whose fixed size a fast enough stream of keys
// could fill. Called on the window thread, which pumps the events.
int take_keys(void*, SDL_Event* event) {
    static bool drop_text = false;  // text typed together with the left Alt
    switch (event->type) {
        case SDL_KEYDOWN: {
            int entries[2];
            const int count = keys::entries_for_key(event->key.keysym, entries);
            if (count > 0) keys::push(entries, count);
            drop_text = keys::text_suppressed_by(event->key.keysym);
            return 0;
        }
        case SDL_TEXTINPUT: {
            int entries[SDL_TEXTINPUTEVENT_TEXT_SIZE];
            const int count = drop_text ? 0 : keys::entries_for_text(event->text.text, entries);
            if (count > 0) keys::push(entries, count);
            return 0;
        }
        case SDL_KEYUP:
        case SDL_TEXTEDITING: return 0;
        default: return 1;
    }
}

// Exposed parts of the window show its background until they are copied
// again: everything, or only what is not black when the background is black.
void handle_window_event(const SDL_WindowEvent& event, SDL_Window* window, SDL_Surface* source,
                         copy on_exposure) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE: end_on_close();
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED: present(window, source, on_exposure); break;
        default: break;
    }
}

// Only a real display will do: without one SDL would fall back to its
// offscreen driver and the game would run unseen. SDL_VIDEODRIVER, when
// the user sets it, still wins over this default.
void choose_display_driver() {
    const bool x11 = std::getenv("DISPLAY") != nullptr;
    const bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, wayland && !x11 ? "wayland" : x11 && wayland ? "x11,wayland" : "x11",
                            SDL_HINT_DEFAULT);
}

// With no session bus named, libdbus would try to launch one (dbus-launch)
// for SDL's input-method support, which needs a session bus to work at all.
// A game starts no daemons: say there is none. Runs before any thread.
void refuse_bus_autolaunch() { setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0); }

// SDL's video opens on the game thread before any other thread runs: it
// sets the process's locale for a moment (fontconfig reads the locale), and
// it reads the input method's compose table through stdio, which takes a
// lock for every character once the process has a second thread.
void open_video() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    choose_display_driver();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        fail_to_start(std::string("no display to open the window on (") + SDL_GetError() + ")");
    wake_event = SDL_RegisterEvents(1);
    wake_fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_fd < 0) fail_to_start(std::string("cannot make the window's wake-up: ") + std::strerror(errno));
}

void run_window(std::string title, int left, int top) {
    pthread_setname_np(pthread_self(), "zorvanta-window");  // for ps, top and the benchmark
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), left, top, canvas::width, canvas::height, SDL_WINDOW_HIDDEN);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(canvas::pixels()), canvas::width, canvas::height, 32,
        canvas::width * 4, SDL_PIXELFORMAT_RGB888);
    if (!window || !source) {
        // The game thread is already drawing: end the process from here.
        std::fprintf(stderr, "zorvanta: cannot open the window: %s\n", SDL_GetError());
        std::fflush(nullptr);
        _exit(1);
    }
    // On X11 the window comes up black, as the canvas starts, so the first
    // copy holds only what has been drawn; elsewhere it holds everything.
    Window x11_window = 0;
    Display* display = x11_display(window, &x11_window);
    if (display) XSetWindowBackground(display, x11_window, BlackPixel(display, DefaultScreen(display)));
    SDL_ShowWindow(window);
    SDL_SetEventFilter(take_keys, nullptr);
    SDL_StartTextInput();
    map_surface_pages(window);
    const int connection = display ? ConnectionNumber(display) : -1;
    polls_display = connection >= 0;
    const copy on_exposure = display ? copy::changes_and_not_black : copy::everything;
    present(window, source, display ? copy::changes : copy::everything);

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
        const bool copied = present(window, source, copy::changes);
        if (!had_events && !copied) sleep_until_woken(connection);
    }
    SDL_FreeSurface(source);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

// Ends the window thread and closes the window; the process goes on.
void close_window() {
    canvas::set_change_listener(nullptr);
    closing = true;
    wake_window();
    window_thread.join();
}

}  // namespace

// The window thread opens the window while the game thread looks up the
// font and draws the first screen. Changes made before the window shows are
// in its first presentation.
int initwindow(int, int, const char* title, int left, int top, bool, bool) {
    refuse_bus_autolaunch();
    keys::clear();
    open_video();
    canvas::reset();
    window_thread = std::thread(run_window, std::string(title), left, top);
    const std::string font_error = text::open_face();
    if (!font_error.empty()) {
        close_window();
        fail_to_start(font_error);
    }
    canvas::set_change_listener(wake_window);
    return 0;
}

namespace runtime {

std::int32_t clock() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

int rand() { return std::rand(); }

void exit(int status) {
    close_window();
    std::exit(status);
}

}  // namespace runtime
