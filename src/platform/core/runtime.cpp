// The C runtime's services, as the game calls them, on every backend.
#include <charconv>

#include "backend.h"
#include "graphics.h"

namespace runtime {

std::int32_t clock() { return backend::clock_ms(); }

int rand() { return backend::random(); }

void exit(int status) {
    backend::close_window();
    backend::end_program(status);
}

char* itoa(int value, char* text, std::size_t size, int radix) {
    if (size == 0) return text;
    if (radix < 2 || radix > 36) {
        *text = '\0';
        return text;
    }
    const auto result = std::to_chars(text, text + size - 1, value, radix);
    *(result.ec == std::errc{} ? result.ptr : text) = '\0';
    return text;
}

}  // namespace runtime
