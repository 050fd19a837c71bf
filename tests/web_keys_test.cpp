// Translation of a web page's key presses into key queue entries: the same
// entries a desktop window gives for the same press.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "page_keys.h"

namespace {

using web_keys::alt;
using web_keys::alt_graph;
using web_keys::ctrl;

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
        // Keys that type nothing: 0 and a code, with any modifier but Alt.
        {"Home", 0, {0, 71}}, {"ArrowUp", 0, {0, 72}}, {"PageUp", 0, {0, 73}}, {"ArrowLeft", 0, {0, 75}},
        {"Clear", 0, {0, 76}}, {"ArrowRight", 0, {0, 77}}, {"End", 0, {0, 79}}, {"ArrowDown", 0, {0, 80}},
        {"PageDown", 0, {0, 81}}, {"Insert", 0, {0, 82}}, {"Delete", 0, {0, 83}}, {"F1", 0, {0, 59}},
        {"F5", 0, {0, 63}}, {"F9", ctrl, {0, 67}}, {"Home", ctrl, {0, 71}},
        // Control characters, and Ctrl with a letter.
        {"Enter", 0, {13}}, {"Backspace", 0, {8}}, {"Tab", 0, {9}}, {"Escape", 0, {27}}, {"Enter", ctrl, {13}},
        {"a", ctrl, {1}}, {"Z", ctrl, {26}}, {"1", ctrl, {'1'}},
        // AltGr types the layout's third level, also where the system
        // reports Ctrl and Alt with it.
        {"\xC4\x83", alt_graph, {0xE3}}, {"@", ctrl | alt | alt_graph, {'@'}},
        // Nothing at all.
        {"a", alt, {}}, {"Home", alt, {}}, {"Enter", alt, {}}, {"F10", 0, {}}, {"Shift", 0, {}},
        {"CapsLock", 0, {}}, {"Dead", 0, {}}, {"Unidentified", 0, {}}, {"", 0, {}},
    };
    for (const press& p : presses)
        EXPECT_EQ(entries_for(p.key, p.modifiers), p.entries) << '"' << p.key << "\" with " << p.modifiers;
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
