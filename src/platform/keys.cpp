/*
 * Keeps the queue of typed entries and turns SDL key presses and UTF-8 text into entries for it.
 * entries_for_key and entries_for_text only translate into the caller's buffer; push appends
 * entries under the mutex and wakes a waiting getch(). Each change of the queue also stores its
 * new length in an atomic, which lets kbhit() answer without the lock. A key such as Home arrives
 * as 0 and then its code, so its reader calls getch() twice.
 */
#include "keys.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "graphics.h"

namespace {

std::mutex queue_mutex;
std::condition_variable queue_filled;
std::deque<int> queue;
// The entries queued, readable without the lock: the main loop asks on
// every pass, and must not keep the window thread waiting to push.
std::atomic<std::size_t> queued{0};

struct code_byte {
    unsigned code_point;
    unsigned char byte;
};

// Windows-1250 above ASCII, sorted by code point; U+0218 to U+021B (the
// comma-below letters) share the bytes of their cedilla twins.
constexpr code_byte windows_1250[] = {
    {0x00A0, 0xA0}, {0x00A4, 0xA4}, {0x00A6, 0xA6}, {0x00A7, 0xA7}, {0x00A8, 0xA8}, {0x00A9, 0xA9},
    {0x00AB, 0xAB}, {0x00AC, 0xAC}, {0x00AD, 0xAD}, {0x00AE, 0xAE}, {0x00B0, 0xB0}, {0x00B1, 0xB1},
    {0x00B4, 0xB4}, {0x00B5, 0xB5}, {0x00B6, 0xB6}, {0x00B7, 0xB7}, {0x00B8, 0xB8}, {0x00BB, 0xBB},
    {0x00C1, 0xC1}, {0x00C2, 0xC2}, {0x00C4, 0xC4}, {0x00C7, 0xC7}, {0x00C9, 0xC9}, {0x00CB, 0xCB},
    {0x00CD, 0xCD}, {0x00CE, 0xCE}, {0x00D3, 0xD3}, {0x00D4, 0xD4}, {0x00D6, 0xD6}, {0x00D7, 0xD7},
    {0x00DA, 0xDA}, {0x00DC, 0xDC}, {0x00DD, 0xDD}, {0x00DF, 0xDF}, {0x00E1, 0xE1}, {0x00E2, 0xE2},
    {0x00E4, 0xE4}, {0x00E7, 0xE7}, {0x00E9, 0xE9}, {0x00EB, 0xEB}, {0x00ED, 0xED}, {0x00EE, 0xEE},
    {0x00F3, 0xF3}, {0x00F4, 0xF4}, {0x00F6, 0xF6}, {0x00F7, 0xF7}, {0x00FA, 0xFA}, {0x00FC, 0xFC},
    {0x00FD, 0xFD}, {0x0102, 0xC3}, {0x0103, 0xE3}, {0x0104, 0xA5}, {0x0105, 0xB9}, {0x0106, 0xC6},
    {0x0107, 0xE6}, {0x010C, 0xC8}, {0x010D, 0xE8}, {0x010E, 0xCF}, {0x010F, 0xEF}, {0x0110, 0xD0},
    {0x0111, 0xF0}, {0x0118, 0xCA}, {0x0119, 0xEA}, {0x011A, 0xCC}, {0x011B, 0xEC}, {0x0139, 0xC5},
    {0x013A, 0xE5}, {0x013D, 0xBC}, {0x013E, 0xBE}, {0x0141, 0xA3}, {0x0142, 0xB3}, {0x0143, 0xD1},
    {0x0144, 0xF1}, {0x0147, 0xD2}, {0x0148, 0xF2}, {0x0150, 0xD5}, {0x0151, 0xF5}, {0x0154, 0xC0},
    {0x0155, 0xE0}, {0x0158, 0xD8}, {0x0159, 0xF8}, {0x015A, 0x8C}, {0x015B, 0x9C}, {0x015E, 0xAA},
    {0x015F, 0xBA}, {0x0160, 0x8A}, {0x0161, 0x9A}, {0x0162, 0xDE}, {0x0163, 0xFE}, {0x0164, 0x8D},
    {0x0165, 0x9D}, {0x016E, 0xD9}, {0x016F, 0xF9}, {0x0170, 0xDB}, {0x0171, 0xFB}, {0x0179, 0x8F},
    {0x017A, 0x9F}, {0x017B, 0xAF}, {0x017C, 0xBF}, {0x017D, 0x8E}, {0x017E, 0x9E}, {0x0218, 0xAA},
    {0x0219, 0xBA}, {0x021A, 0xDE}, {0x021B, 0xFE}, {0x02C7, 0xA1}, {0x02D8, 0xA2}, {0x02D9, 0xFF},
    {0x02DB, 0xB2}, {0x02DD, 0xBD}, {0x2013, 0x96}, {0x2014, 0x97}, {0x2018, 0x91}, {0x2019, 0x92},
    {0x201A, 0x82}, {0x201C, 0x93}, {0x201D, 0x94}, {0x201E, 0x84}, {0x2020, 0x86}, {0x2021, 0x87},
    {0x2022, 0x95}, {0x2026, 0x85}, {0x2030, 0x89}, {0x2039, 0x8B}, {0x203A, 0x9B}, {0x20AC, 0x80},
    {0x2122, 0x99},
};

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

// Gives -1 for a key not in the table; the codes in the tables are all above 0, so callers test
// for a negative result.
template <std::size_t N>
int code_of(const two_entry_key (&table)[N], SDL_Keycode key) {
    for (const two_entry_key& k : table)
        if (k.key == key) return k.code;
    return -1;
}

// Decodes one UTF-8 sequence at p; advances p. Malformed bytes give U+FFFD.
unsigned next_code_point(const unsigned char*& p) {
    const unsigned lead = *p++;
    // The lead byte tells how many continuation bytes follow; a continuation byte met here, 0x80
    // to 0xBF, has no lead and is malformed.
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead >= 0x80 && more == 0) return 0xFFFD;
    unsigned cp = more == 3 ? lead & 0x07 : more == 2 ? lead & 0x0F : more == 1 ? lead & 0x1F : lead;
    // Each continuation byte adds six bits: for 0xC4 0x8D the lead leaves 4, and 4 * 64 + 0x0D is
    // 0x010D.
    for (; more > 0; --more) {
        // The byte that breaks the sequence is not consumed, so it is decoded next. The closing
        // zero fails this test too, which keeps a text cut short from being read past its end.
        if ((*p & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (*p++ & 0x3F);
    }
    return cp;
}

}  // namespace

namespace keys {

// Both entries of a two-entry key belong in one call: the lock is held for the whole insertion, so
// no other push can land between the 0 and its code.
void push(const int* entries, int count) {
    {
        std::lock_guard<std::mutex> guard(queue_mutex);
        queue.insert(queue.end(), entries, entries + count);
        queued.store(queue.size(), std::memory_order_release);
    }
    // Notified once the lock is released, so that the woken getch() need not wait for it.
    queue_filled.notify_one();
}

void clear() {
    std::lock_guard<std::mutex> guard(queue_mutex);
    queue.clear();
    queued.store(0, std::memory_order_release);
}

int entries_for_key(const SDL_Keysym& key, int out[2]) {
    if (key.mod & KMOD_ALT) return 0;
    int code = code_of(two_entry_keys, key.sym);
    // With Num Lock on, the keypad's digits and point give no entries here.
    if (code < 0 && !(key.mod & KMOD_NUM)) code = code_of(keypad_keys, key.sym);
    if (code >= 0) {
        out[0] = 0;
        out[1] = code;
        return 2;
    }
    code = code_of(control_keys, key.sym);
    // Ctrl with a letter gives its place in the alphabet: Ctrl+C is 'c' - 'a' + 1 = 3.
    if (code < 0 && (key.mod & KMOD_CTRL) && key.sym >= SDLK_a && key.sym <= SDLK_z)
        code = key.sym - SDLK_a + 1;
    if (code < 0) return 0;
    out[0] = code;
    return 1;
}

// Only the left Alt counts, though entries_for_key turns away both: text typed with the right one,
// as AltGr letters are, is kept.
bool text_suppressed_by(const SDL_Keysym& key) { return (key.mod & KMOD_LALT) != 0; }

int entries_for_text(const char* utf8, int* out) {
    int count = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        const unsigned cp = next_code_point(p);
        // Malformed input, decoded as U+FFFD, is not in the table and so becomes '?'. Each entry
        // uses up at least one byte, which bounds the count by the text's length.
        out[count++] = cp < 0x80 ? static_cast<int>(cp) : windows_1250_byte(cp);
    }
    return count;
}

int windows_1250_byte(unsigned code_point) {
    // The binary search needs the table sorted by code point; a row out of order could make
    // letters come out as '?'.
    const auto it = std::lower_bound(std::begin(windows_1250), std::end(windows_1250), code_point,
                                     [](const code_byte& e, unsigned cp) { return e.code_point < cp; });
    // The search stops at the first row not below the code point, which may be another letter's:
    // U+0100 stops at U+0102 and gives '?'.
    return it != std::end(windows_1250) && it->code_point == code_point ? it->byte : '?';
}

}  // namespace keys

int kbhit() { return queued.load(std::memory_order_acquire) > 0; }

int getch() {
    std::unique_lock<std::mutex> guard(queue_mutex);
    // The wait gives up the mutex while it sleeps, so push can get in. The condition is checked
    // first and after each wake, so entries already queued return at once and a wake without one
    // sleeps again.
    queue_filled.wait(guard, [] { return !queue.empty(); });
    const int entry = queue.front();
    queue.pop_front();
    queued.store(queue.size(), std::memory_order_release);
    return entry;
}
