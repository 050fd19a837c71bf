// Translation of a web page's key presses into key queue entries: the same
// entries a desktop window gives for the same press.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "page_keys.h"
#include "key_entries.h"

namespace {

using special_keys::alt;
using special_keys::alt_graph;
using special_keys::ctrl;

std::vector<int> entries_for(const char* key, unsigned modifiers = 0) {
    std::vector<int> out(std::strlen(key) + 2);
    out.resize(static_cast<std::size_t>(web_keys::entries_for_key(key, modifiers, out.data())));
    return out;
}


struct press {
    const char* key;
    unsigned modifiers;
    std::vector<int> entries;
};

TEST(WebKeys, EachPressGivesTheDesktopsEntries) {
    const press presses[] = {
        // Characters, as typed, outside ASCII by their Windows-1250 byte.
        {"a", 0, {'a'}}, {"A", 0, {'A'}}, {" ", 0, {' '}}, {"7", 0, {'7'}},
        {"\xC4\x83", 0, {0xE3}},          // a with breve
        {"\xC8\x99", 0, {0xBA}},          // s with comma below
        {"\xC8\x9A", 0, {0xDE}},          // T with comma below
        {"\xE2\x82\xAC", 0, {0x80}},      // euro sign
        {"\xF0\x9F\x98\x80", 0, {'?'}},  // outside the code page
        // Ctrl with a letter.
        {"a", ctrl, {1}}, {"Z", ctrl, {26}}, {"1", ctrl, {'1'}},
        // A modifier's own press, with the modifier held as the browser
        // reports it: a name, not the letter it begins with (Ctrl+C).
        {"Control", ctrl, {}}, {"Alt", alt, {}}, {"AltGraph", ctrl | alt | alt_graph, {}}, {"Shift", ctrl, {}},
        {"Meta", ctrl, {}}, {"CapsLock", ctrl, {}},
        // AltGr types the layout's third level, also where the system
        // reports Ctrl and Alt with it.
        {"\xC4\x83", alt_graph, {0xE3}}, {"@", ctrl | alt | alt_graph, {'@'}},
        // Nothing at all.
        {"a", alt, {}}, {"Home", alt, {}}, {"Enter", alt, {}}, {"Home", alt_graph, {}}, {"a", ctrl | alt_graph, {'a'}},
        {"F10", 0, {}}, {"Shift", 0, {}},
        {"CapsLock", 0, {}}, {"Dead", 0, {}}, {"Unidentified", 0, {}}, {"", 0, {}},
    };
    for (const press& p : presses)
        EXPECT_EQ(entries_for(p.key, p.modifiers), p.entries) << '"' << p.key << "\" with " << p.modifiers;
}

// The keys that type nothing, with Shift or Ctrl: the special keys'
// entries.
TEST(WebKeys, NamedKeysGiveTheirSpecialKeysEntries) {
    using special_keys::key;
    const std::pair<const char*, key> names[] = {
        {"Home", key::home},     {"ArrowUp", key::up},     {"PageUp", key::page_up},     {"ArrowLeft", key::left},
        {"Clear", key::keypad_5}, {"ArrowRight", key::right}, {"End", key::end},          {"ArrowDown", key::down},
        {"PageDown", key::page_down}, {"Insert", key::insert}, {"Delete", key::del},       {"F1", key::f1},
        {"F2", key::f2},         {"F3", key::f3},          {"F4", key::f4},              {"F5", key::f5},
        {"F6", key::f6},         {"F7", key::f7},          {"F8", key::f8},              {"F9", key::f9},
        {"Enter", key::enter},   {"Backspace", key::backspace}, {"Tab", key::tab},       {"Escape", key::escape},
    };
    for (const auto& [name, k] : names)
        for (unsigned modifiers : {0u, unsigned{ctrl}})
            EXPECT_EQ(entries_for(name, modifiers), entries_of(k)) << '"' << name << "\" with " << modifiers;
}

TEST(WebKeys, ThePageTakesThePressesThatGiveEntriesButTheBrowsersOwn) {
    const struct {
        const char* key;
        unsigned modifiers;
        bool taken;
    } presses[] = {
        {" ", 0, true},       {"ArrowDown", 0, true},  {"a", 0, true},         {"Tab", 0, true},
        {"\xC4\x83", ctrl | alt | alt_graph, true},    {"r", ctrl, false},     {"F5", 0, false},
        {"F12", 0, false},    {"Shift", 0, false},     {"a", alt, false},
    };
    for (const auto& p : presses) {
        const int count = static_cast<int>(entries_for(p.key, p.modifiers).size());
        EXPECT_EQ(web_keys::taken_from_browser(p.key, p.modifiers, count), p.taken) << '"' << p.key << '"';
    }
}

}  // namespace
