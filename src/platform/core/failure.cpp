// The report of a failure.
#include "failure.h"

#include <cstdio>

#include "backend.h"

void report_failure(const char* line) {
    std::fputs("zorvanta: ", stderr);
    std::fputs(line, stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    backend::show_failure(line);
}
