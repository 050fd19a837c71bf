// end_at_once.h - ending the process from the window thread.
#pragma once

#include <unistd.h>

#include <cstdio>

// Ends the process now with the status, after one line "zorvanta: <line>"
// on standard error when there is a line: no exit handlers and no
// SDL_Quit, since the game thread is still running.
[[noreturn]] inline void end_at_once(int status, const char* line = nullptr) {
    if (line) std::fprintf(stderr, "zorvanta: %s\n", line);
    std::fflush(nullptr);
    _exit(status);
}
