// first_answer.h - whether a server outside the program says anything at
// all within a bound (Linux).
//
// The libraries beneath SDL (libdbus, Xlib, libwayland) wait without end
// for a server's first answer: a server that takes the connection and then
// says nothing (a frozen session) would hang the game before its window
// exists. These look first, over a connection of their own, with a bound.
#pragma once

#include <sys/socket.h>

#include <chrono>
#include <string>

namespace first_answer {

// Milliseconds left until the deadline, never below 0: a bound for poll.
int ms_left_until(std::chrono::steady_clock::time_point deadline);

enum class reply {
    none_there,  // nothing takes the connection: the library fails at once
    answered,    // any answer, a refusal or the connection closed included
    silent,      // the connection taken, nothing said within the bound
};

// Connects to the address, says first_words and waits at most timeout_ms
// for a reply.
reply to(const sockaddr* where, socklen_t length, const std::string& first_words, int timeout_ms);

// The same for a local socket: its path, or '@' and its abstract name. A
// name too long for a socket's address is none there (the libraries
// refuse it at once).
reply to_unix(const std::string& socket_name, const std::string& first_words, int timeout_ms);

}  // namespace first_answer
