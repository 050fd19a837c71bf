// key_events.h - SDL's key events as key queue entries.
#pragma once

#include <SDL.h>

namespace sdl_keys {

// The modifiers of a key press (special_keys::modifier). SDL cannot tell
// AltGr from the right Alt: the right Alt counts as AltGr.
unsigned modifiers_of(const SDL_Keysym& key);

// Entries for a key press, into out (room for two); returns how many.
// Keys that type a character give none here: their text arrives separately.
int entries_for_key(const SDL_Keysym& key, int out[2]);

// An SDL event filter: key presses and typed text go into the key queue as
// SDL creates them, never into SDL's own event queue, whose fixed size a
// fast enough stream of keys could fill; returns 1 for every other event.
// Runs on the thread that pumps the events.
int take_keys(void* unused, SDL_Event* event);

}  // namespace sdl_keys
