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

template <std::size_t N>
const named_key* find(const named_key (&table)[N], SDL_Keycode sdl) {
    for (const named_key& k : table)
        if (k.sdl == sdl) return &k;
    return nullptr;
}

}  // namespace

int entries_for_key(const SDL_Keysym& key, int out[2]) {
    if (key.mod & KMOD_ALT) return 0;
    const named_key* named = find(named_keys, key.sym);
    if (!named && !(key.mod & KMOD_NUM)) named = find(keypad_keys, key.sym);
    if (named) return special_keys::entries(named->name, out);
    if ((key.mod & KMOD_CTRL) && key.sym >= SDLK_a && key.sym <= SDLK_z) {
        out[0] = key.sym - SDLK_a + 1;
        return 1;
    }
    return 0;
}

bool text_suppressed_by(const SDL_Keysym& key) { return (key.mod & KMOD_LALT) != 0; }

int take_keys(void*, SDL_Event* event) {
    static bool drop_text = false;  // text typed together with the left Alt
    switch (event->type) {
        case SDL_KEYDOWN: {
            int entries[2];
            const int count = entries_for_key(event->key.keysym, entries);
            if (count > 0) keys::push(entries, count);
            drop_text = text_suppressed_by(event->key.keysym);
            return 0;
        }
        case SDL_TEXTINPUT: {
            int entries[SDL_TEXTINPUTEVENT_TEXT_SIZE];
            const int count = drop_text ? 0 : keys::entries_for_text(event->text.text, entries);
            if (count > 0) keys::push(entries, count);
            return 0;
        }
        case SDL_KEYUP:
        case SDL_TEXTEDITING: return 0;
        default: return 1;
    }
}

}  // namespace sdl_keys
