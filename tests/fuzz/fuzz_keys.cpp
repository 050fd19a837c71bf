// Keys as the systems name them, whatever the bytes: typed text (UTF-8,
// into Windows-1250 entries), a page's key names with any modifiers, and
// SDL's key presses. Each gives entries of one byte, no more than it has
// bytes (two for a named key), and none with Alt.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "input.h"
#include "key_events.h"
#include "keys.h"
#include "page_keys.h"
#include "special_keys.h"

namespace {

void check_entries(const int* entries, int count, std::size_t most) {
    if (count < 0 || static_cast<std::size_t>(count) > most) std::abort();
    for (int i = 0; i < count; ++i)
        if (entries[i] < 0 || entries[i] > 255) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input in(data, size);
    const unsigned modifiers = in.take<std::uint8_t>() & 7;
    SDL_Keysym key{};
    key.sym = in.take<std::int32_t>();
    key.mod = in.take<std::uint16_t>();
    const std::string name = in.text(in.take<std::uint8_t>() % 16);
    const std::string typed = in.text(64);

    // The texts as C strings up to their first zero, each in a buffer of
    // exactly its length, so that a read beyond its end is reported.
    const std::vector<char> typed_text(typed.c_str(), typed.c_str() + std::strlen(typed.c_str()) + 1);
    const std::vector<char> key_name(name.c_str(), name.c_str() + std::strlen(name.c_str()) + 1);
    std::vector<int> entries(typed_text.size() + 1);
    check_entries(entries.data(), keys::entries_for_text(typed_text.data(), entries.data()), typed_text.size() - 1);

    entries.assign(key_name.size() + 1, -1);
    const int count = web_keys::entries_for_key(key_name.data(), modifiers, entries.data());
    check_entries(entries.data(), count, key_name.size() + 1);
    const bool alt_alone = (modifiers & special_keys::alt) && !(modifiers & special_keys::alt_graph);
    if (alt_alone && count != 0) std::abort();
    web_keys::taken_from_browser(key_name.data(), modifiers, count);

    int two[2];
    check_entries(two, sdl_keys::entries_for_key(key, two), 2);
    return 0;
}
