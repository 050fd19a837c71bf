// A web page's key presses as key queue entries.
#include "page_keys.h"

#include <cstddef>
#include <cstring>

#include "keys.h"
#include "special_keys.h"

namespace web_keys {
namespace {

using special_keys::key;

// The keys by the names the page gives them. The keypad with Num Lock off
// gives the names of the keys it stands for; its 5 is "Clear".
struct named_key {
    const char* page;
    key name;
};

constexpr named_key named_keys[] = {
    {"Home", key::home},     {"ArrowUp", key::up},     {"PageUp", key::page_up},     {"ArrowLeft", key::left},
    {"Clear", key::keypad_5}, {"ArrowRight", key::right}, {"End", key::end},          {"ArrowDown", key::down},
    {"PageDown", key::page_down}, {"Insert", key::insert}, {"Delete", key::del},       {"F1", key::f1},
    {"F2", key::f2},         {"F3", key::f3},          {"F4", key::f4},              {"F5", key::f5},
    {"F6", key::f6},         {"F7", key::f7},          {"F8", key::f8},              {"F9", key::f9},
    {"Enter", key::enter},   {"Backspace", key::backspace}, {"Tab", key::tab},       {"Escape", key::escape},
};

const named_key* find(const char* page) {
    for (const named_key& k : named_keys)
        if (std::strcmp(k.page, page) == 0) return &k;
    return nullptr;
}

// Whether the key's value is one character it types, rather than a name.
bool types_one_character(const char* key) {
    const unsigned char lead = static_cast<unsigned char>(key[0]);
    if (lead == 0) return false;
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::strlen(key) == length;
}

// The Latin letter a key's value is, or 0.
char letter_of(const char* key) {
    const char c = key[0];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return letter && key[1] == '\0' ? c : 0;  // the second byte read only after a first
}

bool is_function_key(const char* key) { return key[0] == 'F' && key[1] >= '1' && key[1] <= '9'; }

}  // namespace

int entries_for_key(const char* key, unsigned modifiers, int* out) {
    const named_key* named = find(key);
    const int count = special_keys::entries_for_press(named ? &named->name : nullptr, letter_of(key), modifiers, out);
    if (count > 0 || named || !special_keys::text_taken(modifiers)) return count;
    return types_one_character(key) ? keys::entries_for_text(key, out) : 0;
}

bool taken_from_browser(const char* key, unsigned modifiers, int entry_count) {
    if (entry_count == 0) return false;
    const bool with_ctrl = (modifiers & special_keys::ctrl) && !(modifiers & special_keys::alt_graph);
    return !with_ctrl && !is_function_key(key);
}

}  // namespace web_keys
