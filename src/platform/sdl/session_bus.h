// session_bus.h - keeping SDL off a session bus that never answers.
//
// SDL's start-up connects to the D-Bus session bus (for input methods and
// the screensaver) and libdbus waits without end for the bus's first
// answer. A bus that takes the connection and then says nothing would hang
// the game before its window exists. Linux only.
#pragma once

#include <string>

namespace session_bus {

// Where a bus address asks to connect: the socket's path, with a leading
// '@' for an abstract one; empty for any other transport, which is left to
// libdbus. Only the first of several addresses counts, as libdbus tries it
// first.
std::string socket_of(const std::string& address);

// Whether the socket begins the bus's conversation (any answer to the
// first authentication line) within timeout_ms. A socket that refuses the
// connection answers too: libdbus fails at once there.
bool answers(const std::string& socket, int timeout_ms);

// Before SDL's video opens: the session bus libdbus would use, when it
// does not answer within a moment, or when none is named (libdbus would
// launch one), is replaced by no bus at all.
void keep_sdl_off_a_silent_bus();

}  // namespace session_bus
