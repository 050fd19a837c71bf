// quiet_stderr.h - keeping what a library prints on its own off standard
// error (POSIX).
//
// While one lives, standard error goes nowhere: for calls into libraries
// that print warnings and errors of their own (Xlib, libwayland,
// fontconfig), whose failures the program reports in its own one line.
#pragma once

#include <fcntl.h>
#include <unistd.h>

class quiet_stderr {
public:
    quiet_stderr() : saved_(dup(STDERR_FILENO)) {
        const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nowhere >= 0) {
            dup2(nowhere, STDERR_FILENO);
            close(nowhere);
        }
    }
    ~quiet_stderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    quiet_stderr(const quiet_stderr&) = delete;
    quiet_stderr& operator=(const quiet_stderr&) = delete;

private:
    int saved_;
};
