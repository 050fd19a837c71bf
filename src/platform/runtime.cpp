// The runtime services shared by every backend.
#include <charconv>

#include "graphics.h"

namespace runtime {

char* itoa(int value, char* text, int radix) {
    // Room for the longest int in radix 2 with its sign; callers size text for it.
    const auto result = std::to_chars(text, text + 34, value, radix);
    *result.ptr = '\0';
    return text;
}

}  // namespace runtime
