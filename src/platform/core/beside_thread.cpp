// Two start-up steps at once, the second on a thread of its own.
#include <thread>

#include "beside.h"

void run_beside(const std::function<void()>& here, const std::function<void()>& aside) {
    std::thread other(aside);
    here();
    other.join();
}
