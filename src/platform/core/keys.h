// keys.h - the key queue between the backend that takes the keys and the
// game, and the translation of typed text into queue entries.
#pragma once

#include <cstdint>

namespace keys {

// Appends entries in order; safe from any thread. The queue has no fixed
// length.
void push(const int* entries, int count);
void clear();

// Whether an entry is queued; never waits.
bool waiting();

// Sleeps until an entry is queued, or for at most timeout_ms milliseconds
// (-1: no limit); returns at once while one is: the rest of a backend
// whose keys come from another thread.
void wait_until_queued(std::int64_t timeout_ms);

// Entries for typed UTF-8 text, one per character, into out (room for as
// many as text has bytes); returns how many.
int entries_for_text(const char* utf8, int* out);

// The Windows-1250 byte of a code point outside ASCII, or '?' where it has
// none. The comma-below letters take the bytes of their cedilla twins.
int windows_1250_byte(unsigned code_point);

}  // namespace keys
