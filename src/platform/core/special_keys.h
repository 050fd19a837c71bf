// special_keys.h - the keys that type no character yet give the game
// entries of their own, by name, and what a key press gives with the
// modifiers held: the codes and the rules written once. Each backend maps
// its system's names for these keys and its modifiers to these.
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

// The modifiers held with a press, as bits. AltGr types a character of
// the layout's third level; a backend whose system cannot tell AltGr from
// the right Alt reports the right Alt as AltGr.
enum modifier : unsigned {
    ctrl = 1,
    alt = 2,
    alt_graph = 4,
};

// The entries a press gives of itself, into out (room for two); returns
// how many. named is the special key pressed, or null; letter the Latin
// letter on the key ('a' to 'z', either case), or 0. Nothing with Alt or
// AltGr; a named key its entries; Ctrl with a letter its control
// character, 1 to 26. The characters a press types come as its text.
int entries_for_press(const key* named, char letter, unsigned modifiers, int out[2]);

// Whether the text a press types reaches the game: not with Alt, but with
// AltGr, also where the system reports Ctrl and Alt with it.
bool text_taken(unsigned modifiers);

}  // namespace special_keys
