// special_keys.h - the keys that type no character yet give the game
// entries of their own, by name: the codes written once. Each backend
// maps its system's names for these keys to these.
#pragma once

namespace special_keys {

enum class key {
    // Two entries, 0 and then a code.
    home, up, page_up, left, keypad_5, right, end, down, page_down, insert, del,
    f1, f2, f3, f4, f5, f6, f7, f8, f9,
    // One entry, the control character the key types.
    enter, backspace, tab, escape,
};
constexpr int count = static_cast<int>(key::escape) + 1;

// The key's entries into out (room for two); returns how many.
int entries(key k, int out[2]);

// Queues the key's entries.
void push(key k);

}  // namespace special_keys
