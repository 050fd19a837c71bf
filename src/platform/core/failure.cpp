// The report of a failure.
#include "failure.h"

#include <cstdio>

#include "backend.h"

void report_failure(const char* line) {
    std::fprintf(stderr, "zorvanta: %s\n", line);
    std::fflush(stderr);
    backend::show_failure(line);
}
