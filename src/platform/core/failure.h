// failure.h - telling the user why the program cannot go on.
#pragma once

#include <mutex>

// One line "zorvanta: <line>" on standard error, then shown where the
// backend shows failures (backend::show_failure). The caller then ends the
// program with status 1.
void report_failure(const char* line);

// Held while a failure's line is written, and while standard error is
// quieted with other threads running (the font lookup): a failure on
// another thread meanwhile waits, and is seen.
std::mutex& stderr_lock();
