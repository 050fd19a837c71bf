// waker.h - how the window thread sleeps and how the game thread wakes it.
#pragma once

#include <SDL.h>

#include <memory>

class waker {
public:
    virtual ~waker() = default;
    // From any thread: the window thread has something to do.
    virtual void wake() = 0;
    // On the window thread: returns once woken, or once the display may
    // have an event for it.
    virtual void sleep() = 0;
};

// SDL's own wait, woken by an event pushed into SDL's queue: works on every
// video driver. After SDL's video has opened.
std::unique_ptr<waker> make_sdl_waker();
