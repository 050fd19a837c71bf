// end_at_once.h - ending the process from inside SDL or Xlib.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "failure.h"

// Ends the process now with the status, after the line, when there is one,
// is reported as every failure is: no exit handlers and no SDL_Quit, since
// it is called from inside SDL's event handling or Xlib's error handlers,
// which must not return.
[[noreturn]] inline void end_at_once(int status, const char* line = nullptr) {
    if (line) report_failure(line);
    std::fflush(nullptr);
    std::_Exit(status);
}
