// key_events.h - SDL's key events as key queue entries.
#pragma once

#include <SDL.h>

namespace sdl_keys {

// Entries for a key press, into out (room for two); returns how many.
// Keys that type a character give none here: their text arrives separately.
int entries_for_key(const SDL_Keysym& key, int out[2]);

// True when the text that follows this key press must be dropped (typed
// together with the left Alt).
bool text_suppressed_by(const SDL_Keysym& key);

// An SDL event filter: key presses and typed text go into the key queue as
// SDL creates them, never into SDL's own event queue, whose fixed size a
// fast enough stream of keys could fill; returns 1 for every other event.
// Runs on the thread that pumps the events.
int take_keys(void* unused, SDL_Event* event);

}  // namespace sdl_keys
