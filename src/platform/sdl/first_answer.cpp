// A server's first answer, with plain sockets: one connection, the first
// words, and a wait for any reply.
#include "first_answer.h"

#include <poll.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace first_answer {
namespace {

bool wait_for(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    pollfd watched{fd, events, 0};
    return poll(&watched, 1, ms_left_until(deadline)) > 0;
}

}  // namespace

int ms_left_until(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// A connection refused, at once or in progress, is no server there; any
// reply, or the connection closed, an answer; a connection not taken or
// not answered within the bound, silence.
reply to(const sockaddr* where, socklen_t length, const std::string& first_words, int timeout_ms) {
    const int fd = socket(where->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return reply::none_there;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    int error = 0;
    socklen_t error_length = sizeof error;
    reply got = reply::silent;
    const bool connected = connect(fd, where, length) == 0;
    if (!connected && errno == EAGAIN)  // a local server's queue of connections full: it takes none
        got = reply::silent;
    else if (!connected && errno != EINPROGRESS)
        got = reply::none_there;
    else if (!wait_for(fd, POLLOUT, deadline))
        got = reply::silent;
    else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &error_length) != 0 || error != 0)
        got = reply::none_there;
    else if (send(fd, first_words.data(), first_words.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(first_words.size()))
        got = reply::answered;
    else if (wait_for(fd, POLLIN, deadline))  // something to read, or the connection closed
        got = reply::answered;
    close(fd);
    return got;
}

reply to_unix(const std::string& socket_name, const std::string& first_words, int timeout_ms) {
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    if (socket_name.empty() || socket_name.size() >= sizeof where.sun_path) return reply::none_there;
    std::memcpy(where.sun_path, socket_name.data(), socket_name.size());
    if (socket_name[0] == '@') where.sun_path[0] = '\0';
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + socket_name.size());
    return to(reinterpret_cast<const sockaddr*>(&where), length, first_words, timeout_ms);
}

}  // namespace first_answer
