// The X server check: the first words of a connection, with the cookie
// Xlib would send, and a wait for any reply. Xlib looks for this machine's
// server first in the abstract socket space, then at the socket's path;
// for another host, at its TCP port.
#include "x_server.h"

#include <X11/X.h>
#include <X11/Xauth.h>
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cctype>
#include <cstddef>
#include <string>

#include "first_answer.h"

namespace x_server {
namespace {

void append_16(std::string& words, std::size_t value) {
    words += static_cast<char>(value & 0xFF);
    words += static_cast<char>((value >> 8) & 0xFF);
}

void append_padded(std::string& words, const char* bytes, std::size_t length) {
    words.append(bytes, length);
    words.append((4 - length % 4) % 4, '\0');
}

// Where the cookie Xlib sends is found: the family and address of the
// server's machine as the authority file names them (this machine's by its
// host name).
struct machine {
    unsigned short family;
    std::string address;
};

machine this_machine() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return {FamilyLocal, name};
}

// A connection's first words: the byte order (least significant first),
// protocol 11.0, and the cookie Xlib would send (the authority file's
// MIT-MAGIC-COOKIE-1 for the display, from XAUTHORITY or ~/.Xauthority),
// or none, so that the server takes the probe as the client it is.
std::string setup_request(const machine& server, int number) {
    const std::string display = std::to_string(number);
    char cookie_kind[] = "MIT-MAGIC-COOKIE-1";
    char* kinds[] = {cookie_kind};
    const int kind_lengths[] = {static_cast<int>(sizeof cookie_kind - 1)};
    Xauth* cookie = XauGetBestAuthByAddr(server.family, static_cast<unsigned short>(server.address.size()),
                                         server.address.data(), static_cast<unsigned short>(display.size()),
                                         display.data(), 1, kinds, kind_lengths);
    std::string words("l\0\x0b\0\0\0", 6);
    append_16(words, cookie ? cookie->name_length : 0);
    append_16(words, cookie ? cookie->data_length : 0);
    words.append(2, '\0');
    if (cookie) {
        append_padded(words, cookie->name, cookie->name_length);
        append_padded(words, cookie->data, cookie->data_length);
        XauDisposeAuth(cookie);
    }
    return words;
}

// The machine a TCP address reaches, as the authority file names it: this
// one for the loopback address.
machine machine_at(const sockaddr* where) {
    if (where->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(where);
        if ((ntohl(v4->sin_addr.s_addr) >> 24) == 127) return this_machine();
        return {FamilyInternet, std::string(reinterpret_cast<const char*>(&v4->sin_addr), 4)};
    }
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(where);
    if (IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr)) return this_machine();
    return {FamilyInternet6, std::string(reinterpret_cast<const char*>(&v6->sin6_addr), 16)};
}

bool all_digits(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

first_answer::reply local_reply(int number, int timeout_ms) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    const std::string words = first_words(number);
    const first_answer::reply abstract = first_answer::to_unix("@" + path, words, timeout_ms);
    return abstract != first_answer::reply::none_there ? abstract : first_answer::to_unix(path, words, timeout_ms);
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
        reply = first_answer::to(at->ai_addr, at->ai_addrlen, setup_request(machine_at(at->ai_addr), number),
                                 timeout_ms);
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

std::string first_words(int number) { return setup_request(this_machine(), number); }

bool answers(const std::string& display, int timeout_ms) {
    const place where = place_of(display);
    if (where.number < 0) return true;
    const first_answer::reply reply = where.host.empty() ? local_reply(where.number, timeout_ms)
                                                         : tcp_reply(where.host, where.number, timeout_ms);
    return reply != first_answer::reply::silent;
}

}  // namespace x_server
