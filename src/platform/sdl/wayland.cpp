// A look at the Wayland compositor over a connection of our own, and the
// state of SDL's.
#include "wayland.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "first_answer.h"

namespace {

// The offer being found, and the objects bound to find it, destroyed
// before the connection closes.
struct look {
    wayland::offer found;
    std::vector<wl_proxy*> bound;
};

void on_output_geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                        const char*, const char*, std::int32_t) {}
void on_output_mode(void*, wl_output*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
void on_output_done(void*, wl_output*) {}
void on_output_scale(void* data, wl_output*, std::int32_t scale) {
    wayland::offer& found = static_cast<look*>(data)->found;
    found.scale = std::max(found.scale, static_cast<int>(scale));
}
// Bound at version 2: the name and description of later versions never come.
const wl_output_listener output_listener = {on_output_geometry, on_output_mode, on_output_done, on_output_scale,
                                            nullptr, nullptr};

// Notes a seat, and binds the outputs (at a version that sends their
// scale), listening into the offer.
void on_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0) {
        static_cast<look*>(data)->found.seat = true;
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && version >= 2) {
        auto* output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
        wl_output_add_listener(output, &output_listener, data);
        static_cast<look*>(data)->bound.push_back(reinterpret_cast<wl_proxy*>(output));
    }
}
void on_global_remove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener registry_listener = {on_global, on_global_remove};

void on_sync_done(void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }
const wl_callback_listener sync_listener = {on_sync_done};

// Reads and handles what the compositor has sent, waiting for it until the
// deadline at most. False when nothing came by then, or the connection
// failed.
bool take_events_until(wl_display* display, std::chrono::steady_clock::time_point deadline) {
    if (wl_display_prepare_read(display) != 0) return wl_display_dispatch_pending(display) >= 0;
    pollfd connection{wl_display_get_fd(display), POLLIN, 0};
    if ((wl_display_flush(display) < 0 && errno != EAGAIN) ||
        poll(&connection, 1, first_answer::ms_left_until(deadline)) <= 0) {
        wl_display_cancel_read(display);
        return false;
    }
    return wl_display_read_events(display) >= 0 && wl_display_dispatch_pending(display) >= 0;
}

// wl_display_roundtrip, which waits without end for a compositor that
// never answers, with a deadline: whether the compositor answered all
// sent before by then.
bool roundtrip_until(wl_display* display, std::chrono::steady_clock::time_point deadline) {
    bool done = false;
    wl_callback* sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &sync_listener, &done);
    while (!done && take_events_until(display, deadline)) {}
    wl_callback_destroy(sync);
    return done;
}

}  // namespace

namespace wayland {

offer look_at_compositor(int timeout_ms) {
    look seen;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return seen.found;
    seen.found.connected = true;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &seen);
    // The first round trip lists the globals, the second brings what the
    // outputs bound in the first say of themselves.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    seen.found.answered = roundtrip_until(display, deadline) && roundtrip_until(display, deadline);
    for (wl_proxy* proxy : seen.bound) wl_proxy_destroy(proxy);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return seen.found;
}

bool connection_failed(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
    return wl_display_get_error(info.info.wl.display) != 0;
}

}  // namespace wayland
