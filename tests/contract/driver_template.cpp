// The template backend's driver: it opens no window, so only its failed
// start is tested.
#include "driver.h"

namespace driver {

int run_case(int (*test_case)()) { return test_case(); }
std::string make_start_fail() { return {}; }
std::string no_window() { return "the template backend opens no window"; }
void type(const char*) {}
bool shown(std::vector<std::uint32_t>&) { return false; }
bool set_clock(std::int32_t) { return false; }
void run(pass_function pass, void* state) { run_passes(pass, state); }

}  // namespace driver
