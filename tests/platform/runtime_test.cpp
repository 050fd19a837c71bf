// Numbers into text: whole numbers in their radix, never past the buffer.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "graphics.h"

namespace {

// The game's buffers hold 12 characters; the guard after one must stay.
struct guarded_text {
    char text[12];
    char guard[8];
};

TEST(Itoa, WritesTheWholeNumberOrNothingAndNeverPastTheBuffer) {
    struct row {
        int value, radix;
        const char* text;
    };
    const row rows[] = {
        {0, 10, "0"},
        {30, 10, "30"},
        {-1, 10, "-1"},
        {INT_MAX, 10, "2147483647"},
        {INT_MIN, 10, "-2147483648"},      // eleven characters and the zero: exactly full
        {2047, 2, "11111111111"},          // eleven binary digits fit
        {2048, 2, ""},                     // twelve do not
        {INT_MIN, 2, ""},
        {255, 16, "ff"},
        {35, 36, "z"},
        {10, 1, ""},
        {10, 37, ""},
    };
    for (const row& r : rows) {
        guarded_text t;
        std::memset(&t, 'x', sizeof t);
        EXPECT_EQ(std::string(runtime::itoa(r.value, t.text, r.radix)), r.text) << r.value << " radix " << r.radix;
        EXPECT_EQ(std::string(t.guard, sizeof t.guard), std::string(sizeof t.guard, 'x')) << r.value;
    }
}

}  // namespace
