// The check that keeps SDL off a session bus that never answers.
#include "session_bus.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

TEST(SessionBus, SocketOfAnAddressIsItsFirstUnixPathOrAbstractName) {
    const struct {
        const char* address;
        const char* socket;
    } cases[] = {
        {"unix:path=/run/user/1000/bus", "/run/user/1000/bus"},
        {"unix:abstract=/tmp/dbus-Xq3,guid=8a1c", "@/tmp/dbus-Xq3"},
        {"unix:guid=8a1c,path=/tmp/a%20b%2c", "/tmp/a b,"},
        {"unix:path=/first;unix:path=/second", "/first"},
        {"tcp:host=localhost,port=4000;unix:path=/second", ""},
        {"unix:tmpdir=/tmp", ""},
        {"disabled:", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(session_bus::socket_of(c.address), c.socket) << c.address;
}

// A listening socket in a fresh folder; replies with reply to whatever
// comes first, when reply is not null.
class Listener {
public:
    explicit Listener(const char* reply) {
        char folder[] = "/tmp/session-bus-test-XXXXXX";
        folder_ = mkdtemp(folder);
        path_ = folder_ + "/bus";
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un where{};
        where.sun_family = AF_UNIX;
        std::strcpy(where.sun_path, path_.c_str());
        bind(fd_, reinterpret_cast<const sockaddr*>(&where), sizeof where);
        listen(fd_, 4);
        if (reply) {
            replier_ = std::thread([this, reply] {
                const int client = accept(fd_, nullptr, nullptr);
                char line[128];
                if (client >= 0 && read(client, line, sizeof line) > 0) write(client, reply, std::strlen(reply));
                if (client >= 0) close(client);
            });
        }
    }
    ~Listener() {
        shutdown(fd_, SHUT_RDWR);
        if (replier_.joinable()) replier_.join();
        close(fd_);
        unlink(path_.c_str());
        rmdir(folder_.c_str());
    }
    const std::string& path() const { return path_; }

private:
    std::string folder_, path_;
    int fd_ = -1;
    std::thread replier_;
};

TEST(SessionBus, ABusThatTakesTheConnectionAndSaysNothingDoesNotAnswer) {
    const Listener silent(nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(session_bus::answers(silent.path(), 200));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(SessionBus, ABusThatRepliesOrRefusesAnswers) {
    const Listener replying("REJECTED EXTERNAL\r\n");
    EXPECT_TRUE(session_bus::answers(replying.path(), 2000));
    // No socket there: libdbus fails at once, nothing to wait for.
    EXPECT_TRUE(session_bus::answers("/nonexistent/bus", 200));
}

}  // namespace
