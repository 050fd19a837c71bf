// SDL's key events as key queue entries.
#include "key_events.h"

#include <cstddef>

#include "keys.h"

namespace sdl_keys {
namespace {

// The keys that give 0 and then a code, and those codes.
struct two_entry_key {
    SDL_Keycode key;
    int code;
};

constexpr two_entry_key two_entry_keys[] = {
    {SDLK_HOME, 71},   {SDLK_UP, 72},       {SDLK_PAGEUP, 73},  {SDLK_LEFT, 75},
    {SDLK_RIGHT, 77},  {SDLK_END, 79},      {SDLK_DOWN, 80},    {SDLK_PAGEDOWN, 81},
    {SDLK_INSERT, 82}, {SDLK_DELETE, 83},   {SDLK_F1, 59},      {SDLK_F2, 60},
    {SDLK_F3, 61},     {SDLK_F4, 62},       {SDLK_F5, 63},      {SDLK_F6, 64},
    {SDLK_F7, 65},     {SDLK_F8, 66},       {SDLK_F9, 67},
};

// The keypad with Num Lock off: its digits and point act as the keys above.
constexpr two_entry_key keypad_keys[] = {
    {SDLK_KP_7, 71}, {SDLK_KP_8, 72}, {SDLK_KP_9, 73}, {SDLK_KP_4, 75},
    {SDLK_KP_5, 76}, {SDLK_KP_6, 77}, {SDLK_KP_1, 79}, {SDLK_KP_2, 80},
    {SDLK_KP_3, 81}, {SDLK_KP_0, 82}, {SDLK_KP_PERIOD, 83},
};

// Keys that type a control character, which the window gives as no text.
constexpr two_entry_key control_keys[] = {
    {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9}, {SDLK_ESCAPE, 27},
};

template <std::size_t N>
int code_of(const two_entry_key (&table)[N], SDL_Keycode key) {
    for (const two_entry_key& k : table)
        if (k.key == key) return k.code;
    return -1;
}

}  // namespace

int entries_for_key(const SDL_Keysym& key, int out[2]) {
    if (key.mod & KMOD_ALT) return 0;
    int code = code_of(two_entry_keys, key.sym);
    if (code < 0 && !(key.mod & KMOD_NUM)) code = code_of(keypad_keys, key.sym);
    if (code >= 0) {
        out[0] = 0;
        out[1] = code;
        return 2;
    }
    code = code_of(control_keys, key.sym);
    if (code < 0 && (key.mod & KMOD_CTRL) && key.sym >= SDLK_a && key.sym <= SDLK_z)
        code = key.sym - SDLK_a + 1;
    if (code < 0) return 0;
    out[0] = code;
    return 1;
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
