// beside.h - two steps of the start-up that need not wait for each other.
//
// Where the system gives the program threads (beside_thread.cpp), the
// second runs on a thread of its own while the first runs here; a web page
// has one thread (beside_in_turn.cpp), and runs them one after the other.
// Either way both have finished when run_beside returns.
#pragma once

#include <functional>

void run_beside(const std::function<void()>& here, const std::function<void()>& aside);
