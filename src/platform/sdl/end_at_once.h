// end_at_once.h - ending the process from the window thread.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "failure.h"

// Ends the process now with the status, after the line, when there is one,
// is reported as every failure is: no exit handlers and no SDL_Quit, since
// the game thread is still running.
[[noreturn]] inline void end_at_once(int status, const char* line = nullptr) {
    if (line) report_failure(line);
    std::fflush(nullptr);
    std::_Exit(status);
}
