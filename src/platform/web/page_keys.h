// page_keys.h - a web page's key presses as key queue entries.
//
// The page sees each key press as one keydown event with the key's value
// (KeyboardEvent.key: the character it types, or a name such as "ArrowUp")
// and the modifiers held. They give the entries a desktop window gives for
// the same press.
#pragma once

#include "special_keys.h"

namespace web_keys {

// Entries for a key press with the modifiers held (special_keys::modifier),
// into out (room for as many as key has bytes, and at least two); returns
// how many.
int entries_for_key(const char* key, unsigned modifiers, int* out);

// Whether the browser's own action for the press gives way to the game:
// every press that gives entries, but for those with Ctrl held and the
// function keys, which stay the browser's (reload, find, ...).
bool taken_from_browser(const char* key, unsigned modifiers, int entry_count);

}  // namespace web_keys
