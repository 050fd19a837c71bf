// failure.h - telling the user why the program cannot go on.
#pragma once

// One line "zorvanta: <line>" on standard error, then shown where the
// backend shows failures (backend::show_failure). The caller then ends the
// program with status 1.
void report_failure(const char* line);
