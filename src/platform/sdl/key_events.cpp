// SDL's key events as key queue entries.
#include "key_events.h"

#include <cstddef>

#include "keys.h"
#include "special_keys.h"

namespace sdl_keys {
namespace {

using special_keys::key;

struct named_key {
    SDL_Keycode sdl;
    key name;
};

constexpr named_key named_keys[] = {
    {SDLK_HOME, key::home},   {SDLK_UP, key::up},         {SDLK_PAGEUP, key::page_up}, {SDLK_LEFT, key::left},
    {SDLK_RIGHT, key::right}, {SDLK_END, key::end},       {SDLK_DOWN, key::down},      {SDLK_PAGEDOWN, key::page_down},
    {SDLK_INSERT, key::insert}, {SDLK_DELETE, key::del},  {SDLK_F1, key::f1},          {SDLK_F2, key::f2},
    {SDLK_F3, key::f3},       {SDLK_F4, key::f4},         {SDLK_F5, key::f5},          {SDLK_F6, key::f6},
    {SDLK_F7, key::f7},       {SDLK_F8, key::f8},         {SDLK_F9, key::f9},          {SDLK_RETURN, key::enter},
    {SDLK_KP_ENTER, key::enter}, {SDLK_BACKSPACE, key::backspace}, {SDLK_TAB, key::tab}, {SDLK_ESCAPE, key::escape},
};

// The keypad with Num Lock off: its digits and point act as the keys above.
constexpr named_key keypad_keys[] = {
    {SDLK_KP_7, key::home}, {SDLK_KP_8, key::up},    {SDLK_KP_9, key::page_up}, {SDLK_KP_4, key::left},
    {SDLK_KP_5, key::keypad_5}, {SDLK_KP_6, key::right}, {SDLK_KP_1, key::end}, {SDLK_KP_2, key::down},
    {SDLK_KP_3, key::page_down}, {SDLK_KP_0, key::insert}, {SDLK_KP_PERIOD, key::del},
};

// The pointer leads into a constexpr table at namespace scope, so it stays valid after the call;
// null means the table lacks the key.
template <std::size_t N>
const named_key* find(const named_key (&table)[N], SDL_Keycode sdl) {
    for (const named_key& k : table)
        if (k.sdl == sdl) return &k;
    return nullptr;
}

}  // namespace

unsigned modifiers_of(const SDL_Keysym& key) {
    // Either Ctrl key sets ctrl, but only the left Alt sets alt; Ctrl held with the right Alt
    // gives ctrl and alt_graph together.
    return ((key.mod & KMOD_CTRL) ? special_keys::ctrl : 0u) | ((key.mod & KMOD_LALT) ? special_keys::alt : 0u) |
           ((key.mod & (KMOD_RALT | KMOD_MODE)) ? special_keys::alt_graph : 0u);
}

int entries_for_key(const SDL_Keysym& key, int out[2]) {
    const named_key* named = find(named_keys, key.sym);
    // With Num Lock on, the keypad's digits stay unnamed and come as text: keypad 7 is key::home
    // only with it off.
    if (!named && !(key.mod & KMOD_NUM)) named = find(keypad_keys, key.sym);
    // SDL's letter keycodes are the lower-case ASCII codes whatever Shift does, so Shift+A gives
    // 'a' here; a key outside a to z gives 0.
    const char letter = key.sym >= SDLK_a && key.sym <= SDLK_z ? static_cast<char>(key.sym) : 0;
    return special_keys::entries_for_press(named ? &named->name : nullptr, letter, modifiers_of(key), out);
}

int take_keys(void*, SDL_Event* event) {
    // Static because a press and its text come as separate events, in separate calls.
    static bool take_text = true;  // whether the last press's text counts
    switch (event->type) {
        case SDL_KEYDOWN: {
            int entries[2];
            // A held key's repeats are SDL_KEYDOWN events too, and go through here like the first
            // press.
            const int count = entries_for_key(event->key.keysym, entries);
            if (count > 0) keys::push(entries, count);
            // Set even when the press gave no entries, so an earlier press's refusal doesn't
            // swallow this one's text.
            take_text = special_keys::text_taken(modifiers_of(event->key.keysym));
            return 0;
        }
        case SDL_TEXTINPUT: {
            int entries[SDL_TEXTINPUTEVENT_TEXT_SIZE];
            const int count = take_text ? keys::entries_for_text(event->text.text, entries) : 0;
            if (count > 0) keys::push(entries, count);
            return 0;
        }
        // Returning 0 drops these, so they take no room in SDL's queue.
        case SDL_KEYUP:
        case SDL_TEXTEDITING: return 0;
        default: return 1;
    }
}

}  // namespace sdl_keys
