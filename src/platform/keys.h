// keys.h - the key queue between the window thread and the game, and the
// translation of the window's key events into queue entries.
#pragma once

#include <SDL_keyboard.h>

namespace keys {

// Appends entries in order; safe from any thread. The queue has no fixed
// length.
void push(const int* entries, int count);
void clear();

// Entries for a key press, into out (room for two); returns how many.
// Keys that type a character give none here: their text arrives separately.
int entries_for_key(const SDL_Keysym& key, int out[2]);

// True when the text that follows this key press must be dropped (typed
// together with the left Alt).
bool text_suppressed_by(const SDL_Keysym& key);

// Entries for typed UTF-8 text, one per character, into out (room for as
// many as text has bytes); returns how many.
int entries_for_text(const char* utf8, int* out);

// The Windows-1250 byte of a code point outside ASCII, or '?' where it has
// none. The comma-below letters take the bytes of their cedilla twins.
int windows_1250_byte(unsigned code_point);

}  // namespace keys
