// The session bus check, with plain sockets: one connection, the first
// line of the authentication, and a wait for any reply.
#include "session_bus.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace session_bus {
namespace {

// The value of key in "transport:key=value,key=value", with its escapes
// ("%2f") undone; empty when the key is not there.
std::string value_of(const std::string& entry, const std::string& key) {
    const std::string start = key + "=";
    std::size_t at = entry.find(':') + 1;
    while (at < entry.size() && entry.compare(at, start.size(), start) != 0) {
        const std::size_t comma = entry.find(',', at);
        at = comma == std::string::npos ? entry.size() : comma + 1;
    }
    std::string value;
    for (std::size_t i = at + start.size(); i < entry.size() && entry[i] != ','; ++i) {
        if (entry[i] == '%' && i + 2 < entry.size()) {
            value += static_cast<char>(std::strtol(entry.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            value += entry[i];
        }
    }
    return value;
}

// Milliseconds left until the deadline, never below 0.
int left_until(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool wait_for(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    pollfd watched{fd, events, 0};
    return poll(&watched, 1, left_until(deadline)) > 0;
}

// What the client says first: the nul byte, then the EXTERNAL mechanism
// with the user id in hexadecimal digits of its decimal text.
std::string first_line() {
    static const char hex[] = "0123456789abcdef";
    std::string id;
    for (const char c : std::to_string(getuid())) id += {hex[c >> 4], hex[c & 15]};
    return std::string(1, '\0') + "AUTH EXTERNAL " + id + "\r\n";
}

}  // namespace

std::string socket_of(const std::string& address) {
    const std::string entry = address.substr(0, address.find(';'));
    if (entry.compare(0, 5, "unix:") != 0) return {};
    const std::string path = value_of(entry, "path");
    if (!path.empty()) return path;
    const std::string abstract = value_of(entry, "abstract");
    return abstract.empty() ? std::string() : "@" + abstract;
}

bool answers(const std::string& socket_name, int timeout_ms) {
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    if (socket_name.size() >= sizeof where.sun_path) return true;  // libdbus refuses it at once
    std::memcpy(where.sun_path, socket_name.data(), socket_name.size());
    if (socket_name[0] == '@') where.sun_path[0] = '\0';
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + socket_name.size());

    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    bool answered = true;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&where), length) == 0 || errno == EAGAIN ||
        errno == EINPROGRESS) {
        const std::string line = first_line();
        char reply[64];
        answered = wait_for(fd, POLLOUT, deadline) &&
                   send(fd, line.data(), line.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(line.size()) &&
                   wait_for(fd, POLLIN, deadline) && recv(fd, reply, sizeof reply, 0) >= 0;
    }
    close(fd);
    return answered;
}

void keep_sdl_off_a_silent_bus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address) {
        const std::string socket_name = socket_of(address);
        if (socket_name.empty() || answers(socket_name, 500)) return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace session_bus
