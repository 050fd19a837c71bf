// x_server.h - keeping the program from waiting for ever on an X server
// that never answers (Linux).
//
// Xlib's XOpenDisplay, which SDL's start-up calls, waits without end for
// the server's answer to its first words: a server that takes the
// connection and then says nothing would hang the game before its window
// exists.
#pragma once

#include <string>

namespace x_server {

// Where a display name ("[protocol/][host]:number[.screen]") asks to
// connect: host is empty for this machine's sockets ("unix" says the
// same); number is -1 for a name Xlib reads otherwise (a socket's path,
// DECnet's "host::0"), which is left to Xlib.
struct place {
    std::string host;
    int number = -1;
};
place place_of(const std::string& display);

// Whether the server the display name names begins its conversation (any
// answer to a connection's first words, a refusal included) within
// timeout_ms. A display with nothing there answers too: Xlib fails at once.
bool answers(const std::string& display, int timeout_ms);

// A connection's first words for this machine's display of that number:
// the setup request, with the cookie Xlib would send, where the authority
// file has one.
std::string first_words(int number);

}  // namespace x_server
