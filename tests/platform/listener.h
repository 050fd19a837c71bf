// listener.h - a server for the start-up checks' tests: a listening socket
// that takes connections and, when given a reply, answers whatever comes
// first with it; without, says nothing (a frozen server).
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

class Listener {
public:
    // At a local socket: a path, or '@' and an abstract name.
    Listener(const char* reply, const std::string& name) {
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::memcpy(where.sun_path, name.data(), name.size());
        if (name[0] == '@') where.sun_path[0] = '\0';
        path_ = name[0] == '@' ? std::string() : name;
        listen_at(reply, reinterpret_cast<const sockaddr*>(&where),
                  static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size()));
    }
    // At a TCP port of the loopback address.
    Listener(const char* reply, int port) {
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(static_cast<std::uint16_t>(port));
        where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        listen_at(reply, reinterpret_cast<const sockaddr*>(&where), sizeof where);
    }
    ~Listener() {
        shutdown(fd_, SHUT_RDWR);
        if (replier_.joinable()) replier_.join();
        close(fd_);
        if (bound_ && !path_.empty()) unlink(path_.c_str());
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Whether the address was free and is now listened at.
    bool bound() const { return bound_; }

private:
    void listen_at(const char* reply, const sockaddr* where, socklen_t length) {
        fd_ = socket(where->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        bound_ = fd_ >= 0 && bind(fd_, where, length) == 0 && listen(fd_, 4) == 0;
        if (!bound_ || !reply) return;
        replier_ = std::thread([this, reply] {
            const int client = accept(fd_, nullptr, nullptr);
            char line[128];
            if (client >= 0 && read(client, line, sizeof line) > 0) write(client, reply, std::strlen(reply));
            if (client >= 0) close(client);
        });
    }

    int fd_ = -1;
    bool bound_ = false;
    std::string path_;
    std::thread replier_;
};
