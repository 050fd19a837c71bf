// A web page's key presses as key queue entries.
#include "page_keys.h"

#include <cstddef>
#include <cstring>

#include "keys.h"

namespace web_keys {
namespace {

// The keys that give 0 and then a code, by the names the page gives them.
// The keypad with Num Lock off gives the names of the keys it stands for;
// its 5 is "Clear".
struct named_key {
    const char* name;
    int code;
};

constexpr named_key two_entry_keys[] = {
    {"Home", 71},   {"ArrowUp", 72},    {"PageUp", 73},   {"ArrowLeft", 75}, {"Clear", 76},
    {"ArrowRight", 77}, {"End", 79},    {"ArrowDown", 80}, {"PageDown", 81},  {"Insert", 82},
    {"Delete", 83}, {"F1", 59},         {"F2", 60},       {"F3", 61},        {"F4", 62},
    {"F5", 63},     {"F6", 64},         {"F7", 65},       {"F8", 66},        {"F9", 67},
};

// Keys that type a control character.
constexpr named_key control_keys[] = {
    {"Enter", 13}, {"Backspace", 8}, {"Tab", 9}, {"Escape", 27},
};

template <std::size_t N>
int code_of(const named_key (&table)[N], const char* key) {
    for (const named_key& k : table)
        if (std::strcmp(k.name, key) == 0) return k.code;
    return -1;
}

// Whether the key's value is one character it types, rather than a name.
bool types_one_character(const char* key) {
    const unsigned char lead = static_cast<unsigned char>(key[0]);
    if (lead == 0) return false;
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::strlen(key) == length;
}

// Ctrl with a letter types the letter's control character, 1 to 26.
int control_letter(const char* key) {
    const char c = key[0];
    if (key[1] != '\0') return -1;
    if (c >= 'a' && c <= 'z') return c - 'a' + 1;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 1;
    return -1;
}

bool is_function_key(const char* key) { return key[0] == 'F' && key[1] >= '1' && key[1] <= '9'; }

}  // namespace

int entries_for_key(const char* key, unsigned modifiers, int* out) {
    // AltGr types a character of the layout's third level: Ctrl and Alt,
    // which some systems report with it, are part of it.
    if (modifiers & alt_graph) modifiers = alt_graph;
    if (modifiers & alt) return 0;
    int code = code_of(two_entry_keys, key);
    if (code >= 0) {
        out[0] = 0;
        out[1] = code;
        return 2;
    }
    code = code_of(control_keys, key);
    if (code < 0 && (modifiers & ctrl)) code = control_letter(key);
    if (code >= 0) {
        out[0] = code;
        return 1;
    }
    return types_one_character(key) ? keys::entries_for_text(key, out) : 0;
}

bool taken_from_browser(const char* key, unsigned modifiers, int entry_count) {
    if (entry_count == 0) return false;
    const bool with_ctrl = (modifiers & ctrl) && !(modifiers & alt_graph);
    return !with_ctrl && !is_function_key(key);
}

}  // namespace web_keys
