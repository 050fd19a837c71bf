// Two start-up steps one after the other: a page has one thread.
#include "beside.h"

void run_beside(const std::function<void()>& here, const std::function<void()>& aside) {
    here();
    aside();
}
