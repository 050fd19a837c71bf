// The window thread sleeps in SDL_WaitEvent; a pushed event wakes it.
#include "waker.h"

namespace {

class sdl_waker final : public waker {
public:
    sdl_waker() : event_type_(SDL_RegisterEvents(1)) {}

    void wake() override {
        SDL_Event event{};
        event.type = event_type_;
        SDL_PushEvent(&event);
    }

    void sleep() override { SDL_WaitEvent(nullptr); }

private:
    Uint32 event_type_;
};

}  // namespace

std::unique_ptr<waker> make_sdl_waker() { return std::make_unique<sdl_waker>(); }
