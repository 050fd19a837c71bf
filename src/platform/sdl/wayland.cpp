// A look at the Wayland compositor over a connection of our own, and the
// state of SDL's.
#include "wayland.h"

#include <SDL_syswm.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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

}  // namespace

namespace wayland {

offer look_at_compositor() {
    look seen;
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return seen.found;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &seen);
    // The first round trip lists the globals, the second brings what the
    // outputs bound in the first say of themselves.
    seen.found.answered = wl_display_roundtrip(display) >= 0 && wl_display_roundtrip(display) >= 0;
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
