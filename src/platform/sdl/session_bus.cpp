// The session bus check: the first line of the authentication, and a
// wait for any reply.
#include "session_bus.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "first_answer.h"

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
    return first_answer::to_unix(socket_name, first_line(), timeout_ms) != first_answer::reply::silent;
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
