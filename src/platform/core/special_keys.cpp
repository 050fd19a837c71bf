// The codes of the special keys.
#include "special_keys.h"

#include "keys.h"

namespace special_keys {
namespace {

// By key, in the order of the enumeration: the code after the 0, or for
// the control keys their one entry.
constexpr int codes[count] = {
    71, 72, 73, 75, 76, 77, 79, 80, 81, 82, 83,  // Home to Delete
    59, 60, 61, 62, 63, 64, 65, 66, 67,          // F1 to F9
    13, 8,  9,  27,                              // Enter, Backspace, Tab, Escape
};

}  // namespace

int entries(key k, int out[2]) {
    const int code = codes[static_cast<int>(k)];
    if (k >= key::enter) {
        out[0] = code;
        return 1;
    }
    out[0] = 0;
    out[1] = code;
    return 2;
}

void push(key k) {
    int out[2];
    keys::push(out, entries(k, out));
}

int entries_for_press(const key* named, char letter, unsigned modifiers, int out[2]) {
    if (modifiers & (alt | alt_graph)) return 0;
    if (named) return entries(*named, out);
    if ((modifiers & ctrl) && letter != 0) {
        out[0] = (letter | 0x20) - 'a' + 1;  // either case
        return 1;
    }
    return 0;
}

bool text_taken(unsigned modifiers) { return (modifiers & alt_graph) || !(modifiers & alt); }

}  // namespace special_keys
