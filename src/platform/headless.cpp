#include "headless.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "canvas.h"
#include "graphics.h"
#include "keys.h"
#include "text.h"

namespace {
std::int32_t clock_reading = 0;
}

int initwindow(int, int, const char*, int, int, bool, bool) {
    const std::string error = text::open_face();
    if (!error.empty()) throw std::runtime_error(error);
    canvas::reset();
    keys::clear();
    clock_reading = 0;
    return 0;
}

namespace runtime {
std::int32_t clock() { return clock_reading; }
void exit(int status) { throw headless::program_exit{status}; }
}  // namespace runtime

namespace headless {

void type_keys(std::initializer_list<int> entries) {
    keys::push(entries.begin(), static_cast<int>(entries.size()));
}

void type_text(const char* typed) {
    for (const char* p = typed; *p; ++p) {
        const int entry = static_cast<unsigned char>(*p);
        keys::push(&entry, 1);
    }
}

void set_clock(std::int32_t milliseconds) { clock_reading = milliseconds; }

std::uint32_t rgb(int x, int y) { return canvas::rgb_at(x, y); }

}  // namespace headless
