// The report of a failure.
#include "failure.h"

#include <cstdio>

#include "backend.h"

void report_failure(const char* line) {
    // One write: standard error is unbuffered, and the line reaches a log
    // whole, never cut by another process's output.
    std::fprintf(stderr, "zorvanta: %s\n", line);
    std::fflush(stderr);
    backend::show_failure(line);
}
