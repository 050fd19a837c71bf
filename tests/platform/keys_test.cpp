// Translation of window key events into key queue entries.
#include <gtest/gtest.h>
#include <iconv.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "graphics.h"
#include "headless.h"
#include "key_events.h"
#include "keys.h"
#include "key_entries.h"

namespace {

std::vector<int> entries_for(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Keysym key{};
    key.sym = sym;
    key.mod = mod;
    int out[2];
    const int n = sdl_keys::entries_for_key(key, out);
    return std::vector<int>(out, out + n);
}

std::vector<int> entries_for_text(const char* utf8) {
    std::vector<int> out(std::char_traits<char>::length(utf8));
    out.resize(static_cast<std::size_t>(keys::entries_for_text(utf8, out.data())));
    return out;
}


// The one place the codes stand in the tests, against the keyboard's codes.
TEST(Keys, SpecialKeysGiveZeroAndACodeOrTheirControlCharacter) {
    using special_keys::key;
    const std::pair<key, std::vector<int>> rows[] = {
        {key::home, {0, 71}},      {key::up, {0, 72}},   {key::page_up, {0, 73}},   {key::left, {0, 75}},
        {key::keypad_5, {0, 76}},  {key::right, {0, 77}}, {key::end, {0, 79}},      {key::down, {0, 80}},
        {key::page_down, {0, 81}}, {key::insert, {0, 82}}, {key::del, {0, 83}},     {key::f1, {0, 59}},
        {key::f2, {0, 60}},        {key::f3, {0, 61}},   {key::f4, {0, 62}},        {key::f5, {0, 63}},
        {key::f6, {0, 64}},        {key::f7, {0, 65}},   {key::f8, {0, 66}},        {key::f9, {0, 67}},
        {key::enter, {13}},        {key::backspace, {8}}, {key::tab, {9}},          {key::escape, {27}},
    };
    ASSERT_EQ(std::size(rows), std::size_t{special_keys::count});
    for (const auto& [k, entries] : rows) EXPECT_EQ(entries_of(k), entries) << static_cast<int>(k);
}

TEST(Keys, SdlKeysThatTypeNothingGiveTheirSpecialKeysEntries) {
    using special_keys::key;
    const std::pair<SDL_Keycode, key> rows[] = {
        {SDLK_HOME, key::home},     {SDLK_UP, key::up},           {SDLK_PAGEUP, key::page_up},
        {SDLK_LEFT, key::left},     {SDLK_RIGHT, key::right},     {SDLK_END, key::end},
        {SDLK_DOWN, key::down},     {SDLK_PAGEDOWN, key::page_down}, {SDLK_INSERT, key::insert},
        {SDLK_DELETE, key::del},    {SDLK_F1, key::f1},           {SDLK_F2, key::f2},
        {SDLK_F3, key::f3},         {SDLK_F4, key::f4},           {SDLK_F5, key::f5},
        {SDLK_F6, key::f6},         {SDLK_F7, key::f7},           {SDLK_F8, key::f8},
        {SDLK_F9, key::f9},         {SDLK_RETURN, key::enter},    {SDLK_KP_ENTER, key::enter},
        {SDLK_BACKSPACE, key::backspace}, {SDLK_TAB, key::tab},   {SDLK_ESCAPE, key::escape},
        // The keypad with Num Lock off.
        {SDLK_KP_7, key::home},     {SDLK_KP_8, key::up},         {SDLK_KP_9, key::page_up},
        {SDLK_KP_4, key::left},     {SDLK_KP_5, key::keypad_5},   {SDLK_KP_6, key::right},
        {SDLK_KP_1, key::end},      {SDLK_KP_2, key::down},       {SDLK_KP_3, key::page_down},
        {SDLK_KP_0, key::insert},   {SDLK_KP_PERIOD, key::del},
    };
    for (const auto& [sym, k] : rows) {
        EXPECT_EQ(entries_for(sym), entries_of(k)) << SDL_GetKeyName(sym);
        // Shift, Ctrl and Caps Lock do not change them.
        EXPECT_EQ(entries_for(sym, KMOD_LSHIFT | KMOD_CAPS), entries_of(k)) << SDL_GetKeyName(sym);
        EXPECT_EQ(entries_for(sym, KMOD_RCTRL), entries_of(k)) << SDL_GetKeyName(sym);
    }
}

TEST(Keys, CtrlWithALetterGivesItsControlCharacter) {
    EXPECT_EQ(entries_for(SDLK_a, KMOD_LCTRL), std::vector<int>{1});
    EXPECT_EQ(entries_for(SDLK_z, KMOD_RCTRL), std::vector<int>{26});
}

TEST(Keys, KeysWithNoEntry) {
    for (SDL_Keycode sym : {SDLK_F10, SDLK_F11, SDLK_F12, SDLK_LSHIFT, SDLK_RSHIFT, SDLK_LCTRL, SDLK_LALT,
                            SDLK_CAPSLOCK, SDLK_a, SDLK_SPACE})
        EXPECT_TRUE(entries_for(sym).empty()) << sym;
    // The keypad with Num Lock on types digits as text.
    EXPECT_TRUE(entries_for(SDLK_KP_7, KMOD_NUM).empty());
    // Anything together with Alt.
    for (Uint16 alt : {KMOD_LALT, KMOD_RALT}) {
        EXPECT_TRUE(entries_for(SDLK_UP, alt).empty());
        EXPECT_TRUE(entries_for(SDLK_F1, alt).empty());
        EXPECT_TRUE(entries_for(SDLK_RETURN, alt).empty());
        EXPECT_TRUE(entries_for(SDLK_a, alt | KMOD_LCTRL).empty());
    }
}

TEST(Keys, TextOfTheLeftAltIsDroppedAndThatOfAltGrKept) {
    const std::pair<Uint16, bool> rows[] = {
        {KMOD_LALT, false}, {KMOD_LALT | KMOD_LCTRL, false}, {KMOD_RALT, true}, {KMOD_MODE, true},
        {KMOD_RALT | KMOD_LCTRL, true}, {KMOD_LSHIFT | KMOD_CAPS, true}, {KMOD_LCTRL, true},
    };
    for (const auto& [mod, taken] : rows) {
        SDL_Keysym key{};
        key.sym = SDLK_a;
        key.mod = mod;
        EXPECT_EQ(special_keys::text_taken(sdl_keys::modifiers_of(key)), taken) << mod;
    }
}

TEST(Keys, TypedTextGivesOneEntryACharacter) {
    EXPECT_EQ(entries_for_text("a"), std::vector<int>{'a'});
    EXPECT_EQ(entries_for_text("A F"), (std::vector<int>{'A', ' ', 'F'}));
    struct row {
        const char* utf8;
        int entry;
    };
    const row rows[] = {
        {"\xC4\x83", 0xE3},          // a breve
        {"\xC3\xA2", 0xE2},          // a circumflex
        {"\xC3\xAE", 0xEE},          // i circumflex
        {"\xC8\x99", 0xBA},          // s comma below
        {"\xC5\x9F", 0xBA},          // s cedilla
        {"\xC8\x9B", 0xFE},          // t comma below
        {"\xC8\x9A", 0xDE},          // T comma below
        {"\xC5\xA1", 0x9A},          // s caron: U+0161, whose low byte is 'a'
        {"\xC5\xB3", '?'},           // u ogonek: U+0173, low byte 's', not in the code page
        {"\xC5\xB7", '?'},           // y circumflex: U+0177, low byte 'w'
        {"\xC4\xA2", '?'},           // G cedilla: U+0122, low byte 'b'
        {"\xE2\x82\xAC", 0x80},      // euro sign
        {"\xE4\xB8\xA0", '?'},       // U+4E20, low byte space
        {"\xF0\x9F\x98\x80", '?'},   // an emoji
    };
    for (const row& r : rows) EXPECT_EQ(entries_for_text(r.utf8), std::vector<int>{r.entry}) << r.utf8;
}

// The code point as UTF-8.
std::string utf8_of(unsigned cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// The C library's converter: the Windows-1250 byte, or '?' without one.
int reference_windows_1250(unsigned cp) {
    iconv_t converter = iconv_open("WINDOWS-1250", "UTF-8");
    std::string in = utf8_of(cp);
    char out[8];
    char* in_p = in.data();
    char* out_p = out;
    std::size_t in_left = in.size(), out_left = sizeof out;
    const std::size_t result = iconv(converter, &in_p, &in_left, &out_p, &out_left);
    iconv_close(converter);
    return result == static_cast<std::size_t>(-1) || out_p - out != 1 ? '?' : static_cast<unsigned char>(out[0]);
}

// The whole code page: every character up to U+2FFF (past the last one it
// holds, U+2122) against the C library's converter.
TEST(Keys, EveryCharacterGivesItsWindows1250ByteOrAQuestionMark) {
    for (unsigned cp = 0x80; cp <= 0x2FFF; ++cp) {
        if (cp >= 0x218 && cp <= 0x21B) continue;
        EXPECT_EQ(entries_for_text(utf8_of(cp).c_str()), std::vector<int>{reference_windows_1250(cp)})
            << std::hex << "U+" << cp;
    }
    // Romanian letters with the comma below type as their cedilla twins.
    const unsigned twins[][2] = {{0x218, 0x15E}, {0x219, 0x15F}, {0x21A, 0x162}, {0x21B, 0x163}};
    for (const auto& pair : twins)
        EXPECT_EQ(entries_for_text(utf8_of(pair[0]).c_str()), std::vector<int>{reference_windows_1250(pair[1])})
            << std::hex << "U+" << pair[0];
}

TEST(Keys, NoCharacterOutsideAsciiArrivesAsAnAsciiKey) {
    for (unsigned cp = 0x80; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000) continue;
        const int byte = keys::windows_1250_byte(cp);
        EXPECT_TRUE(byte == '?' || byte >= 0x80) << std::hex << cp;
    }
}

TEST(Keys, QueueDeliversEntriesOldestFirstWithoutWaiting) {
    initwindow(800, 600, "test", 0, 0, false, true);
    EXPECT_FALSE(kbhit());
    headless::type_keys({0, 72, 'w'});
    ASSERT_TRUE(kbhit());
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), 72);
    EXPECT_EQ(getch(), 'w');
    EXPECT_FALSE(kbhit());
}

}  // namespace
