// The X server check: the first words of a connection, with no
// authorisation, and a wait for any reply. Xlib looks for this machine's
// server first in the abstract socket space, then at the socket's path;
// for another host, at its TCP port.
#include "x_server.h"

#include <netdb.h>

#include <cctype>
#include <string>

#include "first_answer.h"

namespace x_server {
namespace {

// A connection's first words: the byte order (least significant first),
// protocol 11.0, no authorisation's name or data.
const std::string setup_request("l\0\x0b\0\0\0\0\0\0\0\0\0", 12);

bool all_digits(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

first_answer::reply local_reply(int number, int timeout_ms) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    const first_answer::reply abstract = first_answer::to_unix("@" + path, setup_request, timeout_ms);
    return abstract != first_answer::reply::none_there ? abstract
                                                       : first_answer::to_unix(path, setup_request, timeout_ms);
}

// The first of the host's addresses with anything there.
first_answer::reply tcp_reply(const std::string& host, int number, int timeout_ms) {
    addrinfo wanted{};
    wanted.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(6000 + number).c_str(), &wanted, &found) != 0)
        return first_answer::reply::none_there;
    first_answer::reply reply = first_answer::reply::none_there;
    for (const addrinfo* at = found; at && reply == first_answer::reply::none_there; at = at->ai_next)
        reply = first_answer::to(at->ai_addr, at->ai_addrlen, setup_request, timeout_ms);
    freeaddrinfo(found);
    return reply;
}

}  // namespace

place place_of(const std::string& display) {
    if (display.empty() || display[0] == '/') return {};
    const std::string name = display.substr(display.find('/') == std::string::npos ? 0 : display.find('/') + 1);
    const std::size_t colon = name.rfind(':');
    if (colon == std::string::npos || (colon > 0 && name[colon - 1] == ':')) return {};
    const std::string number = name.substr(colon + 1, name.find('.', colon) - colon - 1);
    if (!all_digits(number) || number.size() > 5) return {};
    const std::string host = name.substr(0, colon);
    return {host == "unix" ? std::string() : host, std::stoi(number)};
}

bool answers(const std::string& display, int timeout_ms) {
    const place where = place_of(display);
    if (where.number < 0) return true;
    const first_answer::reply reply = where.host.empty() ? local_reply(where.number, timeout_ms)
                                                         : tcp_reply(where.host, where.number, timeout_ms);
    return reply != first_answer::reply::silent;
}

}  // namespace x_server
