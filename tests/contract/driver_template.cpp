// The template backend's driver: it opens no window, so its start fails;
// its loop runs without one, on the key queue, which typed text goes into
// as a backend would put it there.
#include "driver.h"
#include "keys.h"

namespace driver {

int run_case(int (*test_case)()) { return test_case(); }
std::string make_start_fail() { return {}; }
std::string no_window() { return "the template backend opens no window"; }
std::string not_real_time() { return {}; }
void type(const char* text) {
    int entries[64];
    keys::push(entries, keys::entries_for_text(text, entries));
}
bool shown(std::vector<std::uint32_t>&) { return false; }
bool set_clock(std::int32_t) { return false; }
void run(pass_function pass, void* state) { run_passes(pass, state); }

}  // namespace driver
